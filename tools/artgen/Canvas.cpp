#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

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
    double t = std::min(f - 1.0, 1.0);
    return { c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a };
}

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

int Canvas::stride() const { return cairo_image_surface_get_stride(m_surface) / 4; }

void Canvas::putPixel(int x, int y, const Rgb& c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    auto channel = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    double a = std::clamp(c.a, 0.0, 1.0);
    uint32_t word = (channel(a) << 24) | (channel(c.r * a) << 16) | (channel(c.g * a) << 8) | channel(c.b * a);
    pixels()[y * stride() + x] = word;
}

void Canvas::markDirty() { cairo_surface_mark_dirty(m_surface); }

bool Canvas::save(const std::string& path)
{
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace artgen
