/*
 * Keeps the device picture in a bitmap with its own memory context and copies it, enlarged by the
 * letterbox's whole factor, into a target context with black bars around it. show() turns the
 * client area to paint into the screen pixels it touches and those back into client pixels, so a
 * small repaint copies only a small part.
 */
#include "platform/win32/DesktopScreen.h"

#include <algorithm>

namespace desktop {

Bitmap::Bitmap(int width, int height)
    : m_width(width)
    , m_height(height)
{
    BITMAPINFO bmi {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height; // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    if (m_bitmap && m_dc && bits) {
        // The bitmap first in the context is kept for the destructor. m_bits is set only here, so
        // made() answers for bitmap, context and pixels at once.
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        m_bits = static_cast<const uint32_t*>(bits);
    }
}

Bitmap::~Bitmap()
{
    if (m_dc) {
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back in first.
        if (m_oldBitmap)
            SelectObject(m_dc, m_oldBitmap);
        DeleteDC(m_dc);
    }
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

std::vector<uint32_t> Bitmap::pixels() const
{
    std::vector<uint32_t> rgb(size_t(m_width) * size_t(m_height), 0);
    // A bitmap that could not be made reads as black at full size, not as an empty vector.
    if (!m_bits)
        return rgb;
    GdiFlush(); // the system's drawing into the bitmap is done
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = m_bits[i] & 0xFFFFFF; // not the top byte (the game's depth)
    return rgb;
}

void DeviceScreen::show(
    HDC target, const device::Letterbox& box, int clientWidth, int clientHeight, const RECT& clientArea) const
{
    // The system keeps a paint to the area being painted; a drawing of the
    // whole window into a bitmap has no such clip.
    SaveDC(target);
    // Needed because whole screen pixels are drawn: at factor 3 with box.x 0, client columns 4 to
    // 7 touch screen columns 1 and 2, which cover client columns 3 to 8.
    IntersectClipRect(target, clientArea.left, clientArea.top, clientArea.right, clientArea.bottom);
    RECT s = screenRectOf(box, clientArea);
    if (s.right > s.left && s.bottom > s.top) {
        RECT c = clientRectOf(box, s);
        // Whole factors: every screen pixel becomes a sharp square.
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, c.left, c.top, c.right - c.left, c.bottom - c.top, m_pixels.dc(), s.left, s.top,
            s.right - s.left, s.bottom - s.top, SRCCOPY);
    }
    const int right = box.x + box.width, bottom = box.y + box.height;
    // Top and bottom bars span the full width, the side bars only the rows between them, so no two
    // overlap.
    const RECT bars[] = {
        { 0, 0, clientWidth, box.y },
        { 0, bottom, clientWidth, clientHeight },
        { 0, box.y, box.x, bottom },
        { right, box.y, clientWidth, bottom },
    };
    auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (const RECT& bar : bars) {
        RECT part;
        if (IntersectRect(&part, &bar, &clientArea))
            FillRect(target, &part, black);
    }
    RestoreDC(target, -1);
}

POINT screenPointOf(const device::Letterbox& box, int clientX, int clientY)
{
    // The window is DPI-aware: its points are its pixels.
    POINT p;
    int x, y;
    box.toScreen(clientX, clientY, 1, 1, 1, 1, x, y);
    p.x = x;
    p.y = y;
    return p;
}

RECT screenRectOf(const device::Letterbox& box, const RECT& client)
{
    if (client.right <= client.left || client.bottom <= client.top)
        return {};
    POINT first = screenPointOf(box, client.left, client.top);
    // right and bottom are exclusive: the last pixel inside is converted, and the 1 is added back
    // after.
    POINT last = screenPointOf(box, client.right - 1, client.bottom - 1);
    RECT s { std::max<LONG>(first.x, 0), std::max<LONG>(first.y, 0), std::min<LONG>(last.x + 1, kScreenWidth),
        std::min<LONG>(last.y + 1, kScreenHeight) };
    if (s.right <= s.left || s.bottom <= s.top)
        return {};
    return s;
}

RECT clientRectOf(const device::Letterbox& box, const RECT& screen)
{
    return { box.x + screen.left * box.factor, box.y + screen.top * box.factor, box.x + screen.right * box.factor,
        box.y + screen.bottom * box.factor };
}

} // namespace desktop
