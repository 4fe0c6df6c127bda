#include "course/Vpolyn.h"

#include "course/SmallDivision.h"
#include "runtime/Assert.h"
#include "sprites/PixelWord.h"

#include <algorithm>
#include <cstring>

namespace {
inline int32_t clampX(int64_t x) { return int32_t(std::clamp<int64_t>(x, 0, Vpolyn::kMaxX)); }

// A line whose ends lie within this many 1/16 pixels of x 0 (1024 pixels)
// steps in 32 bits (addCrossings).
constexpr int32_t kNearX = 16384;
} // namespace

Vpolyn::Vpolyn() { m_hit.row = -1; }

Vpolyn::~Vpolyn() = default;

void Vpolyn::setSize(int32_t width, int32_t height)
{
    Vsprite::setSize(width, height);
    m_widthFixed = width << 15;
    m_heightFixed = height << 15;
}

int32_t Vpolyn::addColor(int32_t color)
{
    for (int32_t i = 0; i < m_colorCount; ++i) {
        if (m_colors[i] == color)
            return i;
    }
    if (m_colorCount >= m_colorCapacity)
        return 0; // table full: the colour is dropped and drawn as no fill
    m_colors[m_colorCount] = color;
    return m_colorCount++;
}

void Vpolyn::addEdge(int32_t x, int32_t row, int32_t xNext, int32_t leftColor, int32_t rightColor, bool firstRow)
{
    int32_t rows = m_heightFixed >> 15;
    if (row < 0 || row >= rows || m_gapRow > rows)
        return; // outside the map, or the store is already closed
    if (rightColor < 0 || rightColor >= m_colors.length())
        rightColor = 0;
    x = clampX(x);
    arrive(packCrossing(x, rightColor, clampX(xNext) - x), row, firstRow);
}

// The crossing waits in arrival order: moving the gap to its row at every
// insertion cost some 45 slots moved a crossing on the hole files, whose
// outlines run from row to row. REQUIRES: the row lies in the map, the
// store is open.
inline void Vpolyn::arrive(int32_t crossing, int32_t row, bool firstRow)
{
    if (m_gapSize == 0) {
        m_edgeTotal += kGrowSlots;
        m_gapSize = kGrowSlots;
        m_rowStart[m_heightFixed >> 15] = m_edgeTotal;
    }
    m_gapSize -= 1;
    int32_t k = 2 * m_arrivalCount;
    if (k + 2 > m_arrivals.length())
        growArrivals();
    int32_t* arrival = m_arrivals.data() + k;
    arrival[0] = crossing;
    arrival[1] = row * 2 + (firstRow ? 1 : 0);
    m_arrivalCount += 1;
}

// Room for as many arrivals as the store has slots; out of line, so that
// adding a crossing keeps its few values in registers.
__attribute__((noinline)) void Vpolyn::growArrivals()
{
    IntArray grown = allocInt(2 * m_edgeTotal);
    if (m_arrivalCount > 0)
        std::memcpy(grown.data(), m_arrivals.data(), sizeof(int32_t) * 2 * size_t(m_arrivalCount));
    m_arrivals = grown;
}

void Vpolyn::placeArrivals()
{
    int32_t count = m_arrivalCount;
    if (count == 0)
        return;
    int32_t rows = m_heightFixed >> 15;
    int32_t placed = m_edgeTotal - m_gapSize - count; // the rows' slots so far
    if (m_edges.length() < m_edgeTotal) {
        IntArray grown = allocInt(m_edgeTotal);
        std::memcpy(grown.data(), m_edges.data(), sizeof(int32_t) * size_t(placed));
        m_edges = grown;
    }
    int32_t* start = m_rowStart.data();
    int32_t* fill = m_rowCursor.data(); // arrivals per row, then each row's end
    const int32_t* arrivals = m_arrivals.data();
    std::fill(fill, fill + rows, 0);
    for (int32_t k = 0; k < count; ++k)
        fill[arrivals[2 * k + 1] >> 1] += 1;
    // Every row moves up by the arrivals of the rows before it, the last
    // row first so that nothing is overwritten before it has moved.
    int32_t* edges = m_edges.data();
    int32_t shift = count;
    int32_t end = placed;
    for (int32_t r = rows - 1; r >= 0; --r) {
        shift -= fill[r];
        int32_t from = start[r];
        if (shift > 0 && end > from)
            std::memmove(edges + from + shift, edges + from, sizeof(int32_t) * size_t(end - from));
        start[r] = from + shift;
        fill[r] = start[r] + end - from;
        end = from;
    }
    for (int32_t k = 0; k < count; ++k) {
        int32_t c = arrivals[2 * k];
        int32_t row = arrivals[2 * k + 1] >> 1;
        int32_t first = start[row];
        int32_t slot = fill[row]++;
        int32_t x = crossingX(c);
        // After every crossing with a smaller x: shift the larger ones on.
        for (; slot > first && crossingX(edges[slot - 1]) > x; --slot)
            edges[slot] = edges[slot - 1];
        if (arrivals[2 * k + 1] & 1) {
            // An edge's first row: before the first crossing at the same x
            // with a larger dx.
            int32_t dx = crossingDx(c);
            int32_t equal = slot;
            while (equal > first && crossingX(edges[equal - 1]) == x)
                --equal;
            while (equal < slot && dx >= crossingDx(edges[equal]))
                ++equal;
            for (int32_t i = slot; i > equal; --i)
                edges[i] = edges[i - 1];
            slot = equal;
        }
        edges[slot] = c;
    }
    m_arrivalCount = 0;
    std::copy(start, start + rows + 1, m_rowCursor.data());
    m_hit.row = -1;
}

