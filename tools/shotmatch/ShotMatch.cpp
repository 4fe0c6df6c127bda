/*
 * Compares a window with a zoomed frame in 5-6-5 colours. matchShot derives the zoom from the two
 * sizes and, when it is not 0, counts the differing window pixels of a region. differences checks
 * the whole window again and divides by the zoom it is given, so it needs the nonzero zoom
 * matchShot found for the same two images.
 */
#include "tools/shotmatch/ShotMatch.h"

#include <algorithm>

namespace {

uint16_t color565(const uint8_t* p) { return uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)); }

int wholeZoom(const hostio::Image& window, const hostio::Image& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || window.width % frame.width != 0)
        return 0;
    int zoom = window.width / frame.width;
    // Width 8 over a 4 x 4 frame gives zoom 2 and so demands height 8. A window of width 0 passes
    // the remainder test, hence zoom > 0.
    return zoom > 0 && window.height == frame.height * zoom ? zoom : 0;
}

} // namespace

ShotMatch matchShot(const hostio::Image& window, const hostio::Image& frame, FrameRegion region)
{
    ShotMatch m;
    m.zoom = wholeZoom(window, frame);
    if (m.zoom == 0)
        return m;
    if (region.empty())
        region = FrameRegion { 0, 0, frame.width, frame.height };
    const int x0 = std::max(region.left, 0) * m.zoom, x1 = std::min(region.right, frame.width) * m.zoom;
    const int y0 = std::max(region.top, 0) * m.zoom, y1 = std::min(region.bottom, frame.height) * m.zoom;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++m.compared;
            if (color565(window.pixel(x, y)) == color565(frame.pixel(x / m.zoom, y / m.zoom)))
                continue;
            if (m.differing++ == 0) {
                m.firstX = x;
                m.firstY = y;
            }
        }
    return m;
}

hostio::Image differences(const hostio::Image& window, const hostio::Image& frame, int zoom)
{
    hostio::Image out(window.width, window.height);
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            const uint8_t* f = frame.pixel(x / zoom, y / zoom);
            bool same = color565(window.pixel(x, y)) == color565(f);
            uint8_t* o = out.pixel(x, y);
            // A match takes the frame's own bytes, so differences below 5-6-5 leave no trace.
            o[0] = same ? f[0] : 255;
            o[1] = same ? f[1] : 0;
            o[2] = same ? f[2] : 0;
            o[3] = 255;
        }
    return out;
}
