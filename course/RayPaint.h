#pragma once

#include "course/RayMarch.h"
#include "course/RowParts.h"
#include "course/TextureForms.h"
#include "course/VpolyTerrain.h"
#include "runtime/Fixed.h"
#include "sprites/PixelWord.h"

#include <climits>
#include <cstdint>

// Painting a landscape ray's hits (see RayMarch.h): each hit textured with
// its region's ground picture, slope shaded and written, with the ray's
// distance as its depth, to every screen row it covers.
namespace ray {

// The ground picture of a region, as the rays use it: 64 x 64 texels (the
// picture, a picture of another size tiled, or grey when there is none) and,
// for ground that is filtered, its split form.
struct Texture {
    const int32_t* texels = nullptr;
    // Hits whose z advance per step is below this are filtered: 32768 (1.0)
    // for filtered ground, INT32_MIN for the rest (fairway and green keep
    // their stripes, other sizes and grey are not).
    int32_t filterBelow = INT32_MIN;
    const SplitColor* split = nullptr;
    int32_t unused = 0; // 16 bytes on ARM, for the ARM routine's indexing
};

constexpr int32_t kTextureSlots = VpolyTerrain::kCalmCell + VpolyTerrain::kRegionBits + 1;

// What the ARM painter reads of the ground (RayPaintArm.S): for every value
// of a cell's information byte, on either side of the filter's test of the
// hit's z advance, where its texels are and which of the routine's paths
// paints it; below them, the depth byte of a hit for its base steps left.
struct PaintSlot {
    const void* form = nullptr; // the texels, or the split colours of a filtered picture
    const void* path = nullptr; // in the ARM routine
    int32_t unused[2] = {}; // 16 bytes on ARM, for the routine's indexing
};
// Z advances below this are filtered where the ground is (Texture::filterBelow).
constexpr int32_t kFilterBelow = 32768;
// Base steps left at a hit are 1 .. kFarthest - kNearest.
constexpr int32_t kDepthBytes = 8192;
struct PaintTables {
    // depths[kDepthBytes - left]: the depth byte of a hit with left base
    // steps left, (kFarthest - left) / 32.
    uint8_t depths[kDepthBytes];
    // The slots of the information bytes 0 .. 255 for hits whose z advance
    // is below kFilterBelow, then for the others.
    PaintSlot slots[2 * 256];
};
// The tables for the ground pictures of textures (kTextureSlots of them,
// indexed by a cell's information byte as Paint::textures). Every picture's
// filterBelow is kFilterBelow or INT32_MIN.
void makePaintTables(PaintTables& tables, const Texture* textures);

// A column's hits to paint and what painting them reads. The order of the
// fields is the ARM routine's.
struct Paint {
    const Hit* hit; // the next hit
    const Hit* end;
    int32_t* out; // the last pixel written; the next row up is out - stride
    int32_t rows; // rows of the column left above it
    int32_t strideBytes;
    // The terrain's cell tables and grid (VpolyTerrain); the ARM routine's
    // tables (makePaintTables: their slots) and the ground picture of every
    // region r, at r and again at r | kCalmCell, so that the information
    // byte of a cell that lies in one region indexes it as it is
    // (kTextureSlots of them).
    const uint8_t* cellInfo;
    const PaintSlot* slots;
    const Texture* textures;
    const uint8_t* cellMax;
    const uint8_t* grid;
    // The region at (x, z) in a cell that more than one region shares, from
    // rowParts (its parts, which the ARM routine reads first).
    RowParts* rowParts;
    const RowParts::Part* parts;
    // The cell terms the march used (RayMarch.h), for the ARM routine.
    CellTerms* cellTerms;
};

// Paints the hits from p.hit on up to the end or to the first one it leaves
// to its caller, one beyond the grid; p.hit, p.out and p.rows follow. The
// ARM build runs an ARM routine of the same steps.
// REQUIRES: the hits end with a record whose cell is -1 (at p.end).
void paint(Paint& p);
// The portable painting: the reference of the ARM routine.
void paintPortable(Paint& p);

namespace detail {

// Per channel a + ((b - a) * 2f >> 15) for f in 0..16383, computed as
// (a * (16384 - f) + b * f) >> 14: the same floor, without signs.
inline SplitColor mix(SplitColor a, SplitColor b, uint32_t f)
{
    uint32_t e = 16384 - f;
    uint64_t rb = uint64_t(a.redBlue) * e + uint64_t(b.redBlue) * f;
    uint32_t red = uint32_t(rb >> 14) & 0xFF;
    uint32_t blue = uint32_t(rb >> 36) & 0xFF;
    return { red | (blue << 22), (a.green * e + b.green * f) >> 14 };
}

} // namespace detail

// The texel of ground picture t at (x, z) for a ray whose z advance per step
// is dz; pictures repeat every 32 map pixels. The top byte is undefined.
inline int32_t texelAt(const Texture& t, int32_t x, int32_t z, int32_t dz)
{
    int32_t column = (x >> 14) & 63;
    int32_t row = (z >> 14) & 63;
    if (dz >= t.filterBelow)
        return t.texels[row * 64 + column];
    // Blends of the texel with the one to the right by the x fraction, of
    // the pair one row down alike, then of the two by the z fraction; each
    // channel a + ((b - a) * fraction >> 15), fractions (x & 0x3FFF) * 2 and
    // (z & 0x3FFF) * 2.
    const SplitColor* p = t.split + row * TextureForms::kSplitRow + column;
    uint32_t fx = uint32_t(x) & 0x3FFF;
    SplitColor upper = detail::mix(p[0], p[1], fx);
    SplitColor lower = detail::mix(p[TextureForms::kSplitRow], p[TextureForms::kSplitRow + 1], fx);
    return detail::mix(upper, lower, uint32_t(z) & 0x3FFF).color();
}

// The height one map pixel toward +x, +z of (x, z) in grid cell `cell`,
// which is not calm (so not of the last row or column).
inline int32_t heightOneOn(
    const uint8_t* cellInfo, const uint8_t* cellMax, const uint8_t* grid, int32_t cell, int32_t x, int32_t z)
{
    // The point lies in this cell or the next ones to the right and below;
    // their table says whether it needs interpolating.
    int32_t on = cell + ((x >> 15) & 1) + (((z >> 15) & 1) << 8);
    if (cellInfo[on] & VpolyTerrain::kCalmCell)
        return int32_t(cellMax[on]) << 12;
    return VpolyTerrain::cellHeight(grid + on, x + fx::kOne, z + fx::kOne);
}

// A hit's pixel word: the texel shaded by the drop d to the point one map
// pixel on, halved, and the depth of base steps left to the far end.
constexpr int32_t pixelWord(int32_t texel, int32_t d, int32_t left)
{
    if (d != 0)
        texel = VpolyTerrain::shadeColor(texel, d);
    // The depth byte: the distance in base steps / 32, 0..255.
    return int32_t(pixel::rgbOf(uint32_t(texel)) | ((uint32_t(kFarthest - left) << 19) & pixel::kTopByte));
}

} // namespace ray
