#include "course/VpolyTerrain.h"

#include "course/ByteWords.h"
#include "runtime/Assert.h"
#include "sprites/PixelWord.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <algorithm>
#include <bit>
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
    // transposed. The same two passes here, untransposed and in place, four
    // bytes a word: every row, then every column. A row's end bytes count
    // three times, as a row repeated past its ends would give. Where a word
    // and its neighbours are one height (most of a hole) the blur leaves it
    // as it is, and nothing is written.
    VERIFY(grid.length() >= kGridBytes && scratch.length() >= kGridBytes);
    using namespace bytewords;
    constexpr int32_t kLastWord = kGridSize - 4;
    uint8_t* g = grid.data();
    for (int32_t j = 0; j < kGridSize; ++j) {
        uint8_t* p = g + j * kGridSize; // the word being blurred
        uint8_t* last = p + kLastWord;
        uint32_t w = load(p);
        uint32_t before = w << 24; // the first byte stands left of itself
        for (;;) {
            uint32_t after = p < last ? load(p + 4) : w >> 24; // the last byte stands right of itself
            if (p < last && after == w && before == w && w == std::rotr(w, 8)) {
                // One height on both sides: so is every word after it that
                // equals the word after it.
                do
                    p += 4;
                while (p < last && (after = load(p + 4)) == w);
                if (p == last)
                    after = w >> 24;
            }
            uint32_t left = fromLeft(w, before);
            uint32_t right = fromRight(w, after);
            if (left != w || right != w)
                store(p, blur(left, w, right));
            if (p == last)
                break;
            before = w;
            w = after;
            p += 4;
        }
    }
    // Down the columns, each row from the row above as it was before this
    // pass (kept in above), itself and the row below.
    alignas(4) uint8_t above[kGridSize];
    std::memcpy(above, g, kGridSize);
    for (int32_t j = 0; j < kGridSize; ++j) {
        uint8_t* middle = g + j * kGridSize;
        int32_t down = j + 1 < kGridSize ? kGridSize : 0; // the last row stands below itself
        uint8_t* saved = above;
        for (uint8_t* end = middle + kGridSize; middle < end; middle += 4, saved += 4) {
            uint32_t a = load(saved);
            uint32_t m = load(middle);
            uint32_t b = load(middle + down);
            if (a != m) {
                store(saved, m);
                store(middle, blur(a, m, b));
            } else if (b != m) {
                store(middle, blur(a, m, b));
            }
        }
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
                    bytewords::fill(cells, column, at, uint8_t(value));
                    column = at;
                }
                value = m_colors[crossingColor(c)] & 0xFF;
            }
        }
        bytewords::fill(cells, column, kGridSize, uint8_t(value));
    }
    // The smoothing's scratch grid: the highest-corner table, which is built
    // from the smoothed grid below.
    if (m_cellMax.length() < kGridBytes)
        m_cellMax = allocByte(kGridBytes);
    smooth(m_grid, m_cellMax);
    smooth(m_grid, m_cellMax);
    m_outsideHeight = grid[0] * 4096;
    buildCellTables();
}

namespace {
// The highest of the four corners of four cells that are not all flat (the
// grid words of their row and the one below, and those words' bytes one to
// the right), and the per-byte highest so far. Out of line: the flat cells
// of most of a hole need none of it, and their loop keeps its registers.
__attribute__((noinline)) uint32_t highestCorners(uint32_t a, uint32_t ra, uint32_t b, uint32_t rb, uint32_t& highest)
{
    using bytewords::larger;
    uint32_t high = larger(larger(a, ra), larger(b, rb));
    highest = larger(highest, high);
    return high;
}
} // namespace

