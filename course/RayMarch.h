#pragma once

#include <cstdint>

// The march of one landscape ray (see Vterrain and RayCaster) over a
// terrain's height grid and cell tables (VpolyTerrain), recording where it
// hits the ground. World units as in VpolyTerrain; a base step is 1/16 map
// pixel forward, fanned out by the column's offset.
namespace ray {

constexpr int32_t kFarthest = 0x1FF0; // 8176 base steps, 511 map pixels
constexpr int32_t kNearest = 128; // rays start 8 map pixels out
constexpr int32_t kMaxMultiplier = 32; // the longest step, in base steps
// A ray one screen row further from the middle moves by kRowSlope more height
// units per base step (a focal length of 512 pixels).
constexpr int32_t kRowSlope = 4;

// A ground hit: where it lies, its grid cell (-1 outside the grid), the
// ground height there, the ray's z advance per step, its base steps left to
// the far end (the distance is kFarthest - left) and the rows of the column
// left above the rows it covers. The order of the fields is the ARM march's.
struct Hit {
    int32_t x;
    int32_t z;
    int32_t dz;
    int32_t left;
    int32_t rowsLeft;
    int32_t cell;
    int32_t g;
};

// What the ARM routines (RayMarchArm.S, RayPaintArm.S) keep of a cell whose
// heights they interpolate, for the rest of one drawing: in entry c %
// kCellTermsEntries of a table, for cell c, a word that names the cell and
// words whose meaning the routines give. A new entry names no cell.
struct CellTerms {
    int32_t cell = -1;
    int32_t terms[7];
};
constexpr int32_t kCellTermsEntries = 1024;

// Where a ray starts and what it reads. The order of the fields is the ARM
// march's.
struct Start {
    // The ray's first position, the camera plus kNearest base steps, and its
    // advance per base step; dy aims at the row below the column's lowest.
    int32_t x, y, z;
    int32_t dx, dy, dz;
    // Rows of the column the ray may fill, from its lowest up.
    int32_t rows;
    // Room for rows + 1 hits.
    Hit* hits;
    // The terrain's cell tables, grid (256 x 256 bytes each), outside height
    // and highest height.
    const uint8_t* cellMax;
    const uint8_t* cellInfo;
    const uint8_t* grid;
    int32_t outside;
    int32_t highestHeight;
    // kCellTermsEntries of them, for the ARM march (the portable one reads
    // none).
    CellTerms* cellTerms;
};

// Marches the ray; returns the end of its hits, nearest first. The ARM build
// runs an ARM routine of the same steps.
Hit* march(const Start& start);
// The portable march: the reference of the ARM routine.
Hit* marchPortable(const Start& start);

} // namespace ray
