#include "course/Vterrain.h"

#include "runtime/Assert.h"
#include "runtime/Fixed.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <algorithm>

using fx::fmul;

namespace {

constexpr int32_t kFarthest = 0x1FF0; // 8176 base steps of 1/16 map pixel
constexpr int32_t kNearest = 128; // rays start 8 map pixels out
constexpr int32_t kMaxMultiplier = 32;

// Per channel a + (b - a) * f / 32768 (f in 0..32767); the result is opaque.
inline int32_t blend(int32_t a, int32_t b, int32_t f)
{
    int32_t ar = (a >> 16) & 0xFF, ag = (a >> 8) & 0xFF, ab = a & 0xFF;
    int32_t br = (b >> 16) & 0xFF, bg = (b >> 8) & 0xFF, bb = b & 0xFF;
    int32_t r = ar + (((br - ar) * f) >> 15);
    int32_t g = ag + (((bg - ag) * f) >> 15);
    int32_t bl = ab + (((bb - ab) * f) >> 15);
    return int32_t(0xFF000000u | uint32_t(r << 16) | uint32_t(g << 8) | uint32_t(bl));
}

// The ground picture of a region: its kind and decoded 64 x 64 texels.
// Copied into the ray loop's locals, so that pixel stores cannot force them
// to be read again.
struct GroundTexture {
    int32_t kind = 0;
    const int32_t* texels = nullptr; // null: drawn grey
    int32_t width = 0;
    int32_t height = 0;
    Ref<Vpicture> picture; // keeps the texels alive

    static GroundTexture of(int32_t region, const VpolyTerrain& terrain, Vilib* library)
    {
        GroundTexture g;
        g.kind = (region >= 0 && region < terrain.m_pictureOf.length()) ? terrain.m_pictureOf[region] : 0;
        if (library && g.kind >= 0 && g.kind < library->m_count)
            g.picture = library->loadPicture(g.kind);
        if (g.picture && !g.picture->m_pixels.isNull() && g.picture->m_width > 0 && g.picture->m_height > 0) {
            g.texels = g.picture->m_pixels.data();
            g.width = g.picture->m_width;
            g.height = g.picture->m_height;
        }
        return g;
    }
};

// The texel under (x, z); pictures repeat every 32 map pixels. Rough ground
// is filtered bilinearly while the per-step z advance is below 1.0; fairway
// and green keep their crisp stripes.
inline int32_t groundTexel(
    const int32_t* texels, int32_t width, int32_t height, int32_t kind, int32_t x, int32_t z, int32_t dz)
{
    if (!texels)
        return 0x808080;
    int32_t column = (x >> 14) & 63;
    int32_t row = (z >> 14) & 63;
    if (width != 64 || height != 64)
        return texels[(row % height) * width + column % width];
    int32_t t = texels[row * 64 + column];
    if (dz >= 32768 || kind == 2 || kind == 4)
        return t;
    int32_t right = (column + 1) & 63;
    int32_t below = ((row + 1) & 63) * 64;
    int32_t fx = (x & 0x3FFF) * 2;
    int32_t fz = (z & 0x3FFF) * 2;
    int32_t upper = blend(t, texels[row * 64 + right], fx);
    int32_t lower = blend(texels[below + column], texels[below + right], fx);
    return blend(upper, lower, fz);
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
            m_sky[row] = blend(topColor, bottomColor, row * step);
    }
    m_topRow = allocShort(m_width);
}

