#include "course/VpolyTerrain.h"

#include "runtime/Assert.h"
#include "sprites/PixelWord.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <algorithm>
#include <cstring>

namespace {
// The texels of one ground picture, or a flat colour when the region has no
// usable picture. Pictures of another size than 64 x 64 wrap at their own size.
struct Texture {
    const int32_t* texels;
    int32_t width;
    int32_t height;
    int32_t flat;

    int32_t at(int32_t column, int32_t row) const
    {
        if (!texels)
            return flat;
        if (width == VpolyTerrain::kTextureSize && height == VpolyTerrain::kTextureSize)
            return texels[((row & 63) << 6) + (column & 63)];
        return texels[(row % height) * width + column % width];
    }
};
} // namespace

VpolyTerrain::VpolyTerrain() = default;

VpolyTerrain::~VpolyTerrain() = default;

void VpolyTerrain::allocColors(int32_t capacity)
{
    Vpolyn::allocColors(capacity);
    m_surface = allocInt(kColorSlots);
    m_surface2 = allocInt(kColorSlots);
}

void VpolyTerrain::setSurface(int32_t index, int32_t factor, int32_t factor2)
{
    if (index < 0 || index >= m_surface.length())
        return;
    m_surface[index] = factor;
    m_surface2[index] = factor2;
}

int32_t VpolyTerrain::pictureAt(int32_t x, int32_t z)
{
    if (m_pictureOf.isNull())
        return 0;
    return m_pictureOf[regionAt(x, z)];
}

void VpolyTerrain::blurRows(ByteArray& destination, ByteArray& source, int32_t length, int32_t count)
{
    VERIFY(length >= 2 && count >= 1);
    VERIFY(int64_t(length) * count <= destination.length() && int64_t(length) * count <= source.length());
    uint8_t* out = destination.data();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* s = source.data() + i * length;
        out[i] = uint8_t((3 * s[0] + s[1]) >> 2);
        for (int32_t j = 1; j < length - 1; ++j)
            out[j * count + i] = uint8_t((s[j - 1] + 2 * s[j] + s[j + 1]) >> 2);
        out[(length - 1) * count + i] = uint8_t((3 * s[length - 1] + s[length - 2]) >> 2);
    }
}

void VpolyTerrain::smooth(ByteArray& grid, ByteArray& scratch)
{
    blurRows(scratch, grid, kGridSize, kGridSize);
    blurRows(grid, scratch, kGridSize, kGridSize);
}

void VpolyTerrain::makeHeightMap()
{
    if (m_grid.length() < kGridBytes)
        m_grid = allocByte(kGridBytes);
    uint8_t* grid = m_grid.data();
    int32_t rows = rowCount();
    int32_t base = m_colors.isNull() ? 0 : m_colors[0] & 0xFF;
    for (int32_t g = 0; g < kGridSize; ++g) {
        uint8_t* cells = grid + g * kGridSize;
        int32_t column = 0;
        int32_t value = base;
        // Map rows 2g and 2g + 1 in store order; rows beyond the map are empty.
        for (int32_t r = 2 * g; r <= 2 * g + 1 && r < rows; ++r) {
            for (int32_t k = rowBegin(r), end = rowEnd(r); k < end; ++k) {
                int32_t c = m_edges[k];
                int32_t at = crossingX(c) >> 5; // 0..255
                if (at > column) {
                    std::memset(cells + column, value, size_t(at - column));
                    column = at;
                }
                value = m_colors[crossingColor(c)] & 0xFF;
            }
        }
        std::memset(cells + column, value, size_t(kGridSize - column));
    }
    ByteArray scratch = allocByte(kGridBytes);
    smooth(m_grid, scratch);
    smooth(m_grid, scratch);
    m_outsideHeight = grid[0] * 4096;
    buildCellTables();
}

