#pragma once
// A cairo drawing surface for one picture, written as an RGBA PNG.
// Everything the art generator draws is deterministic: no clocks, no
// unseeded randomness, and cairo's output depends only on its input.

#include "hostio/Image.h"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

// Colour with components 0..1 (straight alpha).
struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB to a colour, with optional alpha 0..1.
Rgb hex(uint32_t rgb, double a = 1.0);
// Linear mix: t = 0 gives a, t = 1 gives b.
Rgb mix(const Rgb& a, const Rgb& b, double t);
// Scales the colour towards black (f < 1) or white (f > 1).
Rgb shade(const Rgb& c, double f);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void setColour(const Rgb& c) const;
    // Path of a rectangle with rounded corners of radius r.
    void roundedRect(double x, double y, double w, double h, double r) const;

    // Direct pixel access (premultiplied ARGB words) for per-pixel work.
    uint32_t* pixels();
    int stride() const; // in 32-bit words
    // Writes one straight-alpha pixel (values 0..1) at (x, y).
    void putPixel(int x, int y, const Rgb& c);
    // Call after putPixel and before further cairo drawing.
    void markDirty();

    // The picture with straight alpha.
    hostio::Image image() const;
    // Writes the picture as an RGBA PNG (straight alpha; fully transparent
    // pixels carry their neighbours' colour); false with the reason in error.
    bool save(const std::string& path, std::string& error);

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

} // namespace artgen
