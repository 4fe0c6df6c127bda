#include "course/Vterrain.h"

#include "course/RayCaster.h"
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
constexpr int32_t kNearest = 128; // rays start 8 map pixels out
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
    // In 64 bits, held to the 32-bit range: near the camera a point far to the
    // side, above or below lies past any screen, and a large scale saturates.
    int64_t q = (int64_t(kFocalLength) << 30) / depth;
    int32_t x = fx::clamp32(((int64_t(lateral) * q) >> 15) + int64_t(m_width) * 16384);
    int32_t y = fx::clamp32((int64_t(m_horizon) << 15) - (((int64_t(sprite->m_worldY) - m_worldY) * q) >> 15));
    int32_t scale = fx::clamp32((int64_t(sprite->m_scale) * q) >> 15);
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
        || m_terrain->m_cellInfo.length() < VpolyTerrain::kGridBytes || m_sky.length() < bottom
        || m_topRow.length() < right) {
        // Without a terrain (or before the sky exists) there is nothing to
        // march: the view shows sky only.
        drawSkyOnly(pixels, stride, left, top, right, bottom);
        return;
    }
    const bool ownBuffer = pixels.data() == m_pixels.data();
    int32_t* const out = pixels.data();
    const int32_t* const sky = m_sky.data();
    const int32_t cosine = m_cos, sine = m_sin;
    // Every hit fills at least one row, and the last may fill none.
    if (m_rayHits.length() < RayCaster::hitCapacity(bottom - top))
        m_rayHits = allocInt(RayCaster::hitCapacity(bottom - top));
    if (!m_rayTables)
        m_rayTables = std::make_unique<RayTables>();
    RayCaster caster(*m_terrain, m_groundPictures.get(), m_textureForms, m_waterIndex, out, stride, m_horizon,
        m_worldX, m_worldY, m_worldZ, m_rayHits.data(), *m_rayTables);
    for (int32_t c = left; c < right; ++c) {
        int32_t old = std::max<int32_t>(m_topRow[c], top);
        if (old - 2 >= bottom)
            continue;
        int32_t o = (c - stride / 2) * kRowSlope;
        int32_t dx = ((o * cosine) >> 15) + (sine >> 4);
        int32_t dz = ((o * sine) >> 15) - (cosine >> 4);
        int32_t highest = std::max(caster.cast(c, top, bottom, dx, dz), top);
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
