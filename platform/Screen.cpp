#include "platform/Screen.h"

#include "platform/Device.h"

#include <algorithm>
#include <cstring>

namespace device {
namespace {

constexpr size_t kGuardBytes = 256;
constexpr uint8_t kGuardValue = 0xA5;

std::vector<uint8_t> s_memory;
FrameBufferLayout s_layout;

uint16_t* pixelsStart() { return reinterpret_cast<uint16_t*>(s_memory.data() + kGuardBytes); }

// Index in the frame buffer memory of the visible pixel (x, y): a sideways
// mounting turns the visible screen's rows into memory columns.
inline size_t memoryIndex(int x, int y)
{
    switch (profile().mounting) {
    case 90:
        return size_t(s_layout.height - 1 - x) * size_t(s_layout.width) + size_t(y);
    case 270:
        return size_t(x) * size_t(s_layout.width) + size_t(s_layout.width - 1 - y);
    default:
        return size_t(y) * size_t(s_layout.width) + size_t(x);
    }
}

inline uint16_t to565(uint32_t rgb)
{
    return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

inline uint32_t from565(uint16_t p)
{
    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

bool intersect(RECT& r, const RECT& with)
{
    r.left = std::max(r.left, with.left);
    r.top = std::max(r.top, with.top);
    r.right = std::min(r.right, with.right);
    r.bottom = std::min(r.bottom, with.bottom);
    return r.left < r.right && r.top < r.bottom;
}

// A 32-bit uncompressed bitmap description, or false.
bool acceptBitmap(const BITMAPINFO* info, int& width, int& height, bool& topDown)
{
    if (!info)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < 40 || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0
        || h.biHeight == 0)
        return false;
    width = h.biWidth;
    topDown = h.biHeight < 0;
    height = topDown ? -h.biHeight : h.biHeight;
    return true;
}

} // namespace

FrameBufferLayout frameBufferLayout() { return s_layout; }

void initScreen()
{
    const Profile& p = profile();
    s_layout = p.mounting == 0 ? FrameBufferLayout { p.screenWidth, p.screenHeight }
                               : FrameBufferLayout { p.screenHeight, p.screenWidth };
    size_t bytes = size_t(s_layout.width) * size_t(s_layout.height) * 2;
    s_memory.assign(bytes + 2 * kGuardBytes, kGuardValue);
    clearScreen(0xFFFFFF);
}

void clearScreen(uint32_t rgb)
{
    std::fill_n(pixelsStart(), size_t(s_layout.width) * size_t(s_layout.height), to565(rgb));
}

uint8_t* frameBufferMemory() { return s_memory.data() + kGuardBytes; }
size_t frameBufferBytes() { return size_t(s_layout.width) * size_t(s_layout.height) * 2; }

bool frameBufferGuardsIntact()
{
    size_t end = s_memory.size();
    for (size_t i = 0; i < kGuardBytes; ++i)
        if (s_memory[i] != kGuardValue || s_memory[end - 1 - i] != kGuardValue)
            return false;
    return true;
}

uint32_t screenPixel(int x, int y)
{
    const Profile& p = profile();
    if (x < 0 || y < 0 || x >= p.screenWidth || y >= p.screenHeight)
        return 0;
    return from565(pixelsStart()[memoryIndex(x, y)]);
}

std::vector<uint32_t> screenPixels()
{
    const Profile& p = profile();
    std::vector<uint32_t> out(size_t(p.screenWidth) * size_t(p.screenHeight));
    for (int y = 0; y < p.screenHeight; ++y)
        for (int x = 0; x < p.screenWidth; ++x)
            out[size_t(y) * size_t(p.screenWidth) + size_t(x)] = screenPixel(x, y);
    return out;
}

void putPixel(int x, int y, uint32_t rgb) { pixelsStart()[memoryIndex(x, y)] = to565(rgb); }

HDC makeDC(HWND window, const RECT* clientClip)
{
    const Profile& p = profile();
    RECT screen { 0, 0, p.screenWidth, p.screenHeight };
    auto* dc = new PlatformDC { window, 0, 0, screen };
    if (window) {
        std::lock_guard<std::mutex> guard(lock());
        PlatformWindow* w = window;
        dc->originX = w->rect.left;
        dc->originY = w->rect.top;
        RECT area = w->rect;
        if (clientClip) {
            RECT c { clientClip->left + w->rect.left, clientClip->top + w->rect.top, clientClip->right + w->rect.left,
                clientClip->bottom + w->rect.top };
            if (!intersect(area, c))
                area = RECT { 0, 0, 0, 0 };
        }
        if (!intersect(area, screen))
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
    if (!intersect(r, dc->clip))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            putPixel(x, y, rgb);
}

} // namespace device

using namespace device;

HDC GetDC(HWND window) { return makeDC(window, nullptr); }

int ReleaseDC(HWND, HDC dc)
{
    freeDC(dc);
    return 1;
}

int ExtEscape(HDC dc, int escape, int, const char*, int outSize, char* out)
{
    if (!dc || escape != GETRAWFRAMEBUFFER || !profile().rawEscape)
        return 0;
    if (!out || outSize < int(sizeof(RawFrameBufferInfo)))
        return -1;
    RawFrameBufferInfo info {};
    info.wFormat = profile().formatCode;
    info.wBPP = profile().bitsPerPixel;
    info.pFramePointer = frameBufferMemory();
    info.cxStride = 2;
    info.cyStride = 2 * s_layout.width;
    info.cxPixels = s_layout.width;
    info.cyPixels = s_layout.height;
    std::memcpy(out, &info, sizeof info);
    return 1;
}

LONG ChangeDisplaySettingsEx(LPCWSTR, DEVMODEW* mode, HWND, DWORD flags, void*)
{
    if (!mode || !(flags & CDS_TEST))
        return -1; // this device does not change its settings
    if (mode->dmFields & DM_DISPLAYORIENTATION)
        mode->dmDisplayOrientation = profile().orientation;
    return DISP_CHANGE_SUCCESSFUL;
}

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
    RECT r { xDest + (sx0 - xSrc) + dc->originX, yDest + (sy0 - ySrc) + dc->originY, xDest + (sx1 - xSrc) + dc->originX,
        yDest + (sy1 - ySrc) + dc->originY };
    if (!intersect(r, dc->clip))
        return int(lines);
    for (int y = r.top; y < r.bottom; ++y) {
        int sy = ySrc + (y - dc->originY - yDest);
        int memRow = topDown ? sy - int(startScan) : (bh - 1 - sy) - int(startScan);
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
    if (!intersect(r, dc->clip))
        return destHeight;
    // Nearest neighbour: destination pixel i takes source pixel i * sw / dw.
    for (int y = r.top; y < r.bottom; ++y) {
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
