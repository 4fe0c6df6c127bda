#pragma once

#include <cstdint>

// A pixel word is 32 bits, 0xTTRRGGBB: red, green and blue in the low three
// bytes. What the top byte TT means depends on where the word is:
//   - a fill colour (a sprite's colour, a text colour, a shape file's fill):
//     the opacity, 0 transparent .. 255 opaque;
//   - the frame's pixel buffer: the drawing depth of the pixel, 0 nearest ..
//     255 farthest; picture drawing tests it, the screen ignores it;
//   - a decoded picture (see Vpicture.h): bits 29-31 are the level L 0..7
//     (opacity L/8); L = 0 marks a transparent pixel whose low bits count the
//     rest of its run, and for L >= 1 bits 24-28 carry no meaning.
// The helpers are constexpr and inline so that the drawing loops compile to
// the same shifts and masks as when they were written out.
namespace pixel {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kTopByte = 0xFF000000u;
// An opaque fill colour's top byte; in a decoded picture the same byte reads
// as level 7.
constexpr uint32_t kOpaque = kTopByte;
constexpr uint32_t kFullOpacity = 255;
// Fill colours of this opacity are drawn as an exact half blend.
constexpr uint32_t kHalfOpacity = 128;
constexpr int32_t kDepthShift = 24;
constexpr int32_t kLevelShift = 29;
constexpr uint32_t kOpaqueLevel = 7;

constexpr uint32_t rgbOf(uint32_t word) { return word & kRgbMask; }
constexpr uint32_t opacityOf(uint32_t color) { return color >> 24; }
// The drawing depth of a frame pixel, and the top byte that writes one.
constexpr uint32_t depthOf(uint32_t framePixel) { return framePixel >> kDepthShift; }
constexpr uint32_t depthBits(int32_t depth) { return uint32_t(depth) << kDepthShift; }
// The level of a decoded picture word, and a picture word of a colour.
constexpr uint32_t levelOf(uint32_t pictureWord) { return pictureWord >> kLevelShift; }
constexpr uint32_t withLevel(uint32_t rgb, uint32_t level) { return rgb | level << kLevelShift; }

// Every channel halved, quartered or eighthed on its own (rounded down): the
// masks drop the bits a shift moves into the next channel. The top byte
// becomes 0.
constexpr uint32_t half(uint32_t word) { return (word >> 1) & 0x7F7F7F; }
constexpr uint32_t quarter(uint32_t word) { return (word >> 2) & 0x3F3F3F; }
constexpr uint32_t eighth(uint32_t word) { return (word >> 3) & 0x1F1F1F; }

// Every channel times a / 256 (a 0..256), rounded down; the top byte becomes 0.
constexpr uint32_t scaled(uint32_t word, uint32_t a)
{
    return ((word & 0xFF) * a >> 8) + ((((word >> 16) & 0xFF) * a >> 8) << 16) + ((((word >> 8) & 0xFF) * a >> 8) << 8);
}

// Per channel a + ((b - a) * f >> Shift), kept to the channel's 8 bits: f
// from 0 (a) to 1 << Shift (b). The top byte becomes 0. On the signed words
// of the pixel arrays, as the drawing loops hold them.
template<int Shift> constexpr int32_t mix(int32_t a, int32_t b, int32_t f)
{
    int32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int32_t from = (a >> shift) & 0xFF;
        int32_t to = (b >> shift) & 0xFF;
        out |= ((from + (((to - from) * f) >> Shift)) & 0xFF) << shift;
    }
    return out;
}
// The blend of fixed-point fractions f (1.0 = 32768).
constexpr int32_t lerp(int32_t a, int32_t b, int32_t f) { return mix<15>(a, b, f); }
// The colour with the top byte 255: an opaque fill colour.
constexpr int32_t opaque(int32_t rgb) { return int32_t(kOpaque | uint32_t(rgb)); }

} // namespace pixel
