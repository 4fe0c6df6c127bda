#include "course/RayPaint.h"

#include "course/RayArm.h" // the ARM routine's constants, held to these names

#include "runtime/Assert.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

namespace ray {

#if defined(FERNHILL_ARM_MARCH)
extern "C" void fernhillPaintHits(Paint* p);
// The routine's paths: plain texels, plain in a calm cell, filtered,
// filtered in a calm cell, a cell more than one region shares.
extern "C" const void* const fernhillPaintPaths[5];
void paint(Paint& p) { fernhillPaintHits(&p); }
// The region of a point the routine's row parts do not tell.
extern "C" int32_t fernhillRowPartsRegion(RowParts* parts, int32_t x, int32_t z) { return parts->regionAt(x, z); }
#else
void paint(Paint& p) { paintPortable(p); }
#endif

void makePaintTables(PaintTables& tables, const Texture* textures)
{
    // depths[i] = (i - 16) / 32 from 16 on: runs of 32 equal bytes.
    constexpr int32_t kFirst = kDepthBytes - kFarthest;
    std::memset(tables.depths, 0, kFirst);
    for (int32_t i = kFirst; i < kDepthBytes; i += 32)
        std::memset(tables.depths + i, (i - kFirst) >> 5, size_t(std::min(32, kDepthBytes - i)));
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t info = 0; info < 256; ++info) {
            PaintSlot& slot = tables.slots[side * 256 + info];
            int32_t path = 4;
            if (!(info & VpolyTerrain::kMixedCell)) {
                const Texture& t = textures[info & (VpolyTerrain::kCalmCell | VpolyTerrain::kRegionBits)];
                VERIFY(t.filterBelow == kFilterBelow || t.filterBelow == INT32_MIN);
                bool filtered = side == 0 && t.filterBelow == kFilterBelow;
                slot.form = filtered ? static_cast<const void*>(t.split) : t.texels;
                path = (filtered ? 2 : 0) + ((info & VpolyTerrain::kCalmCell) ? 1 : 0);
            }
#if defined(FERNHILL_ARM_MARCH)
            slot.path = fernhillPaintPaths[path];
#else
            (void)path;
#endif
        }
    }
}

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
        const Texture& t = p.textures[(info & VpolyTerrain::kMixedCell) ? p.rowParts->regionAt(h.x, h.z)
                                                                         : info & VpolyTerrain::kRegionBits];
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
