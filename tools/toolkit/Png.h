#pragma once

#include <cstdint>
#include <string>
#include <vector>

// PNG files for the tools: 8-bit RGBA, straight alpha.
namespace toolkit {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, row after row
};

// False (with a one-line message on standard error) when the file cannot be
// written.
bool writePng(const std::string& path, const Image& image);
// False (with a message) when the file is missing or not a PNG.
bool readPng(const std::string& path, Image& image);

// A game frame (0xDDRRGGBB words, the top byte a depth the screen ignores) as
// an opaque image.
Image imageFromFrame(const int32_t* pixels, int width, int height);

} // namespace toolkit
