#include "platform/Device.h"
#include "platform/Profiles.h"
#include "platform/Screen.h"
#include "platform/headless/HeadlessBackend.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

uint32_t quantize(uint32_t rgb)
{
    uint32_t r = (rgb >> 19) & 31, g = (rgb >> 10) & 63, b = (rgb >> 3) & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

struct Bitmap {
    int width, height;
    std::vector<uint32_t> pixels;
    BITMAPINFO info {};
    Bitmap(int w, int h, bool topDown)
        : width(w)
        , height(h)
        , pixels(size_t(w * h))
    {
        for (int i = 0; i < w * h; ++i)
            pixels[size_t(i)] = uint32_t(i * 2654435761u) & 0xFFFFFF;
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = topDown ? -h : h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
    }
    // Logical pixel (x, y), top row first, whatever the memory order.
    uint32_t at(int x, int y) const
    {
        int row = info.bmiHeader.biHeight < 0 ? y : height - 1 - y;
        return pixels[size_t(row * width + x)];
    }
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_profile = *device::findProfile("pocketpc");
        device::StartOptions o;
        o.profile = &m_profile;
        device::start(o, std::make_unique<device::HeadlessBackend>(device::HeadlessOptions {}));
        device::clearScreen(0);
    }
    void TearDown() override { device::reset(); }
    device::Profile m_profile;
};

} // namespace

TEST_F(ScreenTest, SetDIBitsToDeviceMatchesAPixelModel)
{
    struct Case {
        int xDest, yDest, width, height, xSrc, ySrc;
        bool topDown;
    } cases[] = { { 0, 0, 50, 40, 0, 0, true }, { 200, 300, 50, 40, 0, 0, true }, { -10, -5, 30, 30, 2, 3, true },
        { 10, 10, 20, 20, 40, 30, false }, { 5, 5, 60, 60, 0, 0, false } };
    for (const Case& c : cases) {
        device::clearScreen(0);
        Bitmap b(50, 40, c.topDown);
        HDC dc = GetDC(nullptr);
        SetDIBitsToDevice(dc, c.xDest, c.yDest, DWORD(c.width), DWORD(c.height), c.xSrc, c.ySrc, 0, 40, b.pixels.data(),
            &b.info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        int wrong = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x) {
                int sx = x - c.xDest + c.xSrc, sy = y - c.yDest + c.ySrc;
                bool inside = x >= c.xDest && x < c.xDest + c.width && y >= c.yDest && y < c.yDest + c.height && sx >= 0
                    && sx < b.width && sy >= 0 && sy < b.height;
                uint32_t expected = inside ? quantize(b.at(sx, sy)) : 0;
                wrong += device::screenPixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << "case at " << c.xDest << "," << c.yDest;
    }
}

TEST_F(ScreenTest, StretchDIBitsIsNearestNeighbour)
{
    struct Case {
        int dw, dh;
    } cases[] = { { 100, 80 }, { 75, 60 }, { 240, 320 } };
    for (const Case& c : cases) {
        device::clearScreen(0);
        Bitmap b(50, 40, true);
        HDC dc = GetDC(nullptr);
        EXPECT_EQ(
            StretchDIBits(dc, 0, 0, c.dw, c.dh, 0, 0, 50, 40, b.pixels.data(), &b.info, DIB_RGB_COLORS, SRCCOPY), c.dh);
        ReleaseDC(nullptr, dc);
        int wrong = 0;
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // Centre of the destination pixel, mapped back: floor(x * 50 / dw).
                int sx = int(double(x) * 50 / c.dw), sy = int(double(y) * 40 / c.dh);
                wrong += device::screenPixel(x, y) != quantize(b.at(sx, sy));
            }
        EXPECT_EQ(wrong, 0) << c.dw << "x" << c.dh;
    }
}

TEST_F(ScreenTest, OnlyPlainThirtyTwoBitBitmapsAreDrawn)
{
    Bitmap b(4, 4, true);
    HDC dc = GetDC(nullptr);
    BITMAPINFO bad = b.info;
    bad.bmiHeader.biBitCount = 24;
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 4, 4, 0, 0, 0, 4, b.pixels.data(), &bad, DIB_RGB_COLORS), 0);
    bad = b.info;
    bad.bmiHeader.biCompression = 3;
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 4, 4, b.pixels.data(), &bad, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 4, 4, b.pixels.data(), &b.info, DIB_RGB_COLORS, 0x660046), 0);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(device::screenPixel(1, 1), 0u);
}

