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
constexpr int32_t kSplitRow = TextureForms::kSplitRow;

using Texture = RayCaster::Texture;

// Per channel a + ((b - a) * 2f >> 15) for f in 0..16383, computed as
// (a * (16384 - f) + b * f) >> 14: the same floor, without signs.
inline SplitColor mix(SplitColor a, SplitColor b, uint32_t f)
{
    uint32_t e = 16384 - f;
    uint64_t rb = uint64_t(a.redBlue) * e + uint64_t(b.redBlue) * f;
    uint32_t red = uint32_t(rb >> 14) & 0xFF;
    uint32_t blue = uint32_t(rb >> 36) & 0xFF;
    return { red | (blue << 22), (a.green * e + b.green * f) >> 14 };
}

// The texel under (x, z); pictures repeat every 32 map pixels. Filtered
// ground is blended bilinearly while the per-step z advance is below 1.0.
// The top byte of the result is undefined.
inline int32_t groundTexel(const Texture& t, int32_t x, int32_t z, int32_t dz)
{
    int32_t column = (x >> 14) & 63;
    int32_t row = (z >> 14) & 63;
    if (dz >= t.filterBelow)
        return t.texels[row * 64 + column];
    // Blends of the texel with the one to the right by the x fraction, of
    // the pair one row down alike, then of the two by the z fraction; each
    // channel a + ((b - a) * fraction >> 15), fractions (x & 0x3FFF) * 2 and
    // (z & 0x3FFF) * 2.
    const SplitColor* p = t.split + row * kSplitRow + column;
    uint32_t fx = uint32_t(x) & 0x3FFF;
    SplitColor upper = mix(p[0], p[1], fx);
    SplitColor lower = mix(p[kSplitRow], p[kSplitRow + 1], fx);
    return mix(upper, lower, uint32_t(z) & 0x3FFF).color();
}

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
    for (Span& span : m_spans)
        span = Span { 1, 0, nullptr };
}

RayCaster::~RayCaster() = default;

// The ground picture under (x, z) where the cell table names no region: a
// remembered span of the map row when it covers the point, else the region
// map's answer (whose span is remembered when it is certain for the whole
// row).
const Texture& RayCaster::textureAt(int32_t x, int32_t z)
{
    if (uint32_t(x) > 0xFFFFFF || uint32_t(z) > 0xFFFFFF)
        return m_textures[kRegions];
    Span& span = m_spans[z >> 15];
    int32_t xs = x >> 11;
    if (span.left <= xs && xs < span.right)
        return *span.texture;
    const Texture& t = m_textures[m_terrain.regionAt(x, z) & (kRegions - 1)];
    const Vpolyn::Hit& hit = m_terrain.m_hit;
    if (hit.row == (z >> 15) && hit.left <= xs && xs < hit.right)
        span = Span { hit.left, hit.right, &t };
    return t;
}

// The landscape pixel of a ground hit at (x, z), height g, in grid cell
// `cell` (-1 outside the grid), with the ray's z advance and distance.
inline int32_t RayCaster::pixelWord(int32_t x, int32_t z, int32_t g, int32_t cell, int32_t dz, int32_t distance)
{
    uint32_t info = cell >= 0 ? m_cellInfo[cell] : VpolyTerrain::kMixedCell;
    const Texture& t
        = (info & VpolyTerrain::kMixedCell) ? textureAt(x, z) : m_textures[info & VpolyTerrain::kRegionBits];
    int32_t texel = groundTexel(t, x, z, dz);
    // The shade: the drop over one map pixel toward +x, +z, halved. A calm
    // cell has none; else the point one map pixel on lies in this cell or
    // the next ones to the right and below, whose table says whether it
    // needs interpolating (a non-calm cell is never of the last row or
    // column, so the next ones are grid cells).
    int32_t next = INT32_MIN;
    if (cell < 0) {
        next = VpolyTerrain::gridHeight(m_grid, m_outside, x + fx::kOne, z + fx::kOne);
    } else if (!(info & VpolyTerrain::kCalmCell)) {
        int32_t on = cell + ((x >> 15) & 1) + (((z >> 15) & 1) << 8);
        next = (m_cellInfo[on] & VpolyTerrain::kCalmCell) ? int32_t(m_cellMax[on]) << 12
                          : VpolyTerrain::cellHeight(m_grid + on, x + fx::kOne, z + fx::kOne);
    }
    if (next != INT32_MIN) {
        int32_t d = (g - next) >> 1;
        if (d != 0)
            texel = VpolyTerrain::shadeColor(texel, d);
    }
    // The depth byte: the distance in base steps / 32, 0..255.
    return int32_t(pixel::rgbOf(uint32_t(texel)) | ((uint32_t(distance) << 19) & pixel::kTopByte));
}

int32_t RayCaster::cast(int32_t c, int32_t top, int32_t bottom, int32_t dx, int32_t dz)
{
    int32_t dy = (m_horizon - bottom) * kRowSlope;
    ray::Start start { m_cameraX + kNearest * dx, m_cameraY + kNearest * dy, m_cameraZ + kNearest * dz, dx, dy, dz,
        bottom - top, m_hits, m_cellMax, m_cellInfo, m_grid, m_outside, m_highestHeight };
    const ray::Hit* end = ray::march(start);
    // The hits from the nearest on, each written to the rows it covers.
    const int32_t stride = m_stride;
    int32_t* at = m_out + bottom * stride + c;
    int32_t rowsLeft = bottom - top;
    for (const ray::Hit* h = m_hits; h < end; ++h) {
        int32_t word = pixelWord(h->x, h->z, h->g, h->cell, h->dz, kFarthest - h->left);
        for (int32_t n = rowsLeft - h->rowsLeft; n > 0; --n) {
            at -= stride;
            *at = word;
        }
        rowsLeft = h->rowsLeft;
    }
    return top + rowsLeft;
}
