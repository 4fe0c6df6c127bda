#pragma once

// The facts of the landscape's rays that the ARM routines (RayMarchArm.S,
// RayPaintArm.S) use, as constants the assembler's preprocessor reads too.
// The static_asserts below (compiled with RayMarch.cpp and RayPaint.cpp)
// hold each to its C++ name (every build, the layouts of the records in the
// ARM build), so that a change on the C++ side cannot leave the routines
// behind unnoticed.

// ray::kFarthest and ray::kNearest: base steps to the far end and to the
// first position; a base step is 1/16 map pixel.
#define RAY_FARTHEST 8176
#define RAY_NEAREST 128
// ray::kRowSlope == 1 << RAY_ROW_SLOPE_SHIFT.
#define RAY_ROW_SLOPE_SHIFT 2
// ray::kMaxMultiplier == 1 << RAY_MAX_MULTIPLIER_SHIFT.
#define RAY_MAX_MULTIPLIER 32
#define RAY_MAX_MULTIPLIER_SHIFT 5

// VpolyTerrain's grid: a cell is 2 map pixels (1 << RAY_CELL_SHIFT units), a
// grid row kGridSize == 1 << RAY_GRID_ROW_SHIFT cells, points with x and z
// (unsigned) below RAY_GRID_END lie in a cell; a height byte b stands for
// b << RAY_HEIGHT_SHIFT. The cell information byte's bits.
#define RAY_CELL_SHIFT 16
#define RAY_GRID_ROW_SHIFT 8
#define RAY_GRID_ROW 256
#define RAY_GRID_END 0x1000000
#define RAY_HEIGHT_SHIFT 12
#define RAY_CALM_CELL 0x80
#define RAY_MIXED_CELL 0x40

// A map pixel (fx::kOne == 1 << RAY_ONE_SHIFT), and the fraction heightAt
// interpolates a cell by: RAY_FRACTION_BITS bits of x and z from bit
// RAY_FRACTION_LOW on.
#define RAY_ONE 0x8000
#define RAY_ONE_SHIFT 15
#define RAY_FRACTION_LOW 4
#define RAY_FRACTION_BITS 12

// Ground pictures: 64 x 64 texels (VpolyTerrain::kTextureSize, 1 << 6)
// repeating every 32 map pixels, so a texel is 1 << RAY_TEXEL_SHIFT units
// and the texel bits of x or z are RAY_TEXEL_BITS; the filter's fractions
// are the RAY_TEXEL_SHIFT bits below. A split picture's rows hold
// TextureForms::kSplitRow == RAY_SPLIT_ROW split colours of 8 bytes, blue
// from bit RAY_SPLIT_BLUE of the first word.
#define RAY_TEXTURE_SHIFT 6
#define RAY_TEXEL_SHIFT 14
#define RAY_TEXEL_BITS 0xFC000
#define RAY_SPLIT_ROW 65
#define RAY_SPLIT_BYTES 8
#define RAY_SPLIT_BLUE 22

// The shade's factor limits (VpolyTerrain::shadeColor): +-0.5.
#define RAY_SHADE_LIMIT 16384

// A packed crossing of the region map (Vpolyn): its x at the top of its row
// in the low RAY_CROSSING_X_BITS bits, in 1/16 map pixel (a point's x >>
// RAY_SIXTEENTH_SHIFT), its dx to the next row, signed, from bit
// RAY_CROSSING_DX_SHIFT. A RowParts::Part: 20 bytes, its mode of one
// crossing, the offsets of its two regions.
#define RAY_CROSSING_X_BITS 13
#define RAY_CROSSING_DX_SHIFT 19
#define RAY_SIXTEENTH_SHIFT 11
#define RAY_PART_ONE_CROSSING 1
#define RAY_PART_STOPPED 12
#define RAY_PART_PASSED 16

// A cell's entry in the cell terms (ray::CellTerms): the low RAY_TERMS_BITS
// bits of its number, entries 1 << RAY_TERMS_SIZE_SHIFT bytes.
#define RAY_TERMS_BITS 10
#define RAY_TERMS_SIZE_SHIFT 5

// Hits whose z advance is below this are filtered where the ground is
// (ray::kFilterBelow); a slot of ray::PaintTables is 1 << RAY_SLOT_SIZE_SHIFT
// bytes, the slots of the other z advances 256 slots on.
#define RAY_FILTER_BELOW 32768
#define RAY_SLOT_SIZE_SHIFT 4

// A landscape pixel's depth byte, from bit RAY_DEPTH_BYTE of its word (a
// pixel word's depth, pixel::kDepthShift): base steps from the camera >>
// RAY_DEPTH_SHIFT.
#define RAY_DEPTH_SHIFT 5
#define RAY_DEPTH_BYTE 24

