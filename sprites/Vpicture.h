#pragma once

#include "runtime/Array.h"
#include "sprites/V.h"

#include <cstdint>

// One picture of a picture library: its size, hot spot and coded data as
// stored in the file, and its decoded pixels once the library has loaded it.
//
// Decoded pixel word, row after row, m_width x m_height of them:
//   bits 29-31  level L 0..7 (opacity L/8; 7 is fully opaque)
//   L = 0       transparent; bits 0-28 count the further transparent pixels
//               of the same run (a run of n holds n-1, n-2, ..., 0)
//   L >= 1      bits 0-23 the colour 0xRRGGBB; bits 24-28 carry no meaning
//
// Drawing arguments shared by draw and drawShadow: pixels is the target
// buffer with its stride (height is not used); left..bottom the clip
// rectangle in whole pixels (right and bottom exclusive), which must lie
// inside the target; absX, absY the picture's top-left corner and scale its
// size factor, all fixed point (1.0 = 0x8000); depth the integer depth of
// this drawing (a sprite's m_depth >> 15; smaller is nearer, negative passes
// every test). Written pixels carry that depth in their top byte.
class Vpicture : public V {
public:
    Vpicture();
    ~Vpicture() override;

    // Scaled (nearest neighbour), depth-tested, level-blended draw of the
    // decoded pixels; opacity fixed point scales each pixel's level. The clip
    // rectangle must also lie inside the picture's scaled area; samples that
    // would fall outside the picture are clipped away. Returns the number of
    // pixels hidden by nearer ones; scale 0 draws nothing and returns 1.
    // REQUIRES: the picture is decoded (m_pixels is not null).
    virtual int32_t draw(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
        int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t opacity);
    // Darkens the ground under a flattened (half as tall) copy of the
    // picture's shape that leans to the right by one pixel per row. Only
    // target pixels up to 3 depth units behind depth are darkened; strength
    // (fixed point) scales the levels like draw's opacity.
    // REQUIRES: the picture is decoded.
    virtual void drawShadow(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
        int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t strength);

    // Number of bytes of m_data that belong to the JPEG stream ('j' only; the
    // rest is the mask).
    int32_t m_jpegLength;
    // The coded data as stored in the file.
    ByteArray m_data;
    // Decoded pixel words; the null array until loaded and after eviction.
    IntArray m_pixels;
    // 'j' (JPEG + run-coded mask), 'r' (run-coded); anything else decodes to
    // a fully transparent picture.
    uint8_t m_type;
    // Recently-used mark: set by loading, cleared by the eviction sweep and
    // by a sprite's releasePicture.
    uint8_t m_used;
    // Size in pixels and hot spot in pixels from the top-left corner.
    int16_t m_width;
    int16_t m_height;
    int16_t m_hotX;
    int16_t m_hotY;
};
