#pragma once

#include "course/Vpolyn.h"

#include <cstdint>

// The region of the points of a 512 x 512 region map's cells that more than
// one region shares (VpolyTerrain's cell tables), by the region lookup's
// rule: the colour of the last crossing of the row, from its first on, that
// the point is not left of, stopping at the first one it is left of. Each
// map row remembers the cell-wide part (32 units of 1/16 map pixel) last
// asked, with the rule worked out for all of its points at once: mostly one
// crossing of the row passes through the part, and the side of it a point
// lies on decides. Made for one drawing (the map must not change meanwhile);
// game thread only.
class RowParts {
public:
    // What decides the region of the points of one part. The layout is the
    // ARM painter's (RayPaintArm.S).
    struct Part {
        enum Mode : int32_t { kOneRegion, kOneCrossing, kLookUp };
        int32_t column; // the part's cell column, x >> 16; -1 before the first
        Mode mode;
        int32_t crossing; // kOneCrossing: the packed crossing that decides
        int32_t stopped; // kOneCrossing: the region of the points it stops
        int32_t passed; // of the points it does not stop (kOneRegion: of all)
    };
    static constexpr int32_t kMapRows = 512; // the rows of points inside 0 .. 0xFFFFFF

    // The parts of the kMapRows rows are kept in parts; map and parts outlive
    // the RowParts.
    RowParts(Vpolyn& map, Part* parts);

    // The region at (x, z). REQUIRES: x and z in 0 .. 0xFFFFFF.
    int32_t regionAt(int32_t x, int32_t z);
    // The part of every map row (kMapRows), for the ARM painter.
    const Part* parts() const { return m_parts; }

private:
    Part partOf(int32_t row, int32_t column) const;

    Vpolyn& m_map;
    Part* const m_parts;
};
