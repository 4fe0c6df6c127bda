#include "sprites/Vpicture.h"

#include "runtime/Assert.h"
#include "runtime/Fixed.h"
#include "sprites/PixelWord.h"

namespace {
using pixel::eighth;
using pixel::half;
using pixel::quarter;

// s x L/8 + t x (8 - L)/8 per channel, from shifts and masks only; the
// partial terms never carry from one channel into the next.
inline uint32_t blend(uint32_t level, uint32_t s, uint32_t t)
{
    switch (level) {
    case 1:
        return eighth(s) - eighth(t) + pixel::rgbOf(t);
    case 2:
        return quarter(t) + quarter(s) + half(t);
    case 3:
        return quarter(s) + eighth(t) + eighth(s) + half(t);
    case 4:
        return half(t) + half(s);
    case 5:
        return quarter(t) + eighth(t) + eighth(s) + half(s);
    case 6:
        return quarter(t) + quarter(s) + half(s);
    default:
        return pixel::rgbOf(s);
    }
}

// (a x b) >> 15 in 64 bits.
inline int64_t mulFixed(int64_t a, int64_t b) { return (a * b) >> 15; }

// Source distance of one target pixel for a scale, fixed point.
inline int32_t sourceStep(int32_t scale) { return scale == fx::kOne ? fx::kOne : int32_t((int64_t(1) << 30) / scale); }

// How many steps from start stay below limit (both fixed point, start >= 0).
inline int64_t stepsBelow(int64_t start, int64_t step, int64_t limit)
{
    return start >= limit ? 0 : (limit - 1 - start) / step + 1;
}

// How many steps bring a negative start to 0 or above.
inline int64_t stepsToZero(int64_t start, int64_t step) { return start >= 0 ? 0 : (-start + step - 1) / step; }
} // namespace

Vpicture::Vpicture() = default;
Vpicture::~Vpicture() = default;

int32_t Vpicture::draw(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
    int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t opacity)
{
    if (scale == 0)
        return 1;
    const int32_t width = m_width;
    const int32_t rows = m_height;
    if (scale < 0 || width <= 0 || rows <= 0 || m_pixels.length() < width * rows || left >= right || top >= bottom)
        return 0;
    const int64_t step = sourceStep(scale);
    int64_t sx0 = mulFixed(int64_t(left) * fx::kOne - absX, step);
    int64_t sy = mulFixed(int64_t(top) * fx::kOne - absY, step);

    // Clip to the samples that lie inside the picture: rounding at the edges
    // of the scaled area must not read outside it.
    int64_t skipX = stepsToZero(sx0, step);
    left += int32_t(skipX < right - left ? skipX : right - left);
    sx0 += skipX * step;
    int64_t skipY = stepsToZero(sy, step);
    top += int32_t(skipY < bottom - top ? skipY : bottom - top);
    sy += skipY * step;
    int64_t columns = stepsBelow(sx0, step, int64_t(width) * fx::kOne);
    if (columns < right - left)
        right = left + int32_t(columns);
    int64_t lines = stepsBelow(sy, step, int64_t(rows) * fx::kOne);
    if (lines < bottom - top)
        bottom = top + int32_t(lines);
    if (left >= right || top >= bottom)
        return 0;
    VERIFY(left >= 0 && top >= 0 && right <= stride && int64_t(bottom) * stride <= int64_t(pixels.length()));

    // One fixed-point add per pixel; transparent runs are skipped in one go
    // through their countdown values, scaled to the target.
    const uint32_t* source = reinterpret_cast<const uint32_t*>(m_pixels.data());
    const uint32_t depthBits = pixel::depthBits(depth);
    const bool faded = opacity != fx::kOne;
    int32_t hidden = 0;
    for (int32_t y = top; y < bottom; ++y, sy += step) {
        const uint32_t* row = source + (sy >> 15) * width;
        uint32_t* out = reinterpret_cast<uint32_t*>(pixels.data()) + int64_t(y) * stride;
        int64_t s = sx0;
        for (int32_t x = left; x < right; ++x) {
            uint32_t v = row[s >> 15];
            s += step;
            int32_t level = int32_t(pixel::levelOf(v));
            if (level == 0) {
                int64_t k = (int64_t(v) * scale) >> 15;
                if (k >= right - x)
                    break;
                x += int32_t(k);
                s += k * step;
                continue;
            }
            uint32_t t = out[x];
            if (depth > int32_t(pixel::depthOf(t))) {
                ++hidden;
                continue;
            }
            if (faded) {
                level = int32_t((int64_t(level) * opacity) >> 15);
                if (level <= 0)
                    continue;
                if (level > int32_t(pixel::kOpaqueLevel))
                    level = pixel::kOpaqueLevel;
            }
            out[x] = blend(uint32_t(level), v, t) | depthBits;
        }
    }
    return hidden;
}

void Vpicture::drawShadow(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
    int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t strength)
{
    const int32_t width = m_width;
    const int32_t rows = m_height;
    if (scale <= 0 || width <= 0 || rows <= 0 || m_pixels.length() < width * rows || left >= right || top >= bottom)
        return;
    VERIFY(left >= 0 && top >= 0 && right <= stride && int64_t(bottom) * stride <= int64_t(pixels.length()));
    const int64_t step = sourceStep(scale);
    const int64_t rowStep = 2 * step; // the shadow is half as tall as the picture
    int64_t sy = mulFixed(int64_t(top) * fx::kOne - absY, rowStep);
    int32_t shear = top - (absY >> 15);
    int64_t sxRow = int64_t(left - shear) * fx::kOne - absX;
    const uint32_t* source = reinterpret_cast<const uint32_t*>(m_pixels.data());
    const uint32_t depthBits = pixel::depthBits(depth);
    const bool faded = strength != fx::kOne;
    // Each row further down samples the picture one target pixel further
    // left, so the shadow leans to the right.
    for (int32_t y = top; y < bottom; ++y, sy += rowStep, sxRow -= fx::kOne) {
        int64_t line = sy >> 15;
        if (line < 0)
            continue;
        if (line >= rows)
            break;
        const uint32_t* row = source + line * width;
        uint32_t* out = reinterpret_cast<uint32_t*>(pixels.data()) + int64_t(y) * stride;
        int64_t sx = mulFixed(sxRow, step);
        for (int32_t x = left; x < right; ++x) {
            int64_t i = sx >> 15;
            sx += step;
            if (i < 0)
                continue;
            if (i >= width)
                break;
            uint32_t v = row[i];
            int32_t level = int32_t(pixel::levelOf(v));
            if (level == 0) {
                // The countdown as a 17-bit signed number; a negative one
                // would loop forever and only damaged pictures hold one.
                int32_t k = int32_t(v << 15) >> 15;
                if (k > 0) {
                    x += k;
                    sx += k * step;
                }
                continue;
            }
            uint32_t t = out[x];
            // Only ground up to 3 depth units behind the object darkens.
            if (pixel::depthOf(t) - uint32_t(depth) > 3)
                continue;
            if (faded)
                level = int32_t((int64_t(level) * strength) >> 15);
            uint32_t shade = level <= 2 ? quarter(t) + half(t) : level <= 4 ? half(t) : quarter(t);
            out[x] = shade | depthBits;
        }
    }
}
