#include "course/Vterrain.h"

#include "course/GroundKinds.h"
#include "runtime/Assert.h"
#include "runtime/Fixed.h"
#include "sprites/PixelWord.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <algorithm>
#include <climits>

using fx::fmul;

namespace {

// A base step of a ray is 1/16 map pixel forward.
constexpr int32_t kBaseStep = fx::kOne / 16;
constexpr int32_t kFarthest = 0x1FF0; // 8176 base steps, 511 map pixels
constexpr int32_t kNearest = 128; // rays start 8 map pixels out
constexpr int32_t kMaxMultiplier = 32;
// The view's focal length in screen pixels, for the rays and the projection
// of the sprites alike: a ray one screen row (or column) further from the
// middle moves by kRowSlope more height (or sideways) units per base step.
constexpr int32_t kFocalLength = 512;
constexpr int32_t kRowSlope = kBaseStep / kFocalLength;
// Sprites show from just beyond where the rays start, 8.0 map pixels ahead,
// to just under 8192.0 map pixels, far beyond the map's 724-pixel diagonal.
constexpr int32_t kNearestVisible = kNearest * kBaseStep + 1;
constexpr int32_t kFarthestVisible = 8192 * fx::kOne - 1;
static_assert(kNearestVisible == 262145 && kFarthestVisible == 268435455 && kRowSlope == 4);
// Regions of a region map: one per colour index.
constexpr int32_t kRegions = 64;
// Points with x or z (unsigned) below this lie in the interpolated grid cells.
constexpr uint32_t kGridEnd = uint32_t(VpolyTerrain::kGridSize - 1) << 16;

// The ground picture of a region, as the ray caster uses it.
struct GroundTexture {
    enum Mode : int32_t {
        kGrey, // no picture: the region is drawn grey
        kCrisp, // 64 x 64, never filtered (fairway and green keep their stripes)
        kFiltered, // 64 x 64, filtered while the z advance per step is below 1.0
        kOtherSize, // tiled at its own size, never filtered
    };
    const int32_t* texels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mode = kGrey;
    // kFiltered: the texels split (SplitColor) for blending.
    const uint32_t* redBlue = nullptr;
    const uint8_t* green = nullptr;
};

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
inline int32_t groundTexel(const GroundTexture& t, int32_t x, int32_t z, int32_t dz)
{
    int32_t column = (x >> 14) & 63;
    int32_t row = (z >> 14) & 63;
    const int32_t* texels = t.texels;
    if (t.mode == GroundTexture::kFiltered && dz < 32768) {
        // Blends of the texel with the one to the right by the x fraction,
        // of the pair one row down alike, then of the two by the z fraction;
        // each channel a + ((b - a) * fraction >> 15), fractions
        // (x & 0x3FFF) * 2 and (z & 0x3FFF) * 2.
        int32_t right = (column + 1) & 63;
        int32_t below = ((row + 1) & 63) * 64;
        uint32_t fx = uint32_t(x) & 0x3FFF;
        uint32_t fz = uint32_t(z) & 0x3FFF;
        const uint32_t* rb = t.redBlue;
        const uint8_t* g = t.green;
        int32_t above = row * 64;
        SplitColor upper = mix({ rb[above + column], g[above + column] }, { rb[above + right], g[above + right] }, fx);
        SplitColor lower = mix({ rb[below + column], g[below + column] }, { rb[below + right], g[below + right] }, fx);
        return mix(upper, lower, fz).color();
    }
    if (t.mode <= GroundTexture::kFiltered)
        return t.mode == GroundTexture::kGrey ? 0x808080 : texels[row * 64 + column];
    return texels[(row % t.height) * t.width + column % t.width];
}

// The ground picture of a region (any index) of the terrain, held by
// holder; filtered pictures with their split form.
GroundTexture groundTexture(
    const VpolyTerrain& terrain, Vilib* library, SplitTextures& splits, int32_t region, Ref<Vpicture>& holder)
{
    GroundTexture t;
    int32_t kind = region >= 0 && region < terrain.m_pictureOf.length() ? terrain.m_pictureOf[region] : 0;
    if (library && kind >= 0 && kind < library->m_count)
        holder = library->loadPicture(kind);
    if (!holder || holder->m_pixels.isNull() || holder->m_width <= 0 || holder->m_height <= 0
        || holder->m_pixels.length() / holder->m_width < holder->m_height)
        return t; // nothing (or too little) decoded: grey
    t.texels = holder->m_pixels.data();
    t.width = holder->m_width;
    t.height = holder->m_height;
    if (t.width != 64 || t.height != 64) {
        t.mode = GroundTexture::kOtherSize;
    } else if (kind == kFairwayKind || kind == kGreenKind) {
        t.mode = GroundTexture::kCrisp;
    } else {
        t.mode = GroundTexture::kFiltered;
        SplitTextures::Split split = splits.of(holder->m_pixels);
        t.redBlue = split.redBlue;
        t.green = split.green;
    }
    return t;
}

// What a ray needs at the ground, for one landscape drawing: exact heights
// where the cell table cannot answer, the region under a point (a span per
// map row remembered, so that neighbouring columns crossing the same rows
// rarely walk the row's crossings), the ground picture of each region
// (fetched once per drawing) and the finished pixel word.
class GroundLookup {
public:
    // textures: the ground picture of every region 0..63, then the water's.
    GroundLookup(VpolyTerrain& terrain, const GroundTexture* textures)
        : outside(terrain.m_outsideHeight)
        , m_terrain(terrain)
        , m_grid(terrain.m_grid.data())
        , m_calm(terrain.m_cellCalm.data())
        , m_textures(textures)
    {
        for (Span& span : m_spans)
            span = Span { 1, 0, nullptr };
    }