TEST_F(ScreenTest, TheEscapeDescribesTheFrameBufferAndTheOrientationIsReported)
{
    HDC dc = GetDC(nullptr);
    RawFrameBufferInfo info {};
    EXPECT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, int(sizeof info), reinterpret_cast<char*>(&info)), 1);
    EXPECT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, 8, reinterpret_cast<char*>(&info)), -1);
    EXPECT_EQ(ExtEscape(dc, 12345, 0, nullptr, int(sizeof info), reinterpret_cast<char*>(&info)), 0);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(info.wFormat, FORMAT_565);
    EXPECT_EQ(info.wBPP, 16);
    EXPECT_EQ(info.cxStride, 2);
    EXPECT_EQ(info.cyStride, 480);
    EXPECT_EQ(info.cxPixels, 240);
    EXPECT_EQ(info.cyPixels, 320);
    EXPECT_EQ(info.pFramePointer, device::frameBufferMemory());
    uint16_t white = 0xFFFF;
    std::memcpy(static_cast<uint8_t*>(info.pFramePointer) + 7 * 480 + 3 * 2, &white, 2);
    EXPECT_EQ(device::screenPixel(3, 7), 0xFFFFFFu);

    DEVMODEW mode {};
    mode.dmFields = DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = 99;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(mode.dmDisplayOrientation, DMDO_0);
}

TEST_F(ScreenTest, SidewaysFrameBufferMemoryRunsAlongTheScreenColumns)
{
    device::reset();
    m_profile = *device::findProfile("pocketpc-sideways");
    device::StartOptions o;
    o.profile = &m_profile;
    device::start(o, std::make_unique<device::HeadlessBackend>(device::HeadlessOptions {}));
    HDC dc = GetDC(nullptr);
    RawFrameBufferInfo info {};
    ASSERT_EQ(ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, int(sizeof info), reinterpret_cast<char*>(&info)), 1);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(info.cxPixels, 320);
    EXPECT_EQ(info.cyPixels, 240);
    // Memory column c, row r shows at screen (239 - r, c).
    uint16_t red = 0xF800;
    std::memcpy(static_cast<uint8_t*>(info.pFramePointer) + 10 * info.cyStride + 30 * info.cxStride, &red, 2);
    EXPECT_EQ(device::screenPixel(239 - 10, 30), 0xFF0000u);
    DEVMODEW mode {};
    mode.dmFields = DM_DISPLAYORIENTATION;
    ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr);
    EXPECT_EQ(mode.dmDisplayOrientation, DMDO_90);
}

TEST_F(ScreenTest, PaintMessagesComeWhenTheQueueIsEmptyAndBeginPaintValidates)
{
    WNDCLASSW wc {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"TEST";
    ASSERT_NE(RegisterClassW(&wc), 0);
    EXPECT_EQ(RegisterClassW(&wc), 0) << "a class is registered once";
    HWND w = CreateWindowExW(0, u"TEST", u"t", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
        nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    ShowWindow(w, SW_SHOW);
    PAINTSTRUCT ps;
    BeginPaint(w, &ps); // the whole new window, erased white
    EndPaint(w, &ps);
    EXPECT_EQ(device::screenPixel(0, 0), 0xFFFFFFu);

    RECT a { 10, 10, 20, 20 }, b { 30, 5, 40, 15 };
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    PostMessageW(w, WM_CHAR, 'x', 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_CHAR) << "posted messages first";
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT);
    HDC dc = BeginPaint(w, &ps);
    EXPECT_EQ(ps.rcPaint.left, 10);
    EXPECT_EQ(ps.rcPaint.top, 5);
    EXPECT_EQ(ps.rcPaint.right, 40);
    EXPECT_EQ(ps.rcPaint.bottom, 20);
    Bitmap big(240, 320, true);
    SetDIBitsToDevice(dc, 0, 0, 240, 320, 0, 0, 0, 320, big.pixels.data(), &big.info, DIB_RGB_COLORS);
    EndPaint(w, &ps);
    EXPECT_EQ(device::screenPixel(10, 5), quantize(big.at(10, 5)));
    EXPECT_EQ(device::screenPixel(39, 19), quantize(big.at(39, 19)));
    EXPECT_EQ(device::screenPixel(40, 19), 0xFFFFFFu) << "outside the paint rectangle";
    EXPECT_EQ(device::screenPixel(9, 5), 0xFFFFFFu);
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
    EXPECT_EQ(ps.rcPaint.right - ps.rcPaint.left, 0) << "validated";

    // Closing: WM_CLOSE destroys through the default handling.
    PostMessageW(w, WM_CLOSE, 0, 0);
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    DispatchMessageW(&msg);
    EXPECT_EQ(FindWindowW(u"TEST", nullptr), nullptr);
    PostQuitMessage(7);
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 7u);
}
