/*
 * Colour arithmetic, and a cairo surface that can be drawn on, written pixel by pixel and saved.
 * The surface holds premultiplied words, so putPixel scales colour by alpha on the way in, while
 * saving goes through a straight-alpha image whose hidden pixels are recoloured before the PNG is
 * written. Drawing and direct access share one surface: pixels() flushes pending drawing first,
 * and markDirty() must follow direct writes before cairo draws again.
 */
#include "tools/artgen/Canvas.h"

#include "hostio/Png.h"
#include "tools/toolkit/CairoImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace artgen {

Rgb hex(uint32_t rgb, double a)
{
    return { ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a };
}

Rgb mix(const Rgb& a, const Rgb& b, double t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

Rgb shade(const Rgb& c, double f)
{
    if (f <= 1.0)
        return { c.r * f, c.g * f, c.b * f, c.a };
    // The excess over 1 is the fraction of the way to white, so f = 1.28 takes a component of 0.5
    // to 0.64; from f = 2 on the result is plain white.
    double t = std::min(f - 1.0, 1.0);
    return { c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a };
}

// Members initialise in declaration order, so m_surface must stay declared before m_cr, which is
// created from it.
Canvas::Canvas(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
    , m_cr(cairo_create(m_surface))
{
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
}

Canvas::~Canvas()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::setColour(const Rgb& c) const { cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a); }

void Canvas::roundedRect(double x, double y, double w, double h, double r) const
{
    const double pi = 3.14159265358979323846;
    // Without a new sub-path, cairo would join the current point to the first arc with a line. The
    // straight sides come from cairo linking each arc to the one before; closing adds the top
    // edge.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(m_cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(m_cr);
}

uint32_t* Canvas::pixels()
{
    cairo_surface_flush(m_surface);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
}

// cairo gives the stride in bytes. Rows may be padded, so step by this and not by the width.
int Canvas::stride() const { return cairo_image_surface_get_stride(m_surface) / 4; }

void Canvas::putPixel(int x, int y, const Rgb& c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    auto channel = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    double a = std::clamp(c.a, 0.0, 1.0);
    // Half-transparent pure red gives 0x80800000. The word replaces the old pixel, with no
    // blending.
    uint32_t word = (channel(a) << 24) | (channel(c.r * a) << 16) | (channel(c.g * a) << 8) | channel(c.b * a);
    pixels()[y * stride() + x] = word;
}

void Canvas::markDirty() { cairo_surface_mark_dirty(m_surface); }

namespace {

// Gives fully transparent pixels the colour of their nearest visible
// neighbours. The mask hides them, but a picture stored as JPEG is
// compressed in 8 x 8 blocks across its edges: without this, black from the
// transparent area would bleed into the visible edge.
void bleedColours(hostio::Image& image)
{
    const int width = image.width, height = image.height;
    std::vector<uint8_t>& rgba = image.rgba;
    std::vector<uint8_t> known(size_t(width) * height);
    bool any = false;
    for (size_t i = 0; i < known.size(); ++i)
        any |= (known[i] = rgba[i * 4 + 3] > 0) != 0;
    if (!any)
        return;
    // Each pass grows the coloured area by one pixel, so colour reaches at most 16 pixels out.
    for (int pass = 0; pass < 16; ++pass) {
        // Pixels filled in this pass are marked only in next, so they can't act as sources until
        // the following pass and the scan order doesn't affect the result.
        std::vector<uint8_t> next = known;
        bool changed = false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                size_t i = size_t(y) * width + x;
                if (known[i])
                    continue;
                int sum[3] = { 0, 0, 0 }, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        size_t j = size_t(ny) * width + nx;
                        if (!known[j])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += rgba[j * 4 + c];
                        ++n;
                    }
                }
                if (n == 0)
                    continue;
                // Adding n / 2 rounds to nearest. Alpha is left at 0, so the pixel stays
                // invisible.
                for (int c = 0; c < 3; ++c)
                    rgba[i * 4 + c] = uint8_t((sum[c] + n / 2) / n);
                next[i] = 1;
                changed = true;
            }
        }
        known.swap(next);
        if (!changed)
            break;
    }
}

} // namespace

hostio::Image Canvas::image() const { return toolkit::imageOfSurface(m_surface); }

bool Canvas::save(const std::string& path, std::string& error)
{
    hostio::Image picture = image();
    // Only this separate image is recoloured; the canvas stays as drawn.
    bleedColours(picture);
    return hostio::writePng(path, picture, error);
}

} // namespace artgen