    // The height of a point in grid cell `cell` whose highest corner is
    // `highest` (height units).
    int32_t heightInCell(int32_t cell, int32_t highest, int32_t x, int32_t z) const
    {
        return m_calm[cell] ? highest : VpolyTerrain::cellHeight(m_grid + cell, x, z);
    }

    // The landscape pixel of a ground hit at (x, z), height g, in grid cell
    // `cell` (-1 outside the grid), with the ray's z advance and distance.
    int32_t pixelWord(int32_t x, int32_t z, int32_t g, int32_t cell, int32_t dz, int32_t distance)
    {
        int32_t texel = groundTexel(textureAt(x, z), x, z, dz);
        if (cell < 0 || !m_calm[cell]) {
            int32_t d = (g - VpolyTerrain::gridHeight(m_grid, outside, x + fx::kOne, z + fx::kOne)) >> 1;
            if (d != 0)
                texel = VpolyTerrain::shadeColor(texel, d);
        }
        // The depth byte: the distance in base steps / 32, 0..255.
        return int32_t(pixel::rgbOf(uint32_t(texel)) | ((uint32_t(distance) << 19) & pixel::kTopByte));
    }

    const int32_t outside;

private:
    struct Span {
        int32_t left; // 1/16 map pixel, inclusive
        int32_t right; // exclusive
        const GroundTexture* texture;
    };

    // The ground picture under (x, z): a remembered span of the map row
    // when it covers the point, else the region map's answer (whose span is
    // remembered when it is certain for the whole row).
    const GroundTexture& textureAt(int32_t x, int32_t z)
    {
        if (uint32_t(x) > 0xFFFFFF || uint32_t(z) > 0xFFFFFF)
            return m_textures[kRegions];
        Span& span = m_spans[z >> 15];
        int32_t xs = x >> 11;
        if (span.left <= xs && xs < span.right)
            return *span.texture;
        const GroundTexture& t = m_textures[m_terrain.regionAt(x, z) & (kRegions - 1)];
        const Vpolyn::Hit& hit = m_terrain.m_hit;
        if (hit.row == (z >> 15) && hit.left <= xs && xs < hit.right)
            span = Span { hit.left, hit.right, &t };
        return t;
    }

    static constexpr int32_t kRows = 512; // map rows inside 0..0xFFFFFF

