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
    int32_t stride, int32_t horizon, int32_t cameraX, int32_t cameraY, int32_t cameraZ, int32_t* hits)
    : m_terrain(terrain)
    , m_grid(terrain.m_grid.data())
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
    ray::makePaintTables(m_paintTables, m_textures);
#endif
    for (Part& part : m_parts)
        part.column = -1;
}

RayCaster::~RayCaster() = default;

// The region under (x, z) where the cell table names none (kRegions beyond
// the map, for the ground picture of the outside), from the part of the map
// row it lies in: the region lookup's rule (the
// colour of the last crossing from the row's first on that the point is not
// left of, stopping at the first one it is left of) for every point of the
// part at once. Mostly one crossing of the row passes through the part, and
// which side of it the point lies on decides.
int32_t RayCaster::regionOf(int32_t x, int32_t z)
{
    if (uint32_t(x) > 0xFFFFFF || uint32_t(z) > 0xFFFFFF)
        return kRegions;
    int32_t row = z >> 15;
    int32_t xs = x >> 11;
    Part& part = m_parts[row];
    if (part.column != xs >> 5)
        part = partOf(row, xs >> 5);
    if (part.mode == Part::kOneRegion)
        return part.passed;
    if (part.mode == Part::kLookUp)
        return m_terrain.regionAt(x, z) & (kRegions - 1);
    // The rule's test of the one crossing: wholly right of the point, or
    // right of it at the point's height within the row.
    int32_t top = Vpolyn::crossingX(part.crossing);
    int32_t dx = Vpolyn::crossingDx(part.crossing);
    bool stops = xs < top && xs <= top + dx;
    if (!stops && !(xs >= top && xs > top + dx))
        stops = x < (top << 11) + (((z & 0x7FFF) * dx) >> 4);
    return stops ? part.stopped : part.passed;
}

// The rule's walk over the crossings of map row `row`, for the points of the
// cell-wide part `column` at once: a crossing wholly right of every point of
// it ends the walk for all, one wholly left of every point is passed by all;
// the points of a part with one crossing of neither kind part there, and a
// part with more than one is left to the region map.
RayCaster::Part RayCaster::partOf(int32_t row, int32_t column) const
{
    Part part { column, Part::kOneRegion, 0, 0, 0 };
    if (m_terrain.m_widthFixed != kMapRows << 15 || m_terrain.rowCount() != kMapRows) {
        part.mode = Part::kLookUp; // the cells of another map are not the parts
        return part;
    }
    const int32_t* edges = m_terrain.m_edges.data();
    int32_t first = column << 5; // the part: first .. first + 31, 1/16 map pixel
    int32_t last = first + 31;
    int32_t region = 0;
    for (int32_t k = m_terrain.rowBegin(row), end = m_terrain.rowEnd(row); k < end; ++k) {
        int32_t c = edges[k];
        int32_t top = Vpolyn::crossingX(c);
        int32_t bottom = top + Vpolyn::crossingDx(c);
        if (last < top && last <= bottom)
            break; // wholly right of every point of the part
        if (!(first >= top && first > bottom)) {
            if (part.mode == Part::kOneCrossing) {
                part.mode = Part::kLookUp;
                return part;
            }
            part.mode = Part::kOneCrossing;
            part.crossing = c;
            part.stopped = region;
        }
        region = Vpolyn::crossingColor(c);
    }
    part.passed = region;
    return part;
}

int32_t RayCaster::mixedRegion(void* caster, int32_t x, int32_t z)
{
    return static_cast<RayCaster*>(caster)->regionOf(x, z);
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
        bottom - top, m_hits, m_cellMax, m_cellInfo, m_grid, m_outside, m_highestHeight };
    ray::Hit* end = ray::march(start);
    *end = ray::Hit { 0, 0, 0, 0, 0, -1, 0 }; // the end, for the painter
    // The hits from the nearest on, each written to the rows it covers; the
    // painter leaves some to the caster.
#if defined(FERNHILL_ARM_MARCH)
    const ray::PaintSlot* slots = m_paintTables.slots;
#else
    const ray::PaintSlot* slots = nullptr;
#endif
    ray::Paint p { m_hits, end, m_out + bottom * m_stride + c, bottom - top, m_stride * 4, m_cellInfo, slots,
        m_textures, m_cellMax, m_grid, this, &RayCaster::mixedRegion };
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