int32_t Vpolyn::endEdges()
{
    m_changeKey += 1;
    if (m_rowStart.isNull())
        return 0;
    int32_t rows = m_heightFixed >> 15;
    if (m_gapRow > rows)
        return m_rowStart[rows];
    placeArrivals();
    if (m_edges.length() < m_edgeTotal) {
        IntArray grown = allocInt(m_edgeTotal);
        std::memcpy(grown.data(), m_edges.data(), sizeof(int32_t) * size_t(m_edgeTotal - m_gapSize));
        m_edges = grown;
    }
    // Closed: every row r owns exactly slots m_rowStart[r] .. m_rowStart[r + 1] - 1
    // and the free slots trail the store.
    m_gapRow = rows + 1;
    m_rowStart[rows] = m_edgeTotal - m_gapSize;
    for (int32_t r = 0; r <= rows; ++r)
        m_rowCursor[r] = m_rowStart[r];
    markTangledRows();
    m_hit.row = -1;
    return m_edgeTotal - m_gapSize;
}

void Vpolyn::markTangledRows()
{
    const int32_t* edges = m_edges.data();
    const int32_t* start = m_rowStart.data();
    uint8_t* tangled = m_rowTangled.data();
    for (int32_t r = 0, rows = rowCount(); r < rows; ++r) {
        uint8_t crossed = 0;
        int32_t k = start[r];
        int32_t end = start[r + 1];
        if (k < end) {
            int32_t before = nextRowX(edges[k]);
            for (++k; k < end; ++k) {
                int32_t next = nextRowX(edges[k]);
                crossed |= uint8_t(before > next);
                before = next;
            }
        }
        tangled[r] = crossed;
    }
}

int32_t Vpolyn::colorAt(int32_t x, int32_t y)
{
    if (m_colors.isNull())
        return 0;
    return m_colors[regionAt(x, y)];
}

void Vpolyn::init(int32_t width, int32_t height, int32_t edgeCapacity, int32_t colorCapacity)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    allocColors(colorCapacity);
    setSize(width, height);
    if (m_rowStart.isNull() || height > m_tableRows) {
        m_rowStart = allocInt(height + 1);
        m_rowCursor = allocInt(height + 1);
        m_rowTangled = allocByte(height + 1);
        m_tableRows = height;
    } else {
        std::fill(m_rowStart.data(), m_rowStart.data() + height + 1, 0);
        std::fill(m_rowTangled.data(), m_rowTangled.data() + height + 1, 0);
    }
    if (m_edges.isNull()) {
        m_edgeTotal = std::max(edgeCapacity, 1);
        m_edges = allocInt(m_edgeTotal);
    }
    m_gapRow = height;
    m_rowStart[height] = m_edgeTotal;
    m_gapSize = m_edgeTotal;
    m_arrivalCount = 0;
    m_hit.row = -1;
}

