#include "course/VpolyTerrain.h"

#include "course/ByteWords.h"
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
    // The pair blurRows (scratch <- grid), blurRows (grid <- scratch) blurs
    // along the rows and then along the columns, each pass writing its result
    // transposed. The same two passes here, untransposed, so that both run
    // along memory, four bytes a word: every row into scratch, then every
    // column back into the grid. A row's end bytes count three times, as a
    // row repeated past its ends would give.
    VERIFY(grid.length() >= kGridBytes && scratch.length() >= kGridBytes);
    using namespace bytewords;
    constexpr int32_t kWords = kGridSize / 4;
    uint8_t* g = grid.data();
    uint8_t* s = scratch.data();
    for (int32_t j = 0; j < kGridSize; ++j) {
        const uint8_t* in = g + j * kGridSize;
        uint8_t* out = s + j * kGridSize;
        uint32_t w = load(in);
        uint32_t before = w << 24; // the first byte stands left of itself
        for (int32_t k = 0; k < kWords - 1; ++k) {
            uint32_t after = load(in + 4 * k + 4);
            store(out + 4 * k, blur(fromLeft(w, before), w, fromRight(w, after)));
            before = w;
            w = after;
        }
        store(out + 4 * kWords - 4, blur(fromLeft(w, before), w, fromRight(w, w >> 24)));
    }
    for (int32_t j = 0; j < kGridSize; ++j) {
        const uint8_t* above = s + std::max(j - 1, 0) * kGridSize;
        const uint8_t* middle = s + j * kGridSize;
        const uint8_t* below = s + std::min(j + 1, kGridSize - 1) * kGridSize;
        uint8_t* out = g + j * kGridSize;
        for (int32_t k = 0; k < kGridSize; k += 4)
            store(out + k, blur(load(above + k), load(middle + k), load(below + k)));
    }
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
    VERIFY(m_outsideHeight >= 0 && m_outsideHeight <= 255 << 12 && (m_outsideHeight & 0xFFF) == 0);
    if (m_cellMax.length() < kGridBytes)
        m_cellMax = allocByte(kGridBytes);
    if (m_cellInfo.length() < kGridBytes)
        m_cellInfo = allocByte(kGridBytes);
    const uint8_t* grid = m_grid.data();
    uint8_t* highest = m_cellMax.data();
    uint8_t* calm = m_cellInfo.data(); // 0 or 1 until the regions join the flags
    const uint8_t outside = uint8_t(m_outsideHeight >> 12);
    constexpr int32_t kLast = kGridSize - 1; // cells of the last row and column are outside

    // First the highest corner of every cell and, in calm, whether its four
    // corners are equal. Each row runs over all 256 columns so that the loop
    // has a fixed length; column 255 (read past the row's end into the next
    // row, or into a copy of the last row) is overwritten below.
    uint8_t lastRow[kGridSize + 1];
    std::memcpy(lastRow, grid + kLast * kGridSize, kGridSize);
    lastRow[kGridSize] = lastRow[kLast];
    uint8_t top = outside;
    for (int32_t j = 0; j < kLast; ++j) {
        const uint8_t* a = grid + j * kGridSize;
        const uint8_t* b = j + 1 < kLast ? a + kGridSize : lastRow;
        // Rows of their own first, as in smooth.
        uint8_t h[kGridSize];
        uint8_t f[kGridSize];
        for (int32_t i = 0; i < kGridSize; ++i) {
            uint8_t high = std::max(std::max(a[i], a[i + 1]), std::max(b[i], b[i + 1]));
            uint8_t low = std::min(std::min(a[i], a[i + 1]), std::min(b[i], b[i + 1]));
            h[i] = high;
            f[i] = high == low;
            top = std::max(top, high);
        }
        std::memcpy(highest + j * kGridSize, h, kGridSize);
        std::memcpy(calm + j * kGridSize, f, kGridSize);
    }
    m_highestHeight = int32_t(top) << 12;
    // The last row and column stand for the outside (heightAt gives the
    // outside height there, and one map pixel on): their highest corner is
    // the outside height and they are calm.
    for (int32_t j = 0; j < kLast; ++j) {
        highest[j * kGridSize + kLast] = outside;
        calm[j * kGridSize + kLast] = 1;
    }
    std::memset(highest + kLast * kGridSize, outside, kGridSize);
    std::memset(calm + kLast * kGridSize, 1, kGridSize);

    // Then, in place, calm: a point one map pixel toward +x, +z lies in this
    // cell or the next ones, so those must be flat too (they share corners,
    // hence one height); where that point may leave the grid (cells of row
    // or column 254), the outside height must be the same. A cell's flat
    // flag is read only by cells before it, so the flags are overwritten in
    // order; the last row and column count as flat.
    for (int32_t j = 0; j < kLast; ++j) {
        uint8_t* f = calm + j * kGridSize;
        const uint8_t* next = f + kGridSize;
        const uint8_t* corners = grid + j * kGridSize;
        if (j + 1 < kLast) {
            // All 256 columns, for a loop of fixed length; column 255 (which
            // reads the next row's first flag) is set back after it.
            for (int32_t i = 0; i < kGridSize; ++i)
                f[i] = f[i] & f[i + 1] & next[i] & next[i + 1];
            f[kLast] = 1;
            f[kLast - 1] &= corners[kLast - 1] == outside;
        } else {
            for (int32_t i = 0; i < kLast; ++i)
                f[i] = f[i] & f[i + 1] & next[i] & next[i + 1] & (corners[i] == outside);
        }
    }
    buildCellRegions();
}

