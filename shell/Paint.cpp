#include "shell/Paint.h"

#include "shell/Globals.h"

#include <algorithm>
#include <cassert>

namespace {

void endPaint(HWND window, const PAINTSTRUCT& ps)
{
    EndPaint(window, &ps);
    g_paintPending.store(0, std::memory_order_release);
}

// The game's pixel buffer for the length of one paint: the game thread does
// not replace it (a size change) until the paint is done with it.
class PaintRead {
public:
    explicit PaintRead(Viewport& game)
        : m_game(game)
        , m_pixels(game.beginPaintRead(m_width, m_height))
    {
    }
    ~PaintRead() { m_game.endPaintRead(); }
    PaintRead(const PaintRead&) = delete;
    PaintRead& operator=(const PaintRead&) = delete;

    const int32_t* pixels() const { return m_pixels; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

private:
    Viewport& m_game;
    int32_t m_width = 0;
    int32_t m_height = 0;
    const int32_t* m_pixels;
};

} // namespace

void queryRawFrameBuffer()
{
    g_useRawFrameBuffer = 0;
    HDC dc = GetDC(nullptr);
    RawFrameBufferInfo info {};
    if (ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, int(sizeof info), reinterpret_cast<char*>(&info)) > 0) {
        if (info.wFormat == FORMAT_OTHER && info.wBPP == 16)
            info.wFormat = FORMAT_565;
        if (info.wFormat == FORMAT_565 && info.pFramePointer) {
            g_frameBuffer = info;
            g_useRawFrameBuffer = 1;
        }
    }
    ReleaseDC(nullptr, dc);
}

void copyToFrameBuffer(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t windowTop)
{
    PaintRead frame(*g_game);
    const RawFrameBufferInfo& fb = g_frameBuffer;
    const int32_t w = frame.width(), h = frame.height();
    const int32_t sw = fb.cxPixels, sh = fb.cyPixels;
    if (!frame.pixels() || sw <= 0 || sh <= 0)
        return;
    // Where the game lies on the screen as mounted its rows are frame-buffer
    // rows; on a sideways screen they are frame-buffer columns.
    enum { Upright, Turned270, Turned90 } placement = Upright;
    if (w != sw) {
        DEVMODEW mode {};
        mode.dmSize = sizeof mode;
        mode.dmFields = DM_DISPLAYORIENTATION;
        ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr);
        placement = mode.dmDisplayOrientation == DMDO_270 ? Turned270 : Turned90;
    }
    // Clip to the game, then to the part of the frame buffer the description
    // covers: screen rows y + windowTop and game columns x must both land on it.
    const int32_t rowLimit = placement == Upright ? sh : sw;
    const int32_t columnLimit = placement == Upright ? sw : sh;
    int32_t x0 = std::max(left, 0), x1 = std::min({ right, w, columnLimit });
    int32_t y0 = std::max({ top, 0, -windowTop }), y1 = std::min(bottom, h);
    y1 = std::min(y1, rowLimit - windowTop);
    if (x0 >= x1 || y0 >= y1)
        return;
    assert(x1 <= w && y1 <= h && y0 + windowTop >= 0 && y1 + windowTop <= rowLimit && x1 <= columnLimit);
    auto* base = static_cast<uint8_t*>(fb.pFramePointer);
    const int32_t* pixels = frame.pixels();
    for (int32_t y = y0; y < y1; ++y) {
        const int32_t row = y + windowTop;
        uint8_t* out;
        intptr_t step;
        switch (placement) {
        case Upright:
            out = base + intptr_t(row) * fb.cyStride + intptr_t(x0) * fb.cxStride;
            step = fb.cxStride;
            break;
        case Turned270:
            out = base + intptr_t(sw - 1 - row) * fb.cxStride + intptr_t(x0) * fb.cyStride;
            step = fb.cyStride;
            break;
        default:
            out = base + intptr_t(row) * fb.cxStride + intptr_t(sh - 1 - x0) * fb.cyStride;
            step = -intptr_t(fb.cyStride);
            break;
        }
        // One shift-and-mask per pixel; the step walks the frame buffer in
        // whatever direction the mounting needs.
        const int32_t* in = pixels + intptr_t(y) * w;
        for (int32_t x = x0; x < x1; ++x, out += step)
            *reinterpret_cast<uint16_t*>(out) = to565(uint32_t(in[x]));
    }
}

LRESULT onPaint(HWND window)
{
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    if (!g_game) {
        endPaint(window, ps);
        return 0;
    }
    if (g_useRawFrameBuffer && g_active && g_paintCountdown == 0) {
        RECT r {};
        GetWindowRect(window, &r);
        copyToFrameBuffer(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom, r.top);
        endPaint(window, ps);
        return 0;
    }
    if (g_paintCountdown > 0)
        --g_paintCountdown;
    {
        PaintRead frame(*g_game);
        if (frame.pixels()) {
            const int32_t w = frame.width(), h = frame.height();
            BITMAPINFO bmi {};
            bmi.bmiHeader.biSize = 40;
            bmi.bmiHeader.biWidth = w;
            bmi.bmiHeader.biHeight = -h; // top row first
            bmi.bmiHeader.biPlanes = 1;
            bmi.bmiHeader.biBitCount = 32;
            bmi.bmiHeader.biCompression = BI_RGB;
            const void* bits = frame.pixels();
            if (g_doubleSize)
                StretchDIBits(
                    ps.hdc, 0, 0, g_clientWidth, g_clientHeight, 0, 0, w, h, bits, &bmi, DIB_RGB_COLORS, SRCCOPY);
            else
                SetDIBitsToDevice(
                    ps.hdc, 0, 0, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), bits, &bmi, DIB_RGB_COLORS);
        }
    }
    endPaint(window, ps);
    return 0;
}