void VpolyTerrain::buildCellTables()
{
    if (m_grid.length() < kGridBytes)
        return;
    VERIFY(m_outsideHeight >= 0 && m_outsideHeight <= 255 << 12 && (m_outsideHeight & 0xFFF) == 0);
    if (m_cellMax.length() < kGridBytes)
        m_cellMax = allocByte(kGridBytes);
    if (m_cellInfo.length() < kGridBytes)
        m_cellInfo = allocByte(kGridBytes);
    buildCellRegions();
    using namespace bytewords;
    constexpr int32_t kLast = kGridSize - 1; // cells of the last row and column are outside
    const uint8_t* grid = m_grid.data();
    uint8_t* highest = m_cellMax.data();
    const uint8_t outside = uint8_t(m_outsideHeight >> 12);

    // Row by row, four cells a word: the highest corner of every cell and
    // whether its four corners are equal (a cell's corners are the bytes of
    // its column and the next in its grid row and the one below). Where all
    // four cells of a word are flat, their corners are one height (most of a
    // hole); elsewhere three per-byte maxima. Column 255 (whose next corners
    // are taken to be its own) is the outside's, below. Every grid byte is a
    // corner of some cell, so the highest of them all is the grid's highest.
    // A row's flat flags (0 or 1) make the calm flags of the row before.
    alignas(4) uint8_t flat[kGridSize];
    alignas(4) uint8_t pairs[2][kGridSize];
    uint32_t top = outside;
    uint32_t topWord = 0; // the per-byte highest of the words that are not flat
    for (int32_t j = 0; j < kLast; ++j) {
        const uint8_t* a = grid + j * kGridSize;
        const uint8_t* b = a + kGridSize;
        uint8_t* h = highest + j * kGridSize;
        uint8_t* f = flat;
        uint32_t wa = load(a);
        uint32_t wb = load(b);
        auto cells = [&](int32_t k, uint32_t na, uint32_t nb) {
            uint32_t ra = fromRight(wa, na);
            uint32_t rb = fromRight(wb, nb);
            uint32_t bumpy = nonZero((wa ^ ra) | (wa ^ wb) | (wa ^ rb)); // 0x80: not flat
            if (bumpy == 0) {
                store(h + k, wa);
                store(f + k, 0x01010101u);
                top = std::max(top, wa & 0xFF);
            } else {
                store(h + k, highestCorners(wa, ra, wb, rb, topWord));
                store(f + k, (bumpy >> 7) ^ 0x01010101u);
            }
            wa = na;
            wb = nb;
        };
        for (int32_t k = 0; k < kGridSize - 4; k += 4)
            cells(k, load(a + k + 4), load(b + k + 4));
        cells(kGridSize - 4, wa >> 24, wb >> 24);
        h[kLast] = outside;
        f[kLast] = 1;
        if (j > 0)
            addCalmFlags(j - 1, pairs[(j - 1) & 1], f, pairs[j & 1]);
        else
            pairFlags(f, pairs[0]);
    }
    // The last row stands for the outside: flat.
    std::memset(flat, 1, kGridSize);
    addCalmFlags(kLast - 1, pairs[(kLast - 1) & 1], flat, pairs[kLast & 1]);
    for (int32_t i = 0; i < 4; ++i)
        top = std::max(top, (topWord >> (8 * i)) & 0xFF);
    m_highestHeight = int32_t(top) << 12;
    // The last row and column stand for the outside (heightAt gives the
    // outside height there, and one map pixel on): their highest corner is
    // the outside height and they are calm.
    std::memset(highest + kLast * kGridSize, outside, kGridSize);
    uint8_t* info = m_cellInfo.data();
    for (int32_t i = 0; i < kGridSize; ++i)
        info[kLast * kGridSize + i] |= kCalmCell;
}

// The flags of cells flat together with the next cell in their row, from
// a row's flat flags (0 or 1; column 255 counts as flat).
void VpolyTerrain::pairFlags(const uint8_t* flat, uint8_t* pairs)
{
    using namespace bytewords;
    uint32_t w = load(flat);
    for (int32_t k = 0; k < kGridSize; k += 4) {
        uint32_t after = k + 4 < kGridSize ? load(flat + k + 4) : 1;
        store(pairs + k, w & fromRight(w, after));
        w = after;
    }
}