void Vpolyn::addLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t fill0, int32_t fill1)
{
    int32_t r0 = y0 >> 15;
    int32_t r1 = y1 >> 15;
    if (r0 == r1)
        return;
    int32_t right = fill0;
    int32_t left = fill1;
    if (r1 < r0) {
        std::swap(x0, x1);
        std::swap(r0, r1);
        std::swap(left, right);
    }
    int32_t rows = m_heightFixed >> 15;
    if (m_gapRow > rows)
        return; // the store is closed
    // Colour indexes outside the table are refused, as addEdge does.
    if (right < 0 || right >= m_colors.length())
        right = 0;
    int32_t first = std::max(r0, 0);
    int32_t last = std::min(r1, rows); // exclusive: the bottom row gets no crossing
    int32_t xa = x0 >> 11;
    int32_t xb = x1 >> 11;
    if (r0 >= 0 && xa >= -kNearX && xa < kNearX && xb >= -kNearX && xb < kNearX)
        addCrossings<int32_t>(xa, xb, r0, r1, first, last, left, right);
    else
        addCrossings<int64_t>(xa, xb, r0, r1, first, last, left, right);
}

// The crossings of a downward line from x xa (1/16 pixel) in row r0 to xb in
// row r1, rows first .. last - 1 of them, stepped in integers of type I: 64
// bits hold any line; 32 bits a line that starts in the map and whose ends
// lie within 1024 pixels of x 0 (every sum stays under 2^31), which steps
// several times faster on ARMv5, whose 64-bit division is a long call. Each
// crossing is added as addEdge would add it (x and x at the next row
// clipped to 0 .. 8191), without a call through its slot for every row of
// every line.
template <typename I>
void Vpolyn::addCrossings(int32_t xa, int32_t xb, int32_t r0, int32_t r1, int32_t first, int32_t last, int32_t left,
    int32_t right)
{
    (void)left; // the left colour is not kept
    I step = (I(xb) - xa) * 32768;
    int32_t rows = r1 - r0;
    if (rows > 1) {
        if constexpr (sizeof(I) == sizeof(int32_t))
            step = rows <= smalldivision::kLargestDivisor ? smalldivision::divide(step, rows) : step / rows;
        else
            step /= rows;
    }
    I acc = I(xa) * 32768 + step * (I(first) - r0);
    if (first >= last)
        return;
    // The line's crossings take their slots at once, as one by one they
    // would (the store grows by kGrowSlots whenever its free slots run out).
    int32_t count = last - first;
    while (m_gapSize < count) {
        m_edgeTotal += kGrowSlots;
        m_gapSize += kGrowSlots;
    }
    m_rowStart[m_heightFixed >> 15] = m_edgeTotal;
    m_gapSize -= count;
    if (2 * (m_arrivalCount + count) > m_arrivals.length())
        growArrivals();
    int32_t* arrival = m_arrivals.data() + 2 * m_arrivalCount;
    m_arrivalCount += count;
    int32_t color = right << 13;
    for (int32_t r = first; r < last; ++r, arrival += 2) {
        I next = acc + step;
        int32_t x = int32_t(std::clamp<I>(acc >> 15, 0, kMaxX));
        int32_t dx = int32_t(std::clamp<I>(next >> 15, 0, kMaxX)) - x;
        arrival[0] = x | color | int32_t(uint32_t(dx) << 19);
        arrival[1] = r * 2 + (r == r0 ? 1 : 0);
        acc = next;
    }
}

void Vpolyn::setColorEntry(int32_t index, int32_t value)
{
    if (index >= 0 && index < m_colors.length())
        m_colors[index] = value;
}

void Vpolyn::allocColors(int32_t capacity)
{
    m_colors = allocInt(kColorSlots);
    m_pictureOf = allocInt(kColorSlots);
    m_colorCapacity = std::clamp(capacity, 1, kColorSlots);
    m_colorCount = 1;
}

void Vpolyn::setFillPicture(int32_t index, Ref<Vilib> pictures, int32_t picture)
{
    m_pictures = pictures;
    if (index >= 0 && index < m_pictureOf.length())
        m_pictureOf[index] = picture;
}

