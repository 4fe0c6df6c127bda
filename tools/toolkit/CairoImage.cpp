/*
 * Converts between straight-alpha RGBA images and cairo's premultiplied 32-bit words, and builds
 * PNG reading and writing on those two conversions. Writing goes from surface to image to encoder,
 * reading from decoder to image to a new surface that the caller owns. Premultiplied words hold
 * translucent colours less finely, so a round trip may shift them slightly.
 */
#include "tools/toolkit/CairoImage.h"

#include "hostio/Png.h"

#include <algorithm>

namespace toolkit {

hostio::Image imageOfSurface(cairo_surface_t* surface)
{
    // Cairo may still hold back drawing; the flush completes it before the memory is read
    // directly.
    cairo_surface_flush(surface);
    hostio::Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t w = data[y * stride + x];
            // The top byte of an RGB24 word is undefined, so it is not read as alpha.
            uint32_t a = opaque ? 255 : w >> 24;
            uint8_t* o = image.pixel(x, y);
            // Undoes the premultiplication, rounding to the nearest value.
            for (int c = 0; c < 3; ++c) {
                uint32_t v = (w >> (16 - 8 * c)) & 255;
                // At alpha 128 a stored 127 gives (32385 + 64) / 128 = 253. Alpha 0 would divide
                // by zero and yields black instead.
                o[c] = a ? uint8_t(std::min<uint32_t>(255, (v * 255 + a / 2) / a)) : 0;
            }
            o[3] = uint8_t(a);
        }
    }
    return image;
}

cairo_surface_t* surfaceOfImage(const hostio::Image& image)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    // Cairo reports failure through an error surface, not a null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    // The stride is in bytes, while data is indexed in words.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            uint32_t a = p[3];
            auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
            data[y * stride + x] = a << 24 | premultiply(p[0]) << 16 | premultiply(p[1]) << 8 | premultiply(p[2]);
        }
    }
    // Tells cairo that the pixels changed without its drawing calls.
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool writeSurfacePng(const std::string& path, cairo_surface_t* surface, std::string& error)
{
    using hostio::PngChannels;
    PngChannels channels
        = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ? PngChannels::Rgb : PngChannels::Rgba;
    return hostio::writePng(path, imageOfSurface(surface), error, channels);
}

cairo_surface_t* readSurfacePng(const std::string& path, std::string& error)
{
    hostio::Image image;
    if (!hostio::readPng(path, image, error))
        return nullptr;
    cairo_surface_t* surface = surfaceOfImage(image);
    if (!surface)
        error = path + ": no memory for the picture";
    return surface;
}

} // namespace toolkit
