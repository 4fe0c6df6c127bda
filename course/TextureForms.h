#pragma once

#include "runtime/Array.h"

#include <cstdint>

// A colour split for exact blending: red in bits 0..7 and blue in bits
// 22..29 of one word, so that one 64-bit weighted sum of two such words
// keeps each channel in its own 22 bits; green alone.
struct SplitColor {
    uint32_t redBlue;
    uint32_t green;

    static constexpr SplitColor of(int32_t color)
    {
        uint32_t c = uint32_t(color);
        return { ((c >> 16) & 0xFF) | ((c & 0xFF) << 22), (c >> 8) & 0xFF };
    }
    // 0x00RRGGBB.
    constexpr int32_t color() const { return int32_t(((redBlue & 0xFF) << 16) | (green << 8) | (redBlue >> 22)); }
};

// Ground pictures in the forms the perspective view's rays read them: split
// for the bilinear filter, or (pictures of another size than 64 x 64) tiled
// into 64 x 64. Made on first use and kept between drawings while a picture
// keeps the same pixel array. Game thread only.
//
// A split picture is 65 x 65 SplitColors, row after row: texel (column,
// row) of the picture at kSplitRow * row + column, with a 65th column and
// row that repeat the first ones, so that a texel's neighbours to the right
// and below (the picture wraps) lie at + 1, + kSplitRow and + kSplitRow + 1.
class TextureForms {
public:
    static constexpr int32_t kSize = 64;
    static constexpr int32_t kSplitRow = kSize + 1;

    // REQUIRES: pixels holds at least 64 x 64 colours.
    const SplitColor* split(const IntArray& pixels);
    // Texel (column, row) of the 64 x 64 result is the picture's texel
    // (column % width, row % height). REQUIRES: width, height >= 1 and
    // pixels holds width x height colours.
    const int32_t* tiled(const IntArray& pixels, int32_t width, int32_t height);

private:
    struct Entry {
        IntArray source; // held, so its storage cannot be reused by another
        int32_t width = 0; // of the source; 0 for a split form
        int32_t height = 0;
        IntArray form;
    };
    static constexpr int32_t kEntries = 8;

    Entry* find(const IntArray& pixels, int32_t width, int32_t height);
    Entry& make(const IntArray& pixels, int32_t width, int32_t height, int32_t words);

    Entry m_entries[kEntries];
    int32_t m_next = 0;
};
