#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture in memory for the tools and the host program: 8-bit RGBA with
// straight alpha.
namespace hostio {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, row after row

    Image() = default;
    // A width x height picture of transparent black.
    Image(int w, int h);

    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    // True when every pixel is fully opaque.
    bool opaque() const;
};

// A game frame (0xDDRRGGBB words, the top byte a depth the screen ignores) as
// an opaque image.
Image imageFromFrame(const int32_t* pixels, int width, int height);

} // namespace hostio