// Byte offsets of the records the routines read and write (RayMarch.h,
// RayPaint.h; 32-bit ARM).
#define RAY_START_ROWS 24
#define RAY_HIT_LEFT 12
#define RAY_HIT_ROWS 16
#define RAY_HIT_SIZE 28
#define RAY_PAINT_OUT 8
#define RAY_PAINT_ROWS 12
#define RAY_PAINT_CELLMAX 32
#define RAY_PAINT_ROWPARTS 40
#define RAY_PAINT_TERMS 48

#if defined(__cplusplus)
#include "course/RayMarch.h"
#include "course/RayPaint.h"
#include "course/TextureForms.h"
#include "course/VpolyTerrain.h"
#include "runtime/Fixed.h"
#include "sprites/PixelWord.h"

#include <array>
#include <cstddef>

static_assert(RAY_FARTHEST == ray::kFarthest && RAY_NEAREST == ray::kNearest);
static_assert((1 << RAY_ROW_SLOPE_SHIFT) == ray::kRowSlope);
static_assert(RAY_MAX_MULTIPLIER == ray::kMaxMultiplier && (1 << RAY_MAX_MULTIPLIER_SHIFT) == ray::kMaxMultiplier);
// The routines make these with one mov and one orr.
static_assert(RAY_FARTHEST - RAY_NEAREST < 0x10000 && (RAY_FARTHEST << RAY_ROW_SLOPE_SHIFT) < 0x10000);
static_assert((1 << RAY_CELL_SHIFT) == 2 * fx::kOne && (1 << RAY_GRID_ROW_SHIFT) == VpolyTerrain::kGridSize
    && RAY_GRID_ROW == VpolyTerrain::kGridSize && RAY_GRID_END == VpolyTerrain::kGridSize << RAY_CELL_SHIFT);
static_assert((1 << RAY_HEIGHT_SHIFT) == 4096 && RAY_FRACTION_LOW + RAY_FRACTION_BITS == RAY_CELL_SHIFT);
// heightAt: a corner byte b gives b << 12 and the fractions are 12 bits.
static_assert(VpolyTerrain::cellHeight(std::array<uint8_t, 258> { 0, 1 }.data(), 1 << RAY_FRACTION_LOW, 0)
        == 1 << (RAY_HEIGHT_SHIFT - RAY_FRACTION_BITS)
    && VpolyTerrain::cellHeight(std::array<uint8_t, 258> { 1, 1 }.data(), 0, 0) == 1 << RAY_HEIGHT_SHIFT);
static_assert(RAY_CALM_CELL == VpolyTerrain::kCalmCell && RAY_MIXED_CELL == VpolyTerrain::kMixedCell
    && RAY_CALM_CELL + RAY_MIXED_CELL + VpolyTerrain::kRegionBits == 0xFF);
static_assert(RAY_ONE == fx::kOne && (1 << RAY_ONE_SHIFT) == fx::kOne);
static_assert((1 << RAY_TEXTURE_SHIFT) == VpolyTerrain::kTextureSize && (1 << RAY_TEXTURE_SHIFT) == TextureForms::kSize
    && RAY_TEXEL_BITS == (TextureForms::kSize - 1) << RAY_TEXEL_SHIFT
    && (TextureForms::kSize << RAY_TEXEL_SHIFT) == 32 * fx::kOne);
// A split row is a picture row and one more (the routine multiplies by it
// with one add).
static_assert(RAY_SPLIT_ROW == TextureForms::kSplitRow && RAY_SPLIT_ROW == (1 << RAY_TEXTURE_SHIFT) + 1
    && RAY_SPLIT_BYTES == sizeof(SplitColor));
static_assert(SplitColor::of(0xFF0000).redBlue == 0xFF && SplitColor::of(0xFF).redBlue == 0xFFu << RAY_SPLIT_BLUE
    && SplitColor::of(0xFF00).green == 0xFF);
static_assert(VpolyTerrain::shadeColor(0x808080, 2 * RAY_SHADE_LIMIT) == VpolyTerrain::shadeColor(0x808080, RAY_SHADE_LIMIT)
    && VpolyTerrain::shadeColor(0x808080, RAY_SHADE_LIMIT - 1) != VpolyTerrain::shadeColor(0x808080, RAY_SHADE_LIMIT));
static_assert(RAY_FILTER_BELOW == ray::kFilterBelow && (1 << RAY_TERMS_BITS) == ray::kCellTermsEntries);
// The row parts' modes: one region, one crossing, the region map's lookup.
static_assert(RowParts::Part::kOneRegion == 0 && RowParts::Part::kOneCrossing == RAY_PART_ONE_CROSSING
    && RowParts::Part::kLookUp == 2 && RowParts::kMapRows << RAY_ONE_SHIFT == RAY_GRID_END
    && RAY_CELL_SHIFT == RAY_SIXTEENTH_SHIFT + 5);