    VpolyTerrain& m_terrain;
    const uint8_t* const m_grid;
    const uint8_t* const m_calm;
    const GroundTexture* const m_textures;
    Span m_spans[kRows];
};

// A ground hit of a ray, kept until the column's march is over: where it
// hit, the ground height there, and how many rows it fills.
struct RayHit {
    int32_t x;
    int32_t z;
    int32_t g;
    int32_t cell; // grid cell, -1 outside the grid
    int32_t dz; // the ray's z advance at the hit
    int32_t distance; // base steps from the camera
    int32_t rows;
};

// The ray of one screen column. A base step is 1/16 map pixel forward,
// fanned out by the column's offset; the vertical step aims at the clip's
// bottom row. The step doubles while the ray stays above the ground and
// halves when it overshoots by more than a screen row, and each hit fills
// every row it covers at once. The row increment is always kRowSlope times
// the step multiplier. A step well above the ground reads one byte, the cell's
// highest corner; no calls through virtual slots in here.
//
// The march only records its hits; the pixels are made and written
// afterwards, so that the march keeps its few values in registers.
struct ColumnCaster {
    int32_t* const out;
    const int32_t stride;
    const int32_t horizon;
    const uint8_t* const cellMax;
    const int32_t highestHeight;
    GroundLookup& ground;
    RayHit* const hits; // room for one hit per clip row, plus one

    // The ground height at (x, z) when it is above y, else any height not
    // above y; cell is the grid cell (-1 outside the grid).
    int32_t heightAbove(int32_t x, int32_t y, int32_t z, int32_t& cell) const
    {
        if (uint32_t(x) < kGridEnd && uint32_t(z) < kGridEnd) {
            cell = int32_t(((uint32_t(z) >> 16) << 8) + (uint32_t(x) >> 16));
            int32_t highest = int32_t(cellMax[cell]) << 12;
            return highest <= y ? highest : ground.heightInCell(cell, highest, x, z);
        }
        cell = -1;
        return ground.outside;
    }

    // Draws column c: the ray from the camera along (dx, dz), its landscape
    // pixels from the clip bottom up. Returns the highest row drawn (bottom
    // when none).
    int32_t cast(int32_t c, int32_t top, int32_t bottom, int32_t cameraX, int32_t cameraY, int32_t cameraZ,
        int32_t dx, int32_t dz) const
    {
        RayHit* end = march(top, bottom, cameraX, cameraY, cameraZ, dx, dz);
        int32_t at = bottom * stride + c;
        int32_t row = bottom;
        for (const RayHit* h = hits; h < end; ++h) {
            int32_t word = ground.pixelWord(h->x, h->z, h->g, h->cell, h->dz, h->distance);
            row -= h->rows;
            for (int32_t n = h->rows; n > 0; --n) {
                at -= stride;
                out[at] = word;
            }
        }
        return row;
    }

    // The march of one ray; returns the end of its hits. Its states are
    // places in the code: whether the last step was above the ground decides
    // only whether a step above doubles, so the steps after a step below the
    // ground (first), the doubling ones (doubling) and the full-length ones
    // (full, where doubling has ended) each have their own place. The step
    // itself is written out in each: as a shared lambda it cost a tenth more
    // on the host, where the ray's values no longer stayed in registers.
    RayHit* march(int32_t top, int32_t bottom, int32_t cameraX, int32_t cameraY, int32_t cameraZ, int32_t dx,
        int32_t dz) const
    {
        int32_t dy = (horizon - bottom) * kRowSlope;
        int32_t x = cameraX + kNearest * dx;
        int32_t y = cameraY + kNearest * dy;
        int32_t z = cameraZ + kNearest * dz;
        int32_t left = kFarthest - kNearest; // base steps to the ray's far end
        int32_t multiplier = 1;
        int32_t rowHeight = kNearest * kRowSlope; // a screen row's height at the ray's distance
        int32_t rowsLeft = bottom - top; // rows above the last one drawn
        RayHit* hit = hits;
        int32_t g, cell;

        // The step before the first counts as above the ground.
        goto doubling;

    first:
        // The step after one below the ground: above, it does not double.
        if (multiplier == kMaxMultiplier)
            goto full;
        x += dx;
        y += dy;
        z += dz;
        g = heightAbove(x, y, z, cell);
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
            g = heightAbove(x, y, z, cell);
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
        int32_t ceilingY = highestHeight;
        for (;;) {
            x += dx;
            y += dy;
            z += dz;
            g = heightAbove(x, y, z, cell);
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
            // A hit: it fills rows while the ray is below the ground.
            int32_t rowIncrement = multiplier * kRowSlope;
            int32_t rows = 0;
            bool columnFull = false;
            while (y < g) {
                // The next row up would leave the clip: the column is done.
                if (rowsLeft == 0) {
                    columnFull = true;
                    break;
                }
                --rowsLeft;
                ++rows;
                y += rowHeight;
                dy += rowIncrement;
            }
            *hit++ = RayHit { x, z, g, cell, dz, kFarthest - left, rows };
            if (columnFull)
                return hit;
            rowHeight += rowIncrement;
            left -= multiplier;
            if (left <= 0)
                return hit;
        }
        goto first;
    }
};

// A child's change key: its world position and picture number summed, so
// that a move or another picture projects it again.
inline int32_t childKey(const Vsprite& child)
{
    return int32_t(uint32_t(child.m_worldZ) + uint32_t(child.m_worldY) + uint32_t(child.m_worldX)
        + uint32_t(child.m_pictureIndex));
}

} // namespace

