#pragma once

#include "runtime/Array.h"

#include <cstdint>

// A colour split for exact blending: red in bits 0..7 and blue in bits
// 22..29 of one word, so that one 64-bit weighted sum of two such words
// keeps each channel in its own 22 bits; green alone.
struct SplitColor {
    uint32_t redBlue;
    uint32_t green;

    static SplitColor of(int32_t color)
    {
        uint32_t c = uint32_t(color);
        return { ((c >> 16) & 0xFF) | ((c & 0xFF) << 22), (c >> 8) & 0xFF };
    }
    // 0x00RRGGBB.
    int32_t color() const { return int32_t(((redBlue & 0xFF) << 16) | (green << 8) | (redBlue >> 22)); }
};

// Ground pictures of 64 x 64 pixels in split form, for the perspective
// view's bilinear filter; made on first use and kept between drawings while
// a picture keeps the same pixel array. Game thread only.
class SplitTextures {
public:
    struct Split {
        const uint32_t* redBlue;
        const uint8_t* green;
    };

    // REQUIRES: pixels holds at least 64 x 64 colours.
    Split of(const IntArray& pixels);

private:
    struct Entry {
        IntArray source; // held, so its storage cannot be reused by another
        IntArray redBlue;
        ByteArray green;
    };
    static constexpr int32_t kEntries = 8;

    Entry m_entries[kEntries];
    int32_t m_next = 0;
};