static_assert(Vpolyn::crossingX(Vpolyn::packCrossing((1 << RAY_CROSSING_X_BITS) - 1, 63, -1))
        == (1 << RAY_CROSSING_X_BITS) - 1
    && Vpolyn::crossingDx(Vpolyn::packCrossing(5, 63, -3)) == -3 && (Vpolyn::packCrossing(0, 0, 1) >> RAY_CROSSING_DX_SHIFT) == 1);
// The depth bytes lie below the slots, one per base step left.
static_assert(offsetof(ray::PaintTables, slots) == ray::kDepthBytes && ray::kDepthBytes >= ray::kFarthest);
static_assert(RAY_DEPTH_BYTE == pixel::kDepthShift
    && ray::pixelWord(0, 0, ray::kFarthest - (1 << RAY_DEPTH_SHIFT)) == 1 << RAY_DEPTH_BYTE
    && ray::pixelWord(0, 0, ray::kFarthest - (1 << RAY_DEPTH_SHIFT) + 1) == 0);

#if defined(FERNHILL_ARM_MARCH)
// The records as the routines read them: fields in these places and, where
// one ldm or stm moves several, in this order.
static_assert(offsetof(ray::Start, x) == 0 && offsetof(ray::Start, y) == 4 && offsetof(ray::Start, z) == 8
    && offsetof(ray::Start, dx) == 12 && offsetof(ray::Start, dy) == 16 && offsetof(ray::Start, dz) == 20
    && offsetof(ray::Start, rows) == RAY_START_ROWS && offsetof(ray::Start, hits) == RAY_START_ROWS + 4
    && offsetof(ray::Start, cellMax) == RAY_START_ROWS + 8 && offsetof(ray::Start, cellInfo) == RAY_START_ROWS + 12
    && offsetof(ray::Start, grid) == RAY_START_ROWS + 16 && offsetof(ray::Start, outside) == RAY_START_ROWS + 20
    && offsetof(ray::Start, highestHeight) == RAY_START_ROWS + 24
    && offsetof(ray::Start, cellTerms) == RAY_START_ROWS + 28);
static_assert(sizeof(ray::CellTerms) == 1 << RAY_TERMS_SIZE_SHIFT && offsetof(ray::CellTerms, cell) == 0);
// The painter loads a hit with one ldm and its last four fields with another.
static_assert(offsetof(ray::Hit, x) == 0 && offsetof(ray::Hit, z) == 4 && offsetof(ray::Hit, dz) == 8
    && offsetof(ray::Hit, left) == RAY_HIT_LEFT && offsetof(ray::Hit, rowsLeft) == RAY_HIT_ROWS
    && RAY_HIT_ROWS == RAY_HIT_LEFT + 4 && offsetof(ray::Hit, cell) == RAY_HIT_ROWS + 4
    && offsetof(ray::Hit, g) == RAY_HIT_ROWS + 8 && sizeof(ray::Hit) == RAY_HIT_SIZE
    && RAY_HIT_SIZE == RAY_HIT_ROWS + 12);
static_assert(offsetof(ray::Paint, hit) == 0 && offsetof(ray::Paint, end) == 4
    && offsetof(ray::Paint, out) == RAY_PAINT_OUT && offsetof(ray::Paint, rows) == RAY_PAINT_ROWS
    && offsetof(ray::Paint, strideBytes) == 16 && offsetof(ray::Paint, cellInfo) == 20
    && offsetof(ray::Paint, slots) == 24 && offsetof(ray::Paint, cellMax) == RAY_PAINT_CELLMAX
    && offsetof(ray::Paint, grid) == RAY_PAINT_CELLMAX + 4 && offsetof(ray::Paint, rowParts) == RAY_PAINT_ROWPARTS
    && offsetof(ray::Paint, parts) == RAY_PAINT_ROWPARTS + 4 && offsetof(ray::Paint, cellTerms) == RAY_PAINT_TERMS);
static_assert(sizeof(RowParts::Part) == 20 && offsetof(RowParts::Part, column) == 0
    && offsetof(RowParts::Part, mode) == 4 && offsetof(RowParts::Part, crossing) == 8
    && offsetof(RowParts::Part, stopped) == RAY_PART_STOPPED && offsetof(RowParts::Part, passed) == RAY_PART_PASSED);
static_assert(offsetof(ray::PaintSlot, form) == 0 && offsetof(ray::PaintSlot, path) == 4
    && sizeof(ray::PaintSlot) == 1 << RAY_SLOT_SIZE_SHIFT);
static_assert(offsetof(SplitColor, redBlue) == 0 && offsetof(SplitColor, green) == 4);
#endif
#endif