void VpolyTerrain::buildCellTables()
{
    if (m_grid.length() < kGridBytes)
        return;
    if (m_cellMax.length() < kGridBytes)
        m_cellMax = allocByte(kGridBytes);
    if (m_cellCalm.length() < kGridBytes)
        m_cellCalm = allocByte(kGridBytes);
    const uint8_t* grid = m_grid.data();
    uint8_t* highest = m_cellMax.data();
    uint8_t* calm = m_cellCalm.data();
    m_highestHeight = std::max(int32_t(*std::max_element(grid, grid + kGridBytes)) << 12, m_outsideHeight);
    constexpr int32_t kLast = kGridSize - 1; // cells of the last row and column are outside
    // First the highest corner and whether the cell is flat (its four corners
    // equal); the last row and column are never interpolated.
    for (int32_t j = 0; j < kGridSize; ++j) {
        for (int32_t i = 0; i < kGridSize; ++i) {
            int32_t at = j * kGridSize + i;
            if (i == kLast || j == kLast) {
                highest[at] = grid[at];
                calm[at] = 0;
                continue;
            }
            int32_t h00 = grid[at], h10 = grid[at + 1], h01 = grid[at + kGridSize], h11 = grid[at + kGridSize + 1];
            highest[at] = uint8_t(std::max(std::max(h00, h10), std::max(h01, h11)));
            calm[at] = h00 == h10 && h00 == h01 && h00 == h11;
        }
    }
    // Then, in place, calm: a point one map pixel toward +x, +z lies in this
    // cell or the next ones, so those must be flat too (they share corners,
    // hence one height); where that point may leave the grid, the outside
    // height must be the same. A cell's flat flag is read only by cells
    // before it, so the flags are overwritten in order.
    for (int32_t j = 0; j < kLast; ++j) {
        for (int32_t i = 0; i < kLast; ++i) {
            int32_t at = j * kGridSize + i;
            bool even = calm[at] != 0;
            if (even && i + 1 < kLast)
                even = calm[at + 1] != 0;
            if (even && j + 1 < kLast)
                even = calm[at + kGridSize] != 0;
            if (even && i + 1 < kLast && j + 1 < kLast)
                even = calm[at + kGridSize + 1] != 0;
            if (even && (i + 1 == kLast || j + 1 == kLast))
                even = (int32_t(grid[at]) << 12) == m_outsideHeight;
            calm[at] = even ? 1 : 0;
        }
    }
}

int32_t VpolyTerrain::shade(int32_t color, int32_t factor) { return shadeColor(color, factor); }

int32_t VpolyTerrain::slopeShade(int32_t x, int32_t z, int32_t color)
{
    int32_t d = (heightAt(x, z) - heightAt(x + 32768, z + 32768)) >> 1;
    return d == 0 ? color : shade(color, d);
}

void VpolyTerrain::draw(
    IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Only the sprite's own area shows the map.
    left = std::max(left, m_left);
    top = std::max(top, m_top);
    right = std::min(right, m_right);
    bottom = std::min(bottom, m_bottom);
    if (left >= right || top >= bottom || m_absScale < 64 || m_pictureOf.isNull())
        return;
    VERIFY(left >= 0 && top >= 0 && right <= stride && int64_t(bottom) * stride <= pixels.length());
    int32_t step = int32_t((int64_t(1) << 30) / m_absScale);
    bool filtered = step < 16384; // more than two screen pixels per map pixel
    invalidateHit();
    int32_t region = -1;
    Texture texture {};
    int32_t z = (top - m_top) * step;
    for (int32_t y = top; y < bottom; ++y, z += step) {
        int32_t* out = pixels.data() + int64_t(y) * stride;
        int32_t row = z >> 15;
        int32_t x = (left - m_left) * step;
        for (int32_t col = left; col < right; ++col, x += step) {
            int32_t xs = x >> 11;
            if (!(m_hit.row == row && m_hit.left <= xs && xs < m_hit.right) || region < 0) {
                int32_t now = regionAt(x, z);
                if (now != region) {
                    region = now;
                    texture = Texture {};
                    texture.flat = int32_t(pixel::kOpaque | uint32_t(m_colors[region]));
                    Ref<Vpicture> picture = m_pictures ? m_pictures->loadPicture(m_pictureOf[region]) : nullptr;
                    if (picture && picture->m_width > 0 && picture->m_height > 0
                        && picture->m_pixels.length() >= picture->m_width * picture->m_height) {
                        texture.texels = picture->m_pixels.data();
                        texture.width = picture->m_width;
                        texture.height = picture->m_height;
                    }
                }
            }
            int32_t column = x >> 15;
            int32_t texel = texture.at(column, row);
            if (filtered) {
                int32_t fx = x & 0x7FFF;
                int32_t top0 = pixel::opaque(pixel::lerp(texel, texture.at(column + 1, row), fx));
                int32_t top1
                    = pixel::opaque(pixel::lerp(texture.at(column, row + 1), texture.at(column + 1, row + 1), fx));
                texel = pixel::opaque(pixel::lerp(top0, top1, z & 0x7FFF));
            }
            out[col] = slopeShade(x, z, texel);
        }
    }
}