Vterrain::Vterrain(int32_t width, int32_t height)
{
    setSize(width, height);
    m_cos = fx::kOne;
    m_sin = 0;
}

Vterrain::~Vterrain() = default;

int32_t Vterrain::groundHeight(int32_t x, int32_t z) { return m_terrain ? m_terrain->heightAt(x, z) : 0; }

void Vterrain::setHeading(int32_t angle)
{
    angle &= 0x7FFF;
    if (angle == m_heading)
        return;
    m_heading = angle;
    m_cos = fx::fcos(angle);
    m_sin = fx::fsin(angle);
}

int32_t Vterrain::getHeading() { return m_heading; }

void Vterrain::faceToward(int32_t x, int32_t z)
{
    m_heading = atan2(x - m_worldX, m_worldZ - z) & 0x7FFF;
    m_cos = fx::fcos(m_heading);
    m_sin = fx::fsin(m_heading);
}

void Vterrain::moveForward(int32_t d) { setWorld(m_worldX + fmul(d, m_sin), m_worldY, m_worldZ - fmul(d, m_cos)); }

void Vterrain::placeOnGround(int32_t x, int32_t heightOffset, int32_t z)
{
    setWorld(x, groundHeight(x, z) + heightOffset, z);
}

void Vterrain::setEyeHeight(int32_t height)
{
    if (m_terrain)
        setWorld(m_worldX, m_terrain->heightAt(m_worldX, m_worldZ) + height, m_worldZ);
}

int32_t Vterrain::keepAboveGround()
{
    int32_t g = groundHeight(m_worldX, m_worldZ);
    if (m_worldY < g + 4 * fx::kOne)
        m_worldY = g + 4 * fx::kOne;
    return g;
}

int32_t Vterrain::rotateX(int32_t x, int32_t z) { return fmul(x, m_cos) - fmul(z, m_sin); }

int32_t Vterrain::rotateZ(int32_t x, int32_t z) { return fmul(z, m_cos) + fmul(x, m_sin); }

void Vterrain::setSkyRows(int32_t row) { m_horizon = row; }

void Vterrain::makeSky(int32_t topColor, int32_t bottomColor)
{
    m_sky = allocInt(m_height);
    int32_t n = std::min(m_horizon + 10, m_height);
    int32_t step = n > 0 ? 32768 / n : 0;
    for (int32_t row = 0; row < m_height; ++row) {
        if (row >= n)
            m_sky[row] = bottomColor;
        else if (topColor == bottomColor)
            m_sky[row] = topColor;
        else
            m_sky[row] = pixel::opaque(pixel::lerp(topColor, bottomColor, row * step));
    }
    m_topRow = allocShort(m_width);
}