int32_t Vpolyn::regionAt(int32_t x, int32_t y)
{
    if (x < 0 || x >= m_widthFixed || y < 0 || y >= m_heightFixed)
        return 0;
    int32_t row = y >> 15;
    int32_t xs = x >> 11;
    if (m_hit.row == row && m_hit.left <= xs && xs < m_hit.right)
        return m_hit.region;
    if (m_arrivalCount > 0) {
        placeArrivals();
        markTangledRows();
    }
    const int32_t* edges = m_edges.data();
    int32_t first = m_rowStart[row];
    int32_t end = rowEnd(row);
    m_hit.row = row;
    m_hit.left = 0;
    m_hit.right = 0x7FFFFFFF;
    m_hit.region = 0;
    if (first >= end)
        return 0;

    int32_t cursor = first;
    int32_t region = 0;
    if (!m_rowTangled[row]) {
        // Walk back from where the last lookup in this row ended to a
        // crossing wholly left of the point (or the row's start): in a row
        // that is not tangled, every crossing before it is wholly left too.
        cursor = std::clamp(m_rowCursor[row], first, end - 1);
        while (!whollyLeft(edges[cursor], xs) && cursor > first)
            --cursor;
        m_rowCursor[row] = cursor;
        if (whollyLeft(edges[cursor], xs)) {
            int32_t c = edges[cursor];
            region = crossingColor(c);
            m_hit.left = std::max(crossingX(c), nextRowX(c));
            ++cursor;
        }
    }
    // Walk forward past every crossing the point lies right of. The span's
    // left bound is where every crossing passed lies wholly left (in a
    // tangled row an earlier one may reach further right than the last).
    for (; cursor < end; ++cursor) {
        int32_t c = edges[cursor];
        if (stopsAt(c, x, y))
            break;
        m_rowCursor[row] = cursor;
        region = crossingColor(c);
        m_hit.left = std::max(m_hit.left, std::max(crossingX(c), nextRowX(c)));
    }
    if (cursor < end) {
        int32_t c = edges[cursor];
        m_hit.right = std::min(crossingX(c), nextRowX(c));
    }
    m_hit.region = region;
    return region;
}

void Vpolyn::draw(
    IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (left >= right || top >= bottom || m_colors.isNull() || m_absScale <= 0)
        return;
    VERIFY(left >= 0 && top >= 0 && right <= stride && int64_t(bottom) * stride <= pixels.length());
    if (m_arrivalCount > 0) {
        placeArrivals();
        markTangledRows();
    }
    int32_t step = m_absScale == 32768 ? 32768 : int32_t((int64_t(1) << 30) / m_absScale);
    int64_t sx = int64_t(left - m_left) * step;
    int32_t* buffer = pixels.data();
    for (int32_t y = top; y < bottom; ++y) {
        int64_t sourceRow = (int64_t(y - m_top) * step) >> 15;
        drawRow(buffer + int64_t(y) * stride + left, right - left, int32_t(std::clamp<int64_t>(sourceRow, -1, 1 << 20)),
            sx, step);
    }
}

// One screen row from source row sourceRow (empty outside the map): solid
// runs between crossings, and on the map pixels an edge crosses, the left and
// right colours blended by the area share the edge leaves to the left.
void Vpolyn::drawRow(int32_t* out, int32_t count, int32_t sourceRow, int64_t sx, int32_t step)
{
    const int32_t* colors = m_colors.data();
    const int32_t* edges = m_edges.data();
    int32_t begin = 0;
    int32_t end = 0;
    if (sourceRow >= 0 && sourceRow < rowCount()) {
        begin = m_rowStart[sourceRow];
        end = rowEnd(sourceRow);
    }
    int32_t run = colors[0];
    int32_t i = 0;
    for (int32_t k = begin; k < end && i < count; ++k) {
        int32_t c = edges[k];
        int32_t a = crossingX(c) << 11;
        int32_t b = a + (crossingDx(c) << 11);
        int32_t d = b - a;
        if (b < a) {
            std::swap(a, b);
            d = -d;
        }
        int32_t floorA = a & ~0x7FFF;
        for (; sx < floorA && i < count; ++i, sx += step) {
            if (run != 0)
                out[i] = run;
        }
        int32_t next = colors[crossingColor(c)];
        int32_t p = floorA + 32768;
        int32_t floorB = b & ~0x7FFF;
        for (; sx < b && i < count; ++i, sx += step) {
            int32_t t;
            if (b <= p)
                t = (a & 0x7FFF) + d / 2;
            else if (sx < p)
                t = 32768 - ((p - a) * (p - a) / d) / 2;
            else if (sx < floorB)
                t = 32768 - int32_t((int64_t((int32_t(sx) & ~0x7FFF) - a + 16384) << 15) / d);
            else
                t = ((b & 0x7FFF) * (b & 0x7FFF) / d) / 2;
            int32_t l = run != 0 ? run : out[i];
            int32_t r = next != 0 ? next : out[i];
            // t is the left colour's share: opaque r + (l - r) * t.
            out[i] = l != r ? pixel::opaque(pixel::lerp(r, l, t)) : r;
        }
        run = next;
    }
    if (run != 0) {
        for (; i < count; ++i)
            out[i] = run;
    }
}
