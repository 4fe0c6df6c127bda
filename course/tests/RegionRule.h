#pragma once

#include "course/Vpolyn.h"

#include <cstdint>

// The region at (x, y) by the lookup's rule written out plainly: from the
// row's first crossing on, the colour of the last crossing the point is not
// left of, stopping at the first one it is left of (wholly, or at the
// point's height within the row). No cursor, no cache.
inline int32_t regionByRule(const Vpolyn& map, int32_t x, int32_t y)
{
    if (x < 0 || x >= map.m_widthFixed || y < 0 || y >= map.m_heightFixed)
        return 0;
    int32_t row = y >> 15, xs = x >> 11, region = 0;
    for (int32_t k = map.rowBegin(row); k < map.rowEnd(row); ++k) {
        int32_t c = map.m_edges[k];
        int32_t top = Vpolyn::crossingX(c), dx = Vpolyn::crossingDx(c);
        if (xs < top && xs <= top + dx)
            break; // wholly right of the point
        bool whollyLeft = xs >= top && xs > top + dx;
        if (!whollyLeft && x < (top << 11) + (((y & 0x7FFF) * dx) >> 4))
            break; // the point is left of it at its height
        region = Vpolyn::crossingColor(c);
    }
    return region;
}
