#include "course/RayCaster.h"

#include "course/GroundKinds.h"
#include "runtime/Fixed.h"
#include "sprites/PixelWord.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <array>
#include <climits>

namespace {

using ray::kFarthest;
using ray::kNearest;
using ray::kRowSlope;

using ray::Texture;

// Grey, for regions without a picture.
constexpr auto kGreyTexels = [] {
    std::array<int32_t, 64 * 64> grey {};
    grey.fill(0x808080);
    return grey;
}();

// The ground picture of a region (any index) of the terrain, held by
// holder.
Texture groundTexture(
    const VpolyTerrain& terrain, Vilib* library, TextureForms& forms, int32_t region, Ref<Vpicture>& holder)
{
    Texture t;
    t.texels = kGreyTexels.data();
    int32_t kind = region >= 0 && region < terrain.m_pictureOf.length() ? terrain.m_pictureOf[region] : 0;
    if (library && kind >= 0 && kind < library->m_count)
        holder = library->loadPicture(kind);
    if (!holder || holder->m_pixels.isNull() || holder->m_width <= 0 || holder->m_height <= 0
        || holder->m_pixels.length() / holder->m_width < holder->m_height)
        return t; // nothing (or too little) decoded: grey
    if (holder->m_width != 64 || holder->m_height != 64) {
        t.texels = forms.tiled(holder->m_pixels, holder->m_width, holder->m_height);
    } else {
        t.texels = holder->m_pixels.data();
        if (kind != kFairwayKind && kind != kGreenKind) {
            t.filterBelow = 32768;
            t.split = forms.split(holder->m_pixels);
        }
    }
    return t;
}

} // namespace

RayCaster::RayCaster(VpolyTerrain& terrain, Vilib* pictures, TextureForms& forms, int32_t waterIndex, int32_t* out,
    int32_t stride, int32_t horizon, int32_t cameraX, int32_t cameraY, int32_t cameraZ, int32_t* hits,
    RayTables& tables)
    : m_grid(terrain.m_grid.data())
    , m_cellMax(terrain.m_cellMax.data())
    , m_cellInfo(terrain.m_cellInfo.data())
    , m_outside(terrain.m_outsideHeight)
    , m_highestHeight(terrain.m_highestHeight)
    , m_out(out)
    , m_stride(stride)
    , m_horizon(horizon)
    , m_cameraX(cameraX)
    , m_cameraY(cameraY)
    , m_cameraZ(cameraZ)
    , m_hits(reinterpret_cast<ray::Hit*>(hits))
    , m_rowParts(terrain, tables.parts)
{
    terrain.invalidateHit();
    for (int32_t r = 0; r <= kRegions; ++r) {
        if (r < kRegions && r >= terrain.m_pictureOf.length())
            continue; // no such colour: never hit
        m_textures[r] = groundTexture(terrain, pictures, forms, r < kRegions ? r : waterIndex, m_holders[r]);
    }
    for (int32_t r = 0; r < kRegions; ++r)
        m_textures[r | VpolyTerrain::kCalmCell] = m_textures[r];
#if defined(FERNHILL_ARM_MARCH)
    ray::makePaintTables(tables.paint, m_textures);
    m_slots = tables.paint.slots;
    for (ray::CellTerms& terms : tables.cellTerms)
        terms.cell = -1;
    m_cellTerms = tables.cellTerms;
#endif
}

RayCaster::~RayCaster() = default;

// The region under (x, z) where the cell table names none: kRegions beyond
// the map (for the ground picture of the outside), else by the row parts.
int32_t RayCaster::regionOf(int32_t x, int32_t z)
{
    if (uint32_t(x) > 0xFFFFFF || uint32_t(z) > 0xFFFFFF)
        return kRegions;
    return m_rowParts.regionAt(x, z) & (kRegions - 1);
}

// The pixel word of a hit the painter leaves, beyond the grid: the point
// one map pixel on may lie inside it.
int32_t RayCaster::pixelWord(const ray::Hit& h)
{
    int32_t texel = ray::texelAt(m_textures[regionOf(h.x, h.z)], h.x, h.z, h.dz);
    int32_t d = (h.g - VpolyTerrain::gridHeight(m_grid, m_outside, h.x + fx::kOne, h.z + fx::kOne)) >> 1;
    return ray::pixelWord(texel, d, h.left);
}

int32_t RayCaster::cast(int32_t c, int32_t top, int32_t bottom, int32_t dx, int32_t dz)
{
    int32_t dy = (m_horizon - bottom) * kRowSlope;
    ray::Start start { m_cameraX + kNearest * dx, m_cameraY + kNearest * dy, m_cameraZ + kNearest * dz, dx, dy, dz,
        bottom - top, m_hits, m_cellMax, m_cellInfo, m_grid, m_outside, m_highestHeight, m_cellTerms };
    ray::Hit* end = ray::march(start);
    *end = ray::Hit { 0, 0, 0, 0, 0, -1, 0 }; // the end, for the painter
    // The hits from the nearest on, each written to the rows it covers; the
    // painter leaves some to the caster.
    ray::Paint p { m_hits, end, m_out + bottom * m_stride + c, bottom - top, m_stride * 4, m_cellInfo, m_slots,
        m_textures, m_cellMax, m_grid, &m_rowParts, m_rowParts.parts(), m_cellTerms };
    for (;;) {
        ray::paint(p);
        if (p.hit == p.end)
            break;
        int32_t word = pixelWord(*p.hit);
        for (int32_t n = p.rows - p.hit->rowsLeft; n > 0; --n) {
            p.out -= m_stride;
            *p.out = word;
        }
        p.rows = p.hit->rowsLeft;
        ++p.hit;
    }
    return top + p.rows;
}