void VpolyTerrain::buildCellRegions()
{
    uint8_t* cells = m_cellInfo.data();
    if (m_widthFixed != kMapPixels << 15 || rowCount() != kMapPixels || m_edges.isNull()) {
        // Only the 512 x 512 map has a grid cell per 2 x 2 map pixels.
        for (int32_t i = 0; i < kGridBytes; ++i)
            cells[i] = uint8_t(cells[i] * kCalmCell | kMixedCell);
        return;
    }
    uint8_t rows[2][kGridSize];
    for (int32_t j = 0; j < kGridSize; ++j) {
        cellRegionsOfRow(2 * j, rows[0]);
        cellRegionsOfRow(2 * j + 1, rows[1]);
        // Where the two rows differ, one of them is mixed or the regions
        // differ: the cell is mixed. The calm flag (0 or 1) moves to its bit.
        uint8_t* out = cells + j * kGridSize;
        uint8_t both[kGridSize];
        for (int32_t i = 0; i < kGridSize; ++i)
            both[i] = uint8_t(out[i] * kCalmCell | rows[0][i] | (rows[0][i] == rows[1][i] ? 0 : kMixedCell));
        std::memcpy(out, both, kGridSize);
    }
}

// The region of every cell-wide part of map row r (a cell is 32 crossing
// units wide), or kMixedCell where a crossing may lie inside it. Where no
// crossing does, every crossing lies wholly left or wholly right of the
// part, those left of it come first (crossings are kept sorted by x), and
// regionAt finds the colour of the last one left of it, from whatever
// cursor it starts.
void VpolyTerrain::cellRegionsOfRow(int32_t r, uint8_t* out) const
{
    const int32_t* edges = m_edges.data();
    int32_t column = 0;
    uint8_t value = 0;
    for (int32_t k = rowBegin(r), end = rowEnd(r); k < end; ++k) {
        int32_t at = (crossingX(edges[k]) + 31) >> 5; // the first cell not left of the crossing's top
        if (at > column) {
            std::memset(out + column, value, size_t(at - column));
            column = at;
        }
        value = uint8_t(crossingColor(edges[k]));
    }
    std::memset(out + column, value, size_t(kGridSize - column));
    for (int32_t k = rowBegin(r), end = rowEnd(r); k < end; ++k) {
        int32_t x = crossingX(edges[k]);
        int32_t dx = crossingDx(edges[k]);
        int32_t first; // the first cell the crossing may lie inside
        int32_t last;
        if (dx == 0) {
            // A vertical crossing divides at its x: only a cell it cuts is mixed.
            if ((x & 31) == 0)
                continue;
            first = last = x >> 5;
        } else {
            // Wholly left of a cell from 32i on: 32i >= x and 32i > x + dx;
            // wholly right of it (32i .. 32i + 31): x > 32i + 31 and x + dx >= 32i + 31.
            first = ((std::min(x - 1, x + dx) - 31) >> 5) + 1;
            last = ((std::max(x, x + dx + 1) + 31) >> 5) - 1;
        }
        // Mostly a cell or two: stores, not a call.
        for (int32_t i = std::max(first, 0), n = std::min(last, kGridSize - 1); i <= n; ++i)
            out[i] = kMixedCell;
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
