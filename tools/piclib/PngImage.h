#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace piclib {

// An 8-bit RGBA image, 4 bytes a pixel, row after row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Any PNG converted to RGBA; false with a message in error.
bool readPng(const std::string& path, Image& image, std::string& error);
bool writePng(const std::string& path, const Image& image, std::string& error);

} // namespace piclib