// Joins the calm flags of cell row j to m_cellInfo: a point one map pixel
// toward +x, +z lies in the cell or the next ones, so those must be flat too
// (they share corners, hence one height): the cell with the next in its row
// (pairs, from pairFlags) and the two below (made here from flatBelow, the
// flat flags of row j + 1, into pairsBelow for the next row). Where that
// point may leave the grid (cells of row or column 254), the outside height
// must be the same. Column 255 stands for the outside: calm.
void VpolyTerrain::addCalmFlags(int32_t j, const uint8_t* pairs, const uint8_t* flatBelow, uint8_t* pairsBelow)
{
    using namespace bytewords;
    const uint8_t* corners = m_grid.data() + j * kGridSize;
    uint32_t outside = uint32_t(m_outsideHeight >> 12) * 0x01010101u;
    bool lastRow = j == kGridSize - 2; // every point one pixel on may leave the grid toward +z
    uint8_t* info = m_cellInfo.data() + j * kGridSize;
    uint32_t w = load(flatBelow);
    for (int32_t k = 0; k < kGridSize - 4; k += 4) {
        uint32_t after = load(flatBelow + k + 4);
        uint32_t below = w & fromRight(w, after);
        store(pairsBelow + k, below);
        uint32_t calm = load(pairs + k) & below;
        if (lastRow)
            calm &= (nonZero(load(corners + k) ^ outside) >> 7) ^ 0x01010101u; // 1: the corner is the outside's
        store(info + k, load(info + k) | (calm << 7));
        w = after;
    }
    // Columns 252 to 255: column 254's points one pixel on may leave the
    // grid toward +x; column 255 is the outside.
    constexpr int32_t k = kGridSize - 4;
    uint32_t below = w & fromRight(w, 1);
    store(pairsBelow + k, below);
    uint32_t even = (nonZero(load(corners + k) ^ outside) >> 7) ^ 0x01010101u;
    uint32_t calm = ((load(pairs + k) & below & (lastRow ? even : even | 0x0000FFFFu)) & 0x00FFFFFFu) | 0x01000000u;
    store(info + k, load(info + k) | (calm << 7));
}

// m_cellInfo without the calm flags: the region of every cell, or kMixedCell.
// A cell is two map rows high and 32 crossing units wide. In each of its
// rows, where no crossing may lie inside the cell, every crossing lies
// wholly left or wholly right of it, those left of it come first (crossings
// are kept sorted by x), and the region rule (regionAt) gives the colour of
// the last one whose top is not right of the cell's left edge. Where the two
// rows give one region, that is the cell's. Otherwise the byte is the upper
// row's region with kMixedCell set, and kMixedCell alone where a crossing
// of the upper row may lie inside the cell.
void VpolyTerrain::buildCellRegions()
{
    uint8_t* cells = m_cellInfo.data();
    if (m_widthFixed != kMapPixels << 15 || rowCount() != kMapPixels || m_edges.isNull()) {
        // Only the 512 x 512 map has a grid cell per 2 x 2 map pixels.
        std::memset(cells, kMixedCell, kGridBytes);
        return;
    }
    const int32_t* edges = m_edges.data();
    for (int32_t j = 0; j < kGridSize; ++j) {
        uint8_t* out = cells + j * kGridSize;
        // Both rows' regions at once, cell run by cell run; at is the first
        // cell not left of the top of a row's next crossing.
        int32_t a = rowBegin(2 * j), aEnd = rowEnd(2 * j);
        int32_t b = rowBegin(2 * j + 1), bEnd = rowEnd(2 * j + 1);
        auto at = [edges](int32_t k, int32_t end) { return k < end ? (crossingX(edges[k]) + 31) >> 5 : kGridSize; };
        int32_t atA = at(a, aEnd);
        int32_t atB = at(b, bEnd);
        int32_t upper = 0;
        int32_t lower = 0;
        for (int32_t column = 0; column < kGridSize;) {
            while (atA <= column) {
                upper = crossingColor(edges[a]);
                atA = at(++a, aEnd);
            }
            while (atB <= column) {
                lower = crossingColor(edges[b]);
                atB = at(++b, bEnd);
            }
            int32_t next = std::min(atA, atB);
            bytewords::fill(out, column, next, uint8_t(upper | (upper == lower ? 0 : kMixedCell)));
            column = next;
        }
        markCrossedCells<false>(rowBegin(2 * j), aEnd, out);
        markCrossedCells<true>(rowBegin(2 * j + 1), bEnd, out);
    }
}

// Marks the cells of a row of cells that the crossings in slots begin .. end
// - 1 may pass through: kMixedCell alone (lower: added to the byte).
template <bool lower>
void VpolyTerrain::markCrossedCells(int32_t begin, int32_t end, uint8_t* out) const
{
    const int32_t* edges = m_edges.data();
    for (int32_t k = begin; k < end; ++k) {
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
            first = std::max(((std::min(x - 1, x + dx) - 31) >> 5) + 1, 0);
            last = std::min(((std::max(x, x + dx + 1) + 31) >> 5) - 1, kGridSize - 1);
        }
        // Mostly a cell or two: stores, not a call of memset (the empty
        // statement keeps the compiler from making one of the loop).
        for (int32_t i = first; i <= last; ++i) {
            uint8_t mixed = kMixedCell;
            __asm__("" : "+r"(mixed));
            out[i] = lower ? out[i] | mixed : mixed;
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
