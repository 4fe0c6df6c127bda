/*
 * Casts one ray per column from near to far and paints the column from the clip's bottom row
 * upwards. The step doubles while the ray stays above the ground and is taken back and halved when
 * it lands too deep; a hit paints rows until the ray is over the ground again. Rows left above the
 * landscape get sky. topRow carries a column's highest row from one call to the next, where it
 * decides which sky rows may be left alone.
 */
#include "course/tests/LandscapeModel.h"

#include "course/GroundKinds.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <algorithm>

namespace {

// Per channel a + ((b - a) * f >> 15), with 0xFF in the top byte.
int32_t mix(int32_t a, int32_t b, int32_t f)
{
    int32_t out = int32_t(0xFF000000u);
    for (int shift = 0; shift <= 16; shift += 8) {
        int32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // With f from 0 to 32767 the result stays between ca and cb, so no channel spills into the
        // next: 100 and 200 at 16384 give 150.
        out |= (ca + (((cb - ca) * f) >> 15)) << shift;
    }
    return out;
}

} // namespace

void LandscapeModel::render(
    IntArray& out, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom, bool own)
{
    VpolyTerrain& t = *view.m_terrain;
    for (int32_t c = left; c < right; ++c) {
        int32_t old = std::max<int32_t>(topRow[c], top);
        if (old - 2 >= bottom)
            continue;
        int32_t o = (c - stride / 2) * 4;
        int32_t dx = ((o * view.m_cos) >> 15) + (view.m_sin >> 4);
        int32_t dz = ((o * view.m_sin) >> 15) - (view.m_cos >> 4);
        int32_t dy = (view.m_horizon - bottom) * 4;
        int32_t x = view.m_worldX + 128 * dx, y = view.m_worldY + 128 * dy, z = view.m_worldZ + 128 * dz;
        // rowHeight is the height between two screen rows at the ray's place, 4 for each unit
        // step: 128 steps make 512.
        int32_t distance = 128, multiplier = 1, rowHeight = 512, rowIncrement = 4;
        bool above = true;
        int32_t row = bottom;
        while (distance < 0x1FF0) {
            x += dx;
            y += dy;
            z += dz;
            int32_t g = t.heightAt(x, z);
            if (g - y <= 0) {
                if (above && multiplier < 32) {
                    rowHeight += rowIncrement;
                    dx *= 2, dy *= 2, dz *= 2, rowIncrement *= 2, multiplier *= 2;
                } else {
                    above = true;
                    rowHeight += rowIncrement;
                }
            } else if (multiplier > 1 && g - y > rowHeight) {
                above = false;
                x -= dx, y -= dy, z -= dz;
                distance -= multiplier;
                // These divide without remainder: each is a multiple of multiplier, and painting
                // adds only rowIncrement to dy, which is 4 * multiplier.
                dx /= 2, dy /= 2, dz /= 2, rowIncrement /= 2, multiplier /= 2;
            } else {
                above = false;
                bool outside = uint32_t(x) > 0xFFFFFF || uint32_t(z) > 0xFFFFFF;
                int32_t region = outside ? view.m_waterIndex : t.regionAt(x, z);
                int32_t kind = t.m_pictureOf[region];
                Ref<Vpicture> picture = view.m_groundPictures->loadPicture(kind);
                const int32_t* p = picture->m_pixels.data();
                int32_t column = (x >> 14) & 63, textureRow = (z >> 14) & 63;
                int32_t texel = p[textureRow * 64 + column];
                if (dz < 32768 && kind != kFairwayKind && kind != kGreenKind) {
                    int32_t right1 = (column + 1) & 63, below = ((textureRow + 1) & 63) * 64;
                    int32_t fx = (x & 0x3FFF) * 2, fz = (z & 0x3FFF) * 2;
                    texel = mix(
                        mix(texel, p[textureRow * 64 + right1], fx), mix(p[below + column], p[below + right1], fx), fz);
                }
                int32_t d = (g - t.heightAt(x + 32768, z + 32768)) >> 1;
                if (d != 0)
                    texel = t.shade(texel, d);
                // The top byte is distance >> 5: 128 gives 4, and the loop's limit of 0x1FF0 keeps
                // it within 255.
                int32_t word = int32_t((uint32_t(texel) & 0xFFFFFF) | ((uint32_t(distance) << 19) & 0xFF000000u));
                while (y < g) {
                    --row;
                    if (row < top) {
                        distance = 0x1FF0;
                        break;
                    }
                    out[row * stride + c] = word;
                    // The ray moves to the next row up: higher by rowHeight at this place, and
                    // climbing rowIncrement more with each further step.
                    y += rowHeight;
                    dy += rowIncrement;
                }
                rowHeight += rowIncrement;
            }
            distance += multiplier;
        }
        int32_t highest = std::max(row, top);
        // A clip that starts lower cuts the column off at its top and cannot tell the highest row.
        if (top == 0)
            topRow[c] = int16_t(highest);
        for (int32_t r = own ? old : top; r < highest; ++r)
            out[r * stride + c] = view.m_sky[r];
    }
}
