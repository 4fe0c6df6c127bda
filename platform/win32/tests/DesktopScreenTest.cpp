// The handheld's screen in the desktop window: where client pixels and
// rectangles lie on the screen and back, and the screen shown zoomed on its
// bars, checked against a plain pixel-by-pixel model.

#include "platform/win32/DesktopScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using desktop::kScreenHeight;
using desktop::kScreenWidth;

// Fullscreen on 1280 x 1024: factor 3, 280 columns and 32 rows of bar.
const device::Letterbox kFull = device::Letterbox::fit(1280, 1024, kScreenWidth, kScreenHeight);

std::string text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom);
}

TEST(DesktopScreenTest, ClientPixelsAndRectanglesOnTheScreen)
{
    ASSERT_EQ(kFull.factor, 3);
    ASSERT_EQ(kFull.x, 280);
    ASSERT_EQ(kFull.y, 32);
    struct PointCase {
        int x, y;
        LONG screenX, screenY;
    } points[] = {
        { 280, 32, 0, 0 },
        { 282, 34, 0, 0 },
        { 283, 35, 1, 1 },
        { 279, 31, -1, -1 }, // on the bars, left of and above the screen
        { 999, 991, 239, 319 },
        { 1000, 992, 240, 320 }, // just right of and below it
        { 0, 0, -94, -11 },
    };
    for (const PointCase& c : points) {
        POINT p = desktop::screenPointOf(kFull, c.x, c.y);
        EXPECT_EQ(p.x, c.screenX) << c.x;
        EXPECT_EQ(p.y, c.screenY) << c.y;
    }

    struct RectCase {
        RECT client;
        const char* screen;
    } rects[] = {
        { { 280, 32, 1000, 992 }, "0,0,240,320" },
        { { 0, 0, 1280, 1024 }, "0,0,240,320" },
        { { 281, 33, 282, 34 }, "0,0,1,1" }, // a part of one screen pixel is that pixel
        { { 282, 34, 287, 36 }, "0,0,3,2" },
        { { 0, 0, 280, 1024 }, "0,0,0,0" }, // a bar alone
        { { 1000, 0, 1280, 1024 }, "0,0,0,0" },
        { { 500, 500, 500, 600 }, "0,0,0,0" }, // empty
    };
    for (const RectCase& c : rects)
        EXPECT_EQ(text(desktop::screenRectOf(kFull, c.client)), c.screen) << text(c.client);

    EXPECT_EQ(text(desktop::clientRectOf(kFull, { 10, 20, 30, 40 })), "310,92,370,152");
    // Every screen rectangle comes back from its client pixels.
    for (RECT s : { RECT { 0, 0, 240, 320 }, RECT { 7, 9, 8, 10 }, RECT { 239, 0, 240, 320 } })
        EXPECT_EQ(text(desktop::screenRectOf(kFull, desktop::clientRectOf(kFull, s))), text(s));
}

// A picture that tells every screen pixel from its neighbours.
uint32_t patternAt(int x, int y) { return uint32_t(x) << 12 | uint32_t(y) << 2 | 0x800000; }

TEST(DesktopScreenTest, TheScreenIsShownZoomedOnBlackBars)
{
    desktop::DeviceScreen screen;
    ASSERT_TRUE(screen.made());
    std::vector<uint32_t> none = screen.pixels();
    EXPECT_EQ(none.size(), size_t(kScreenWidth) * kScreenHeight);
    EXPECT_EQ(none[0], 0u) << "a new screen is black";
    // The shell paints with SetDIBitsToDevice, as into the device's window.
    std::vector<uint32_t> frame(size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            frame[size_t(y) * kScreenWidth + size_t(x)] = patternAt(x, y) | 0x7F000000; // a depth byte on top
    BITMAPINFO bmi {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = kScreenWidth;
    bmi.bmiHeader.biHeight = -kScreenHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(screen.dc(), 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0, kScreenHeight, frame.data(), &bmi,
        DIB_RGB_COLORS);
    std::vector<uint32_t> shown = screen.pixels();
    EXPECT_EQ(shown[size_t(5) * kScreenWidth + 7], patternAt(7, 5)) << "the depth byte is not the picture's";

    desktop::Bitmap window(1280, 1024);
    ASSERT_TRUE(window.made());
    PatBlt(window.dc(), 0, 0, 1280, 1024, WHITENESS);
    screen.show(window.dc(), kFull, 1280, 1024, RECT { 0, 0, 1280, 1024 });
    std::vector<uint32_t> pixels = window.pixels();
    auto at = [&](int x, int y) { return pixels[size_t(y) * 1280 + size_t(x)]; };
    int wrong = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1280; ++x) {
            POINT s = desktop::screenPointOf(kFull, x, y);
            bool onScreen = s.x >= 0 && s.y >= 0 && s.x < kScreenWidth && s.y < kScreenHeight;
            wrong += at(x, y) != (onScreen ? patternAt(s.x, s.y) : 0);
        }
    EXPECT_EQ(wrong, 0) << "of 1280 x 1024 pixels";

    // A paint of part of the window changes that part alone.
    PatBlt(window.dc(), 0, 0, 1280, 1024, WHITENESS);
    screen.show(window.dc(), kFull, 1280, 1024, RECT { 250, 20, 300, 40 });
    pixels = window.pixels();
    EXPECT_EQ(at(250, 20), 0u); // bar
    EXPECT_EQ(at(299, 39), patternAt(6, 2));
    EXPECT_EQ(at(300, 39), 0xFFFFFFu);
    EXPECT_EQ(at(249, 20), 0xFFFFFFu);
}

} // namespace
