/*
 * Draws solid fills and 32-bit bitmaps into the emulated screen through a device context that
 * holds an origin and a clip, both in screen pixels. makeDC works out the clip once. The drawing
 * calls shift their rectangle by the origin, cut it to the clip with intersectRect and write what
 * is left through putPixel, the bitmap calls mapping each screen pixel back to its source pixel.
 */
#include "platform/Painting.h"

#include "platform/DeviceCore.h"
#include "platform/Screen.h"

#include <algorithm>

namespace device {
namespace {

// A 32-bit uncompressed bitmap description, or false.
bool acceptBitmap(const BITMAPINFO* info, int& width, int& height, bool& topDown)
{
    if (!info)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // With 32 bits per pixel a row is exactly biWidth values without padding, which the row
    // arithmetic of both bitmap calls relies on.
    if (h.biSize < 40 || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0
        || h.biHeight == 0)
        return false;
    width = h.biWidth;
    // The sign of the height gives only the row order: -320 means 320 rows, top row first.
    topDown = h.biHeight < 0;
    height = topDown ? -h.biHeight : h.biHeight;
    return true;
}

} // namespace

bool intersectRect(RECT& r, const RECT& with)
{
    r.left = std::max(r.left, with.left);
    r.top = std::max(r.top, with.top);
    r.right = std::min(r.right, with.right);
    r.bottom = std::min(r.bottom, with.bottom);
    return r.left < r.right && r.top < r.bottom;
}

HDC makeDC(HWND window, const RECT& windowRect, const RECT* clientClip)
{
    RECT screen { 0, 0, screenWidth(), screenHeight() };
    auto* dc = new PlatformDC { window, 0, 0, screen };
    if (window) {
        dc->originX = windowRect.left;
        dc->originY = windowRect.top;
        RECT area = windowRect;
        if (clientClip) {
            RECT c { clientClip->left + windowRect.left, clientClip->top + windowRect.top,
                clientClip->right + windowRect.left, clientClip->bottom + windowRect.top };
            // A failed cut can leave the rectangle with its edges crossed, so an explicit empty
            // one takes its place and nothing is drawn through this context.
            if (!intersectRect(area, c))
                area = RECT { 0, 0, 0, 0 };
        }
        if (!intersectRect(area, screen))
            area = RECT { 0, 0, 0, 0 };
        dc->clip = area;
    }
    return dc;
}

void freeDC(HDC dc) { delete dc; }

void fillDC(HDC dc, const RECT& clientRect, uint32_t rgb)
{
    RECT r { clientRect.left + dc->originX, clientRect.top + dc->originY, clientRect.right + dc->originX,
        clientRect.bottom + dc->originY };
    if (!intersectRect(r, dc->clip))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            putPixel(x, y, rgb);
}

} // namespace device

using namespace device;

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
    UINT lines, const void* bits, const BITMAPINFO* info, UINT colorUse)
{
    int bw, bh;
    bool topDown;
    if (!dc || !bits || colorUse != DIB_RGB_COLORS || !acceptBitmap(info, bw, bh, topDown))
        return 0;
    counters().setDIBits++;
    const auto* src = static_cast<const uint32_t*>(bits);
    // Destination rectangle in screen pixels, clipped to the DC and to the
    // part of the source that exists.
    int sx0 = std::max(xSrc, 0), sy0 = std::max(ySrc, 0);
    int sx1 = std::min(xSrc + int(width), bw), sy1 = std::min(ySrc + int(height), bh);
    // Cutting the source moves the destination edge by the same amount: with xSrc -2, xDest 5 and
    // width 10, the left edge becomes 7 and the right edge stays at 15, before the origin is
    // added.
    RECT r { xDest + (sx0 - xSrc) + dc->originX, yDest + (sy0 - ySrc) + dc->originY, xDest + (sx1 - xSrc) + dc->originX,
        yDest + (sy1 - ySrc) + dc->originY };
    // A picture clipped away entirely still counts as success.
    if (!intersectRect(r, dc->clip))
        return int(lines);
    for (int y = r.top; y < r.bottom; ++y) {
        int sy = ySrc + (y - dc->originY - yDest);
        // Here sy counts from the top of the picture, while bits begins at row startScan of the
        // stored order. In a bottom-up bitmap of 4 rows, sy 0 is stored row 3; with startScan 2 it
        // is row 1 of the buffer.
        int memRow = topDown ? sy - int(startScan) : (bh - 1 - sy) - int(startScan);
        // Rows outside the supplied band leave the screen as it was, so a picture can be sent in
        // several bands.
        if (memRow < 0 || memRow >= int(lines))
            continue;
        const uint32_t* row = src + size_t(memRow) * size_t(bw);
        for (int x = r.left; x < r.right; ++x)
            putPixel(x, y, row[xSrc + (x - dc->originX - xDest)]);
    }
    return int(lines);
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
    int srcHeight, const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop)
{
    int bw, bh;
    bool topDown;
    if (!dc || !bits || colorUse != DIB_RGB_COLORS || rop != SRCCOPY || !acceptBitmap(info, bw, bh, topDown)
        || destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    counters().stretchDIBits++;
    const auto* src = static_cast<const uint32_t*>(bits);
    RECT r { xDest + dc->originX, yDest + dc->originY, xDest + destWidth + dc->originX,
        yDest + destHeight + dc->originY };
    if (!intersectRect(r, dc->clip))
        return destHeight;
    // Nearest neighbour: destination pixel i takes source pixel i * sw / dw.
    for (int y = r.top; y < r.bottom; ++y) {
        // The offset is taken from the unclipped destination, so clipping does not shift or
        // rescale the picture. The product is formed in 64 bits to avoid overflow. Shrinking is
        // the same sum: 320 source rows on 240 destination rows give row 239 source row 318.
        int sy = ySrc + int(int64_t(y - dc->originY - yDest) * srcHeight / destHeight);
        if (sy < 0 || sy >= bh)
            continue;
        const uint32_t* row = src + size_t(topDown ? sy : bh - 1 - sy) * size_t(bw);
        for (int x = r.left; x < r.right; ++x) {
            int sx = xSrc + int(int64_t(x - dc->originX - xDest) * srcWidth / destWidth);
            if (sx >= 0 && sx < bw)
                putPixel(x, y, row[sx]);
        }
    }
    return destHeight;
}