void Vterrain::projectSprite(Ref<Vsprite> sprite)
{
    int32_t dx = sprite->m_worldX - m_worldX;
    int32_t dzr = m_worldZ - sprite->m_worldZ;
    int32_t depth = fmul(dzr, m_cos) + fmul(dx, m_sin);
    int32_t lateral = fmul(dx, m_cos) - fmul(dzr, m_sin);
    if (depth < kNearestVisible || depth > kFarthestVisible) {
        sprite->setBounds(0, 0, 0, 0);
        return;
    }
    // The focal length over the depth, fixed point: (512 << 15) / (depth >> 15),
    // that is 2^39 / depth.
    int64_t q = (int64_t(kFocalLength) << 30) / depth;
    int32_t x = int32_t((int64_t(lateral) * q) >> 15) + m_width * 16384;
    int32_t y = (m_horizon << 15) - int32_t((int64_t(sprite->m_worldY - m_worldY) * q) >> 15);
    int32_t scale = int32_t((int64_t(sprite->m_scale) * q) >> 15);
    sprite->computeBounds(x, y, scale);
    sprite->setDepth(depth / 2 - 32768);
}

void Vterrain::renderChangeDetect(int32_t originX, int32_t originY, int32_t parentScale)
{
    uint32_t key = uint32_t(m_horizon) + uint32_t(m_heading) + uint32_t(m_worldZ) + uint32_t(m_worldY)
        + uint32_t(m_worldX) + uint32_t(m_height) + uint32_t(m_width);
    if (int32_t(key) == m_changeKey) {
        for (Vsprite* child = m_firstChild.get(); child; child = child->m_next.get()) {
            int32_t now = childKey(*child);
            if (now == child->m_changeKey)
                continue;
            child->m_changeKey = now;
            child->updateSelf();
            projectSprite(child);
            child->updateSelf();
        }
        return;
    }
    m_changeKey = int32_t(key);
    m_render = 1;
    computeBounds(originX + m_x, originY + m_y, m_scale);
    update(m_left, m_top, m_right, m_bottom);
    for (Vsprite* child = m_firstChild.get(); child; child = child->m_next.get()) {
        child->m_changeKey = childKey(*child);
        projectSprite(child);
    }
}

void Vterrain::draw(
    IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!m_pixels.isNull()) {
        if (m_render) {
            // A landscape drawn in strips is complete once the bottom-right
            // corner has been drawn.
            if (right - m_left == m_width && bottom - m_top == m_height)
                m_render = 0;
            renderLandscape(m_pixels, m_width, left - m_left, top - m_top, right - m_left, bottom - m_top);
        }
        Viewport::draw(pixels, stride, height, left, top, right, bottom);
    } else {
        renderLandscape(pixels, stride, left, top, right, bottom);
    }
    renderSprites(pixels, stride, left, top, right, bottom);
}

void Vterrain::renderIfChanged()
{
    if (m_render && !m_pixels.isNull()) {
        m_render = 0;
        renderLandscape(m_pixels, m_width, 0, 0, m_width, m_height);
    }
}

void Vterrain::drawSkyOnly(IntArray& pixels, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int32_t* out = pixels.data();
    for (int32_t row = top; row < bottom; ++row) {
        int32_t color = row < m_sky.length() ? m_sky[row] : 0;
        std::fill(out + row * stride + left, out + row * stride + right, color);
    }
}