void Vterrain::projectSprite(Ref<Vsprite> sprite)
{
    int32_t dx = sprite->m_worldX - m_worldX;
    int32_t dzr = m_worldZ - sprite->m_worldZ;
    int32_t depth = fmul(dzr, m_cos) + fmul(dx, m_sin);
    int32_t lateral = fmul(dx, m_cos) - fmul(dzr, m_sin);
    // Visible from just beyond 8.0 map pixels to the far end of the rays.
    if (depth < 262145 || depth > 268435455) {
        sprite->setBounds(0, 0, 0, 0);
        return;
    }
    int64_t q = (int64_t(1) << 39) / depth;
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
            int32_t childKey = int32_t(uint32_t(child->m_worldZ) + uint32_t(child->m_worldY) + uint32_t(child->m_worldX)
                + uint32_t(child->m_pictureIndex));
            if (childKey == child->m_changeKey)
                continue;
            child->m_changeKey = childKey;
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
        child->m_changeKey = int32_t(uint32_t(child->m_worldZ) + uint32_t(child->m_worldY) + uint32_t(child->m_worldX)
            + uint32_t(child->m_pictureIndex));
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
    if (!m_terrain || m_terrain->m_grid.length() < VpolyTerrain::kGridBytes || m_sky.length() < bottom
        || m_topRow.length() < right) {
        // Without a terrain (or before the sky exists) there is nothing to
        // march: the view shows sky only.
        drawSkyOnly(pixels, stride, left, top, right, bottom);
        return;
    }
    VpolyTerrain& terrain = *m_terrain;
    terrain.invalidateHit();
    const bool ownBuffer = pixels.data() == m_pixels.data();
    int32_t* out = pixels.data();
    const int32_t* sky = m_sky.data();
    const int32_t cosine = m_cos, sine = m_sin;
    const int32_t cameraX = m_worldX, cameraY = m_worldY, cameraZ = m_worldZ;
    const int32_t horizon = m_horizon, water = m_waterIndex;
    const uint8_t* const grid = terrain.m_grid.data();
    const int32_t outside = terrain.m_outsideHeight;
    Vilib* const library = m_groundPictures.get();
    // The ground picture of the last region hit, fetched only when the
    // region changes.
    GroundTexture ground;
    int32_t groundRegion = -1;
    const int32_t* texels = nullptr;
    int32_t textureWidth = 0, textureHeight = 0, kind = 0;

    // One ray per column. A base step is 1/16 map pixel forward, fanned out
    // by the column's offset; the vertical step aims at the clip's bottom
    // row. The step doubles while the ray stays above the ground and halves
    // when it overshoots by more than a screen row, and each hit fills every
    // row it covers at once. No calls through virtual slots in here: heights,
    // regions (span cache first) and shading are inline.
    for (int32_t c = left; c < right; ++c) {
        int32_t old = std::max<int32_t>(m_topRow[c], top);
        if (old - 2 >= bottom)
            continue;
        int32_t o = (c - stride / 2) * 4;
        int32_t dx = ((o * cosine) >> 15) + (sine >> 4);
        int32_t dz = ((o * sine) >> 15) - (cosine >> 4);
        int32_t dy = (horizon - bottom) * 4;
        int32_t x = cameraX + kNearest * dx;
        int32_t y = cameraY + kNearest * dy;
        int32_t z = cameraZ + kNearest * dz;
        int32_t distance = kNearest;
        int32_t multiplier = 1;
        int32_t rowHeight = 512;
        int32_t rowIncrement = 4;
        bool previousAbove = true;
        // The row last drawn (none yet: the clip bottom) and its offset.
        int32_t row = bottom;
        int32_t at = bottom * stride + c;

        while (distance < kFarthest) {
            x += dx;
            y += dy;
            z += dz;
            int32_t g = VpolyTerrain::gridHeight(grid, outside, x, z);
            if (g - y <= 0) {
                if (previousAbove && multiplier < kMaxMultiplier) {
                    rowHeight += rowIncrement;
                    dx *= 2;
                    dy *= 2;
                    dz *= 2;
                    rowIncrement *= 2;
                    multiplier *= 2;
                } else {
                    previousAbove = true;
                    rowHeight += rowIncrement;
                }
            } else if (multiplier > 1 && g - y > rowHeight) {
                previousAbove = false;
                x -= dx;
                y -= dy;
                z -= dz;
                distance -= multiplier;
                dx >>= 1;
                dy >>= 1;
                dz >>= 1;
                rowIncrement >>= 1;
                multiplier >>= 1;
            } else {
                previousAbove = false;
                int32_t region;
                const Vpolyn::Hit& hit = terrain.m_hit;
                if (uint32_t(x) > 0xFFFFFF || uint32_t(z) > 0xFFFFFF)
                    region = water;
                else if (hit.row == (z >> 15) && hit.left <= (x >> 11) && (x >> 11) < hit.right)
                    region = hit.region; // the span cache answers without a call
                else
                    region = terrain.regionAt(x, z);
                if (region != groundRegion) {
                    groundRegion = region;
                    ground = GroundTexture::of(region, terrain, library);
                    texels = ground.texels;
                    textureWidth = ground.width;
                    textureHeight = ground.height;
                    kind = ground.kind;
                }
                int32_t texel = groundTexel(texels, textureWidth, textureHeight, kind, x, z, dz);
                int32_t d = (g - VpolyTerrain::gridHeight(grid, outside, x + fx::kOne, z + fx::kOne)) >> 1;
                if (d != 0)
                    texel = VpolyTerrain::shadeColor(texel, d);
                int32_t word = int32_t((uint32_t(texel) & 0xFFFFFFu) | ((uint32_t(distance) << 19) & 0xFF000000u));
                while (y < g) {
                    // The next row up would leave the clip: the column is done.
                    if (row == top) {
                        distance = kFarthest;
                        break;
                    }
                    --row;
                    at -= stride;
                    out[at] = word;
                    y += rowHeight;
                    dy += rowIncrement;
                }
                rowHeight += rowIncrement;
            }
            distance += multiplier;
        }

        int32_t highest = std::max(row, top);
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
            h = (b - t) / 2;
            l += h;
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
            picture->drawShadow(pixels, stride, frameHeight, sl, st, sr, sb, child->m_absX - h * fx::kOne,
                (b - h) * fx::kOne, child->m_absScale, (child->m_depth >> 15) + 1, 0x80);
    }
}
