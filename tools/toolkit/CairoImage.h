#pragma once

#include "hostio/Image.h"

#include <cairo.h>

#include <string>

// The tools' pictures and cairo's image surfaces (premultiplied 0xAARRGGBB
// words), and PNG files of such surfaces through the tools' one PNG reader
// and writer.
namespace toolkit {

// Straight-alpha copy of an ARGB32 or RGB24 image surface (RGB24 is opaque).
hostio::Image imageOfSurface(cairo_surface_t* surface);
// A new ARGB32 surface with the image's pixels premultiplied; the caller
// destroys it. Null when cairo cannot make one.
cairo_surface_t* surfaceOfImage(const hostio::Image& image);

// The surface as a PNG: RGB for an RGB24 surface, RGBA otherwise.
bool writeSurfacePng(const std::string& path, cairo_surface_t* surface, std::string& error);
// A PNG as a new ARGB32 surface, or null with the reason in error.
cairo_surface_t* readSurfacePng(const std::string& path, std::string& error);

} // namespace toolkit
