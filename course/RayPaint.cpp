#include "course/RayPaint.h"

#include "course/RayArm.h" // the ARM routine's constants, held to these names

#include <cstddef>

namespace ray {

#if defined(FERNHILL_ARM_MARCH)
extern "C" void fernhillPaintHits(Paint* p);
void paint(Paint& p) { fernhillPaintHits(&p); }
#else
void paint(Paint& p) { paintPortable(p); }
#endif

void paintPortable(Paint& p)
{
    // The column's values in locals: the pixel stores may not alias them.
    const int32_t stride = p.strideBytes / 4;
    const Hit* hit = p.hit;
    int32_t* out = p.out;
    int32_t rows = p.rows;
    const uint8_t* const cellInfo = p.cellInfo;
    for (; hit < p.end && hit->cell >= 0; ++hit) {
        const Hit& h = *hit;
        uint32_t info = cellInfo[h.cell];
        const Texture& t = (info & VpolyTerrain::kMixedCell) ? *p.mixedTexture(p.mixedLookup, h.x, h.z)
                                                             : p.textures[info & VpolyTerrain::kRegionBits];
        int32_t texel = texelAt(t, h.x, h.z, h.dz);
        // A calm cell has no slope shade.
        int32_t d = 0;
        if (!(info & VpolyTerrain::kCalmCell))
            d = (h.g - heightOneOn(cellInfo, p.cellMax, p.grid, h.cell, h.x, h.z)) >> 1;
        int32_t word = pixelWord(texel, d, h.left);
        for (int32_t n = rows - h.rowsLeft; n > 0; --n) {
            out -= stride;
            *out = word;
        }
        rows = h.rowsLeft;
    }
    p.hit = hit;
    p.out = out;
    p.rows = rows;
}

} // namespace ray
