#include "course/RayMarch.h"

#include "course/RayArm.h" // the ARM routines' constants, held to these names
#include "course/VpolyTerrain.h"

#include <climits>
#include <cstddef>

namespace ray {

namespace {
// Points with x and z (unsigned) below this lie in a grid cell; those of the
// last row and column stand for the outside (VpolyTerrain's cell tables).
constexpr uint32_t kGridEnd = uint32_t(VpolyTerrain::kGridSize) << 16;
} // namespace

#if defined(FERNHILL_ARM_MARCH)
extern "C" Hit* fernhillMarchRay(const Start* start);
Hit* march(const Start& start) { return fernhillMarchRay(&start); }
#else
Hit* march(const Start& start) { return marchPortable(start); }
#endif

// The march of one ray. A base step is 1/16 map pixel forward, fanned out by
// the column's offset; the vertical step aims at the clip's bottom row. The
// step doubles while the ray stays above the ground and halves when it
// overshoots by more than a screen row, and each hit fills every row it
// covers at once. The row increment is always kRowSlope times the step
// multiplier. A step well above the ground reads one byte, the cell's
// highest corner; no calls through virtual slots in here.
//
// The march only records its hits; the pixels are made and written
// afterwards, so that the march keeps its few values in registers. Its
// states are places in the code: whether the last step was above the
// ground decides only whether a step above doubles, so the steps after a
// step below the ground (first), the doubling ones (doubling) and the
// full-length ones (full, where doubling has ended) each have their own
// place. The step itself is written out in each: as a shared lambda it cost
// a tenth more on the host, where the ray's values no longer stayed in
// registers.
Hit* marchPortable(const Start& s)
{
    int32_t x = s.x, y = s.y, z = s.z;
    int32_t dx = s.dx, dy = s.dy, dz = s.dz;
    int32_t left = kFarthest - kNearest; // base steps to the ray's far end
    int32_t multiplier = 1;
    int32_t rowHeight = kNearest * kRowSlope; // a screen row's height at the ray's distance
    int32_t rowsLeft = s.rows; // rows above the last one drawn
    Hit* hit = s.hits;
    const uint8_t* const cellMax = s.cellMax;
    const uint8_t* const info = s.cellInfo;
    const uint8_t* const grid = s.grid;
    int32_t g, cell;

    // The ground height at (x, z) when it is above y, else any height not
    // above y; cell is the grid cell (-1 outside the grid).
    auto heightAbove = [&] {
        if ((uint32_t(x) | uint32_t(z)) < kGridEnd) {
            cell = int32_t(((uint32_t(z) >> 16) << 8) + (uint32_t(x) >> 16));
            int32_t highest = int32_t(cellMax[cell]) << 12;
            if (highest <= y || (info[cell] & VpolyTerrain::kCalmCell))
                return highest;
            return VpolyTerrain::cellHeight(grid + cell, x, z);
        }
        cell = -1;
        return s.outside;
    };

    // The step before the first counts as above the ground.
    goto doubling;

first:
    // The step after one below the ground: above, it does not double.
    if (multiplier == kMaxMultiplier)
        goto full;
    x += dx;
    y += dy;
    z += dz;
    g = heightAbove();
    if (g - y > 0)
        goto below;
    rowHeight += multiplier * kRowSlope;
    left -= multiplier;
    if (left <= 0)
        return hit;

doubling:
    // Steps above the ground after one above: each doubles the step.
    while (multiplier < kMaxMultiplier) {
        x += dx;
        y += dy;
        z += dz;
        g = heightAbove();
        if (g - y > 0)
            goto below;
        rowHeight += multiplier * kRowSlope;
        dx *= 2;
        dy *= 2;
        dz *= 2;
        multiplier *= 2;
        left -= multiplier;
        if (left <= 0)
            return hit;
    }

full: {
    // Full-length steps; the row height grows by 128 with each, and once
    // the ray is above every height on the map for the rest of its way,
    // nothing more can be hit.
    const int32_t start = left;
    int32_t ceilingY = s.highestHeight;
    for (;;) {
        x += dx;
        y += dy;
        z += dz;
        g = heightAbove();
        if (g - y > 0)
            break;
        left -= kMaxMultiplier;
        if (left <= 0)
            return hit;
        if (y >= ceilingY) {
            if (dy >= 0 || y + ((left + kMaxMultiplier - 1) >> 5) * dy >= ceilingY)
                return hit;
            ceilingY = INT32_MAX;
        }
    }
    rowHeight += (start - left) * kRowSlope;
}

below:
    if (multiplier > 1 && g - y > rowHeight) {
        // The step was too long: undo it and halve the step.
        x -= dx;
        y -= dy;
        z -= dz;
        left += multiplier;
        dx >>= 1;
        dy >>= 1;
        dz >>= 1;
        multiplier >>= 1;
        left -= multiplier;
        goto first;
    }
    {
        // A hit: it fills rows while the ray is below the ground; the next
        // row up leaving the clip ends the column.
        int32_t rowIncrement = multiplier * kRowSlope;
        bool columnFull = false;
        do {
            if (rowsLeft == 0) {
                columnFull = true;
                break;
            }
            --rowsLeft;
            y += rowHeight;
            dy += rowIncrement;
        } while (y < g);
        *hit++ = Hit { x, z, dz, left, rowsLeft, cell, g };
        if (columnFull)
            return hit;
        rowHeight += rowIncrement;
        left -= multiplier;
        if (left <= 0)
            return hit;
    }
    goto first;
}

} // namespace ray
