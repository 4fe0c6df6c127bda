#pragma once

#include "course/RayMarch.h"
#include "course/RayPaint.h"
#include "course/RowParts.h"
#include "course/TextureForms.h"
#include "course/VpolyTerrain.h"
#include "runtime/Ref.h"

#include <cstdint>

class Vilib;
class Vpicture;

// The tables the ray caster of a drawing fills and reads, kept by the view
// between drawings rather than on the stack: the row parts (10 KB) and, for
// the ARM routines, their painting tables (16.4 KB) and cell terms (32 KB).
struct RayTables {
    RowParts::Part parts[RowParts::kMapRows];
#if defined(FERNHILL_ARM_MARCH)
    ray::PaintTables paint;
    ray::CellTerms cellTerms[ray::kCellTermsEntries];
#endif
};

// The landscape of the perspective view (see Vterrain): one ray per screen
// column marched across the terrain's height grid, every ground hit textured
// with its region's ground picture, slope shaded and written to each screen
// row it covers, with the ray's distance as the pixels' depth. Made for one
// drawing, it holds the ground picture of every region meanwhile.
//
// World units as in VpolyTerrain; a base step of a ray is 1/16 map pixel
// forward. Game thread only.
class RayCaster {
public:
    // The camera at (cameraX, cameraY, cameraZ); the horizon at screen row
    // horizon; ground beyond the map takes region waterIndex. Pixels go to
    // out, rows of stride words. REQUIRES: the terrain's grid and cell tables
    // exist (makeHeightMap).
    // hits: room for a hit per row of the tallest column drawn, plus two
    // (hitCapacity(rows) words).
    // tables: for this drawing only.
    RayCaster(VpolyTerrain& terrain, Vilib* pictures, TextureForms& forms, int32_t waterIndex, int32_t* out,
        int32_t stride, int32_t horizon, int32_t cameraX, int32_t cameraY, int32_t cameraZ, int32_t* hits,
        RayTables& tables);
    ~RayCaster();

    // Draws column c from row bottom - 1 up to row top at most: the ray along
    // (dx, dz) per base step, aimed at the row below bottom - 1. Returns the
    // highest row drawn (bottom when none).
    int32_t cast(int32_t c, int32_t top, int32_t bottom, int32_t dx, int32_t dz);

    // A hit per row, one that may fill none, and the end's record.
    static constexpr int32_t hitCapacity(int32_t rows) { return (rows + 2) * int32_t(sizeof(ray::Hit) / 4); }

    // Regions of a region map: one per colour index.
    static constexpr int32_t kRegions = 64;

private:

    int32_t pixelWord(const ray::Hit& h);
    int32_t regionOf(int32_t x, int32_t z);

    const uint8_t* const m_grid;
    const uint8_t* const m_cellMax;
    const uint8_t* const m_cellInfo;
    const int32_t m_outside;
    const int32_t m_highestHeight;
    int32_t* const m_out;
    const int32_t m_stride;
    const int32_t m_horizon;
    const int32_t m_cameraX;
    const int32_t m_cameraY;
    const int32_t m_cameraZ;
    ray::Hit* const m_hits;
    // The ground picture of every region, of the ground beyond the map at
    // kRegions, and of every region again for the cells that are calm
    // (ray::Paint); the pictures are held while the caster lives.
    ray::Texture m_textures[ray::kTextureSlots];
    Ref<Vpicture> m_holders[kRegions + 1];
    // For the points of cells more than one region shares: neighbouring
    // columns cross the same rows.
    RowParts m_rowParts;
    // The ARM painter's forms of m_textures, and the ARM routines' cell
    // terms for every column (null on other builds).
    const ray::PaintSlot* m_slots = nullptr;
    ray::CellTerms* m_cellTerms = nullptr;
};
