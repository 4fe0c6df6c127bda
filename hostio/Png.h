#pragma once

#include "hostio/Image.h"

#include <string>

// PNG files for the tools and the host program, through libpng. The same
// image always gives the same bytes (no time stamps, fixed settings).
namespace hostio {

// What a written file holds: all four channels, or the colour alone (for
// pictures known to be opaque, such as screen shots).
enum class PngChannels { Rgba, Rgb };

// False with "<path>: <why>" in error when the file cannot be written.
bool writePng(
    const std::string& path, const Image& image, std::string& error, PngChannels channels = PngChannels::Rgba);

// Any PNG (grey, palette, 16-bit, with or without alpha) as 8-bit RGBA. False
// with "<path>: <why>" in error for a missing, damaged or over-large file
// (more than kMaxPngPixels pixels); the image is then empty.
bool readPng(const std::string& path, Image& image, std::string& error);

constexpr size_t kMaxPngPixels = size_t(1) << 26;

} // namespace hostio