void Vterrain::renderLandscape(
    IntArray& pixels, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (left >= right || top >= bottom)
        return;
    VERIFY(left >= 0 && top >= 0 && right <= stride && int64_t(bottom) * stride <= pixels.length());
    if (!m_terrain || m_terrain->m_grid.length() < VpolyTerrain::kGridBytes
        || m_terrain->m_cellMax.length() < VpolyTerrain::kGridBytes
        || m_terrain->m_cellCalm.length() < VpolyTerrain::kGridBytes || m_sky.length() < bottom
        || m_topRow.length() < right) {
        // Without a terrain (or before the sky exists) there is nothing to
        // march: the view shows sky only.
        drawSkyOnly(pixels, stride, left, top, right, bottom);
        return;
    }
    VpolyTerrain& terrain = *m_terrain;
    terrain.invalidateHit();
    const bool ownBuffer = pixels.data() == m_pixels.data();
    int32_t* const out = pixels.data();
    const int32_t* const sky = m_sky.data();
    const int32_t cosine = m_cos, sine = m_sin;
    const int32_t cameraX = m_worldX, cameraY = m_worldY, cameraZ = m_worldZ;
    const int32_t horizon = m_horizon;
    // The ground picture of every region and of the water beyond the map,
    // fetched from the library once per drawing.
    GroundTexture textures[kRegions + 1];
    Ref<Vpicture> holders[kRegions + 1]; // keep the texels alive
    for (int32_t r = 0; r <= kRegions; ++r) {
        int32_t region = r < kRegions ? r : m_waterIndex;
        if (r < kRegions && r >= terrain.m_pictureOf.length())
            continue; // no such colour: never hit
        textures[r] = groundTexture(terrain, m_groundPictures.get(), m_splitTextures, region, holders[r]);
    }
    GroundLookup ground(terrain, textures);

    // Every hit fills at least one row, and the last may fill none.
    if (m_rayHits.length() < int32_t(sizeof(RayHit) / 4) * (bottom - top + 1))
        m_rayHits = allocInt(int32_t(sizeof(RayHit) / 4) * (bottom - top + 1));
    ColumnCaster caster { out, stride, horizon, terrain.m_cellMax.data(), terrain.m_highestHeight, ground,
        reinterpret_cast<RayHit*>(m_rayHits.data()) };
    for (int32_t c = left; c < right; ++c) {
        int32_t old = std::max<int32_t>(m_topRow[c], top);
        if (old - 2 >= bottom)
            continue;
        int32_t o = (c - stride / 2) * kRowSlope;
        int32_t dx = ((o * cosine) >> 15) + (sine >> 4);
        int32_t dz = ((o * sine) >> 15) - (cosine >> 4);
        int32_t highest = std::max(caster.cast(c, top, bottom, cameraX, cameraY, cameraZ, dx, dz), top);
        if (top == 0)
            m_topRow[c] = int16_t(highest);
        // Sky above the landscape; with an own buffer the rows above the
        // previous landscape line still hold sky.
        int32_t limit = ownBuffer ? old : top;
        for (int32_t r = limit; r < highest; ++r)
            out[r * stride + c] = sky[r];
    }
}

void Vterrain::renderSprites(IntArray& pixels, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int32_t frameHeight = stride > 0 ? pixels.length() / stride : 0;
    for (Vsprite* child = m_firstChild.get(); child; child = child->m_next.get()) {
        Vilib* library = child->m_pictureLib.get();
        if (!library || child->m_pictureIndex < 0)
            continue;
        int32_t l = child->m_left, t = child->m_top, r = child->m_right, b = child->m_bottom;
        int32_t h = 0;
        if (child->m_shadow) {
            // In 64 bits: a huge picture's bounds reach the ends of the range.
            h = int32_t((int64_t(b) - t) / 2);
            l = fx::clamp32(int64_t(l) + h);
        }
        int32_t cl = std::max(l, left), ct = std::max(t, top), cr = std::min(r, right), cb = std::min(b, bottom);
        if (cl < cr && ct < cb) {
            child->m_hiddenCount = library->drawPicture(child->m_pictureIndex, pixels, stride, frameHeight, cl, ct, cr,
                cb, child->m_absX, child->m_absY, child->m_absScale, child->m_depth >> 15, child->m_opacity);
        } else {
            child->m_hiddenCount = 0;
        }
        if (!child->m_shadow)
            continue;
        int32_t sl = std::max(child->m_left, left), st = std::max(b - h, top);
        int32_t sr = std::min(r, right), sb = std::min(b, bottom);
        if (sl >= sr || st >= sb)
            continue;
        Ref<Vpicture> picture = library->loadPicture(child->m_pictureIndex);
        if (picture && !picture->m_pixels.isNull())
            picture->drawShadow(pixels, stride, frameHeight, sl, st, sr, sb,
                fx::clamp32(int64_t(child->m_absX) - int64_t(h) * fx::kOne), fx::clamp32((int64_t(b) - h) * fx::kOne),
                child->m_absScale, (child->m_depth >> 15) + 1, 0x80);
    }
}
