#include "course/Vpolyn.h"
#include "course/tests/RegionRule.h"
#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int32_t kOne = 32768;
// Rounds to the nearest fixed-point unit, so px(5.25) is 172032. The result must fit 32 bits,
// which holds for sizes below 65536 pixels; the -60000 in the clip test still fits.
int32_t px(double v) { return int32_t(std::lround(v * kOne)); }

// The edge count is only a starting size, because the store grows, but the colour count is a firm
// limit that includes index 0: the default of 8 leaves room for seven colours.
Ref<Vpolyn> makeMap(int32_t width, int32_t height, int32_t edges = 64, int32_t colors = 8)
{
    Ref<Vpolyn> map = create<Vpolyn>();
    map->init(width, height, edges, colors);
    return map;
}

// Copies the packed crossings of one row from left to right, to be unpacked with the crossing
// accessors. Callers close the store with endEdges first, since until then it is still open for
// insertions.
std::vector<int32_t> rowCrossings(Vpolyn& map, int32_t row)
{
    std::vector<int32_t> out;
    for (int32_t k = map.rowBegin(row); k < map.rowEnd(row); ++k)
        out.push_back(map.m_edges[k]);
    return out;
}

// A closed polygon in map pixels, added as edges with the enclosed area's
// fill on the correct side: with y down, a clockwise contour has its inside
// to the right of every edge (fill 1), an anticlockwise one to the left.
void addPolygon(Vpolyn& map, const std::vector<std::pair<double, double>>& pts, int32_t inside, int32_t outside = 0)
{
    // The sum is twice the signed area and only its sign is used. The square (5,5), (20,5),
    // (20,20), (5,20) gives -75 + 300 + 300 - 75 = 450, so the inside goes to fill 1; the same
    // points reversed give -450 and swap the fills. Callers may therefore pass either winding.
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        auto [x0, y0] = pts[i];
        auto [x1, y1] = pts[(i + 1) % pts.size()];
        area += x0 * y1 - x1 * y0;
    }
    int32_t f0 = area >= 0 ? outside : inside;
    int32_t f1 = area >= 0 ? inside : outside;
    for (size_t i = 0; i < pts.size(); ++i) {
        auto [x0, y0] = pts[i];
        auto [x1, y1] = pts[(i + 1) % pts.size()];
        map.addLine(px(x0), px(y0), px(x1), px(y1), f0, f1);
    }
}

// Even-odd point-in-polygon test, the obvious model.
bool inside(const std::vector<std::pair<double, double>>& pts, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        // Comparing with a strict > on both ends keeps a vertex at exactly height y from counting
        // twice where the contour passes through it. It also skips horizontal edges, so the
        // divisor yj - yi cannot be zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

double distanceToEdges(const std::vector<std::pair<double, double>>& pts, double x, double y)
{
    double best = 1e9;
    for (size_t i = 0; i < pts.size(); ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % pts.size()];
        double dx = bx - ax, dy = by - ay;
        // The clamp keeps the nearest point on the segment instead of on its endless line.
        // Neighbouring points must differ, because the squared length is the divisor.
        double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        double ex = ax + t * dx - x, ey = ay + t * dy - y;
        best = std::min(best, ex * ex + ey * ey);
    }
    return std::sqrt(best);
}

// Each segment must have the other's ends on opposite sides of it or on it. Touching counts as
// crossing, and so do two segments on one line even if they lie apart, because all four signs are
// then 0. Callers thus reject a few shapes that would have been fine.
bool segmentsCross(
    std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c, std::pair<double, double> d)
{
    auto orient = [](auto p, auto q, auto r) {
        double v = (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
        return (v > 0) - (v < 0);
    };
    int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    return o1 * o2 <= 0 && o3 * o4 <= 0;
}

// Compares only edges that share no vertex, since neighbours always touch: j starts two after i,
// and the last edge is not compared with the first because both meet in pts[0]. A triangle has no
// such pair and always passes.
bool isSimple(const std::vector<std::pair<double, double>>& pts)
{
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (segmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n]))
                return false;
        }
    return true;
}

// A random star-shaped simple polygon with whole-pixel vertices (the
// rounding can fold a small star, so those are drawn again).
std::vector<std::pair<double, double>> randomStar(std::mt19937& rng, double cx, double cy, double rmin, double rmax)
{
    std::uniform_real_distribution<double> radius(rmin, rmax);
    // Gives 3 to 11 corners. Sorting the angles below makes the contour run round the centre once.
    int n = 3 + int(rng() % 9);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i)
        angles.push_back(std::uniform_real_distribution<double>(0, 6.283185307179586)(rng));
    std::sort(angles.begin(), angles.end());
    std::vector<std::pair<double, double>> pts;
    for (double a : angles) {
        double r = radius(rng);
        pts.push_back({ std::round(cx + r * std::cos(a)), std::round(cy + r * std::sin(a)) });
    }
    // Rounding can put two neighbouring corners on the same pixel, and the zero-length edge
    // between them would break the division in distanceToEdges.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    // The retry goes on with the same generator, already advanced, so it draws a different star
    // and not the same one again.
    if (pts.size() < 3 || !isSimple(pts))
        return randomStar(rng, cx, cy, rmin, rmax);
    // Turns about half the stars round, so both signs of the area in addPolygon are exercised.
    if (rng() % 2)
        std::reverse(pts.begin(), pts.end());
    return pts;
}

TEST(VpolynLines, HorizontalLineAddsNoCrossing)
{
    Ref<Vpolyn> map = makeMap(32, 32);
    // The ends differ in height but both lie in row 5, and a line gives one crossing per row from
    // its top row up to, but not including, its bottom row.
    map->addLine(px(2), px(5.25), px(20), px(5.75), 1, 0);
    EXPECT_EQ(map->endEdges(), 0);
}

TEST(VpolynLines, LineCoversTopRowButNotBottomRow)
{
    Ref<Vpolyn> map = makeMap(32, 32);
    // The top, 10.5, lies in row 10 and the bottom, 13.2, in row 13, which leaves rows 10, 11 and
    // 12. The fractions play no part in which rows are covered.
    map->addLine(px(4), px(10.5), px(4), px(13.2), 1, 0);
    EXPECT_EQ(map->endEdges(), 3);
    for (int32_t row = 0; row < 32; ++row)
        EXPECT_EQ(rowCrossings(*map, row).size(), (row >= 10 && row <= 12) ? 1u : 0u) << "row " << row;
}

TEST(VpolynLines, CrossingsStepEvenlyInSixteenths)
{
    // From (0, 0) down to (12, 4): 3 pixels = 48 sixteenths per row.
    Ref<Vpolyn> map = makeMap(32, 32);
    map->addLine(0, 0, px(12), px(4), 1, 0);
    map->endEdges();
    // The crossings are at 0, 48, 96 and 144: x belongs to the top of the row, and dx is the way
    // to the top of the next.
    for (int32_t row = 0; row < 4; ++row) {
        auto c = rowCrossings(*map, row);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(Vpolyn::crossingX(c[0]), 48 * row);
        EXPECT_EQ(Vpolyn::crossingDx(c[0]), 48);
        EXPECT_EQ(Vpolyn::crossingColor(c[0]), 1);
    }
}

// The crossings the line rule gives, worked out in 64 bits: row by row from
// the top row, x stepping by (xb - xa) / rows and clipped to 0 .. 8191 at
// this row and the next, in the map's rows only; the right-hand colour is
// fill 0 going down, fill 1 going up. Row and packed crossing, by row.
std::vector<std::pair<int32_t, int32_t>> lineModel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t rows)
{
    int64_t r0 = y0 >> 15, r1 = y1 >> 15;
    int32_t color = 1;
    if (r1 < r0) {
        std::swap(x0, x1);
        std::swap(r0, r1);
        color = 2;
    }
    std::vector<std::pair<int32_t, int32_t>> out;
    int64_t xa = x0 >> 11, xb = x1 >> 11;
    int64_t step = (xb - xa) * 32768;
    if (r1 - r0 > 1)
        step /= r1 - r0;
    for (int64_t r = std::max<int64_t>(r0, 0); r < std::min<int64_t>(r1, rows); ++r) {
        int64_t acc = xa * 32768 + step * (r - r0);
        int32_t x = int32_t(std::clamp<int64_t>(acc >> 15, 0, 8191));
        int32_t next = int32_t(std::clamp<int64_t>((acc + step) >> 15, 0, 8191));
        out.push_back({ int32_t(r), Vpolyn::packCrossing(x, color, next - x) });
    }
    return out;
}

TEST(VpolynLines, EveryLineStepsAsItsRuleSays)
{
    // Lines in and far beyond the map, steep and flat, on both sides of the
    // ends 1024 pixels out beyond which the steps are taken in 64 bits.
    Ref<Vpolyn> map = create<Vpolyn>();
    std::mt19937 rng(3);
    const int32_t kSpans[] = { 600, 1023, 1025, 2000, 70000 };
    for (int32_t span : kSpans) {
        for (int32_t i = 0; i < 3000; ++i) {
            // Beyond 65536 pixels a coordinate wraps around the 32 bits of a
            // fixed-point number, as a damaged file's can.
            auto coordinate = [&](int32_t limit) {
                return int32_t((int64_t(rng() % uint32_t(2 * limit + 1)) - limit) * 32768 + int32_t(rng() % 32768));
            };
            int32_t x0 = coordinate(span), x1 = coordinate(span);
            int32_t y0 = coordinate(span / 2), y1 = coordinate(span / 2);
            map->init(512, 512, 64, 8);
            map->addLine(x0, y0, x1, y1, 1, 2);
            std::vector<std::pair<int32_t, int32_t>> want = lineModel(x0, y0, x1, y1, 512);
            // As many crossings as the rule gives, and each row's the rule's.
            ASSERT_EQ(map->endEdges(), int32_t(want.size())) << x0 << "," << y0 << " " << x1 << "," << y1;
            std::vector<std::pair<int32_t, int32_t>> got;
            for (auto [row, crossing] : want)
                for (int32_t c : rowCrossings(*map, row))
                    got.push_back({ row, c });
            ASSERT_EQ(got, want) << x0 << "," << y0 << " " << x1 << "," << y1;
        }
    }
}

TEST(VpolynLines, UpwardLineUsesFillOneOnItsRight)
{
    Ref<Vpolyn> map = makeMap(32, 32);
    // Going up, the larger x is on the right hand of the line, so the crossing takes fill 1, here
    // 4. A downward line takes fill 0 instead, as the left side of the square in the next test
    // shows.
    map->addLine(px(5), px(8), px(5), px(2), 3, 4);
    map->endEdges();
    auto c = rowCrossings(*map, 4);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(Vpolyn::crossingColor(c[0]), 4);
}

// The two vertical sides are enough, because the top and bottom would add no crossings. Each is
// given k as fill 0: on the downward side that is the region to the right, on the upward side the
// one to the left, so both mean the inside.
TEST(VpolynLookup, SquareDrawnDownLeftAndUpRight)
{
    Ref<Vpolyn> map = makeMap(64, 64);
    int32_t k = map->addColor(0xFF00FF00);
    ASSERT_EQ(k, 1);
    map->addLine(px(10), px(10), px(10), px(20), k, 0); // left side, downward
    map->addLine(px(30), px(20), px(30), px(10), k, 0); // right side, upward
    map->endEdges();
    for (int32_t row = 10; row < 20; ++row) {
        auto c = rowCrossings(*map, row);
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(Vpolyn::crossingColor(c[0]), k);
        EXPECT_EQ(Vpolyn::crossingColor(c[1]), 0);
    }
    EXPECT_EQ(map->regionAt(px(15), px(15)), k);
    EXPECT_EQ(map->colorAt(px(15), px(15)), int32_t(0xFF00FF00));
    EXPECT_EQ(map->regionAt(px(5), px(15)), 0);
    EXPECT_EQ(map->regionAt(px(35), px(15)), 0);
    EXPECT_EQ(map->regionAt(px(15), px(25)), 0);
}

TEST(VpolynLookup, ClosedShapesLeaveOnlyRegionZeroOutside)
{
    Ref<Vpolyn> map = makeMap(64, 48);
    addPolygon(*map, { { 4, 4 }, { 40, 6 }, { 30, 30 } }, map->addColor(0x112233));
    addPolygon(*map, { { 44, 10 }, { 60, 10 }, { 60, 20 }, { 44, 20 } }, map->addColor(0x445566));
    map->endEdges();
    for (int32_t row = 0; row < 48; ++row) {
        int32_t lastX = 0;
        // Finds the first pixel wholly right of the crossing's whole run in this row. A crossing
        // at 48 with dx 20 ends at 68, and 68 / 16 + 1 is pixel 5. A negative dx moves left and
        // adds nothing.
        for (int32_t c : rowCrossings(*map, row))
            lastX = std::max(lastX, (Vpolyn::crossingX(c) + std::max(Vpolyn::crossingDx(c), 0)) / 16 + 1);
        for (int32_t x = lastX; x < 64; ++x)
            EXPECT_EQ(map->regionAt(px(x + 0.5), px(row + 0.5)), 0) << x << "," << row;
    }
    for (int32_t y : { -1, 48, 1000 })
        EXPECT_EQ(map->regionAt(px(10), px(y)), 0);
    for (int32_t x : { -1, 64, 1000 })
        EXPECT_EQ(map->regionAt(px(x), px(10)), 0);
    // The extreme values check that the range tests hold at the ends of the 32-bit range.
    EXPECT_EQ(map->regionAt(INT32_MIN, INT32_MIN), 0);
    EXPECT_EQ(map->regionAt(INT32_MAX, INT32_MAX), 0);
}

TEST(VpolynStore, EdgesLeavingOneVertexAreOrderedBySlope)
{
    // Two edges leave (20, 5) downward; the one going left (smaller dx) is
    // inserted second but must come first in the row.
    Ref<Vpolyn> map = makeMap(64, 64);
    map->addLine(px(20), px(5), px(30), px(15), 1, 0);
    map->addLine(px(20), px(5), px(10), px(15), 2, 0);
    map->endEdges();
    auto c = rowCrossings(*map, 5);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(Vpolyn::crossingX(c[0]), Vpolyn::crossingX(c[1]));
    EXPECT_LT(Vpolyn::crossingDx(c[0]), Vpolyn::crossingDx(c[1]));
    EXPECT_EQ(Vpolyn::crossingColor(c[0]), 2);
    // Below the vertex row the order is by x anyway.
    auto d = rowCrossings(*map, 6);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_LT(Vpolyn::crossingX(d[0]), Vpolyn::crossingX(d[1]));
}

TEST(VpolynStore, EqualXWithoutFirstRowGoesAfterExisting)
{
    Ref<Vpolyn> map = makeMap(32, 32);
    map->addEdge(100, 3, 90, 0, 1, false);
    // With the last argument false, equal x keeps the order of insertion; the smaller third
    // argument, 80 against 90, does not bring this crossing forward.
    map->addEdge(100, 3, 80, 0, 2, false);
    map->endEdges();
    auto c = rowCrossings(*map, 3);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(Vpolyn::crossingColor(c[0]), 1);
    EXPECT_EQ(Vpolyn::crossingColor(c[1]), 2);
}

// The insertion rule applied one crossing at a time, the obvious model of a
// row: after every crossing with a smaller x, and after those with an equal
// x unless the new one starts its edge and has the smaller dx.
void insertIntoRow(std::vector<int32_t>& row, int32_t crossing, bool firstRow)
{
    int32_t x = Vpolyn::crossingX(crossing);
    size_t slot = 0;
    while (slot < row.size()) {
        int32_t cx = Vpolyn::crossingX(row[slot]);
        if (cx > x || (cx == x && firstRow && Vpolyn::crossingDx(crossing) < Vpolyn::crossingDx(row[slot])))
            break;
        ++slot;
    }
    row.insert(row.begin() + std::ptrdiff_t(slot), crossing);
}

TEST(VpolynStore, RowsHoldTheirCrossingsAsInsertingOneByOneWould)
{
    // Crossings in scattered rows, many at equal x and some of them first
    // rows; a lookup now and then while the map is built puts the crossings
    // so far into their rows and the later ones must still find their places.
    struct Case {
        const char* what;
        int32_t capacity;
        int32_t crossings;
        int32_t lookupEvery; // 0: none before endEdges
    };
    const Case kCases[] = {
        { "all placed at the end", 4000, 3000, 0 },
        { "lookups while building", 4000, 3000, 97 },
        { "the store grows twice", 100, 4200, 0 },
        { "grows, with lookups", 100, 4200, 501 },
    };
    for (const Case& k : kCases) {
        Ref<Vpolyn> map = makeMap(256, 64, k.capacity, 16);
        std::vector<std::vector<int32_t>> model(64);
        std::mt19937 rng(11);
        for (int32_t i = 0; i < k.crossings; ++i) {
            int32_t row = int32_t(rng() % 64);
            int32_t x = int32_t(rng() % 24) * 160; // few places, so ties are common
            int32_t xNext = x + int32_t(rng() % 41) - 20;
            int32_t color = 1 + int32_t(rng() % 15);
            bool first = rng() % 2 != 0;
            map->addEdge(x, row, xNext, 0, color, first);
            insertIntoRow(model[size_t(row)], Vpolyn::packCrossing(x, color, std::max(xNext, 0) - x), first);
            if (k.lookupEvery && i % k.lookupEvery == 0)
                map->regionAt(px(rng() % 256), px(row));
        }
        int32_t grown = std::max(0, k.crossings - k.capacity + 2047) / 2048;
        EXPECT_EQ(map->m_edgeTotal, k.capacity + 2048 * grown) << k.what;
        EXPECT_EQ(map->endEdges(), k.crossings) << k.what;
        for (int32_t row = 0; row < 64; ++row)
            ASSERT_EQ(rowCrossings(*map, row), model[size_t(row)]) << k.what << ", row " << row;
    }
}

TEST(VpolynStore, GrowsOnceAfter2048ExtraCrossings)
{
    constexpr int32_t kCapacity = 100;
    Ref<Vpolyn> map = makeMap(512, 512, kCapacity);
    // Insertions in scattered row order exercise the gap moving both ways.
    std::mt19937 rng(7);
    std::vector<std::pair<int32_t, int32_t>> added;
    // The 101st insertion finds the store full and adds room for 2048 more. The loop stops at
    // exactly 2148, so the total shows a single growth and the gap is used up to 0.
    for (int32_t i = 0; i < kCapacity + 2048; ++i) {
        int32_t row = int32_t(rng() % 512);
        int32_t x = int32_t(rng() % 8192);
        map->addEdge(x, row, x, 0, 1 + (i % 5), false);
        added.push_back({ row, x });
    }
    EXPECT_EQ(map->m_edgeTotal, kCapacity + 2048);
    EXPECT_EQ(map->m_gapSize, 0);
    EXPECT_EQ(map->endEdges(), kCapacity + 2048);
    // Every crossing is in its row, rows are sorted, nothing was lost.
    std::vector<std::vector<int32_t>> expected(512);
    for (auto [row, x] : added)
        expected[row].push_back(x);
    for (int32_t row = 0; row < 512; ++row) {
        std::sort(expected[row].begin(), expected[row].end());
        // Only x is compared, so crossings that share a row and an x may stand in either order.
        std::vector<int32_t> got;
        for (int32_t c : rowCrossings(*map, row))
            got.push_back(Vpolyn::crossingX(c));
        EXPECT_EQ(got, expected[row]) << "row " << row;
    }
    // The store is full, so accepting this crossing would have forced another growth; an unchanged
    // total proves it was refused.
    map->addEdge(5, 5, 5, 0, 1, false);
    EXPECT_EQ(map->m_edgeTotal, kCapacity + 2048) << "a closed store takes no more crossings";
}

TEST(VpolynStore, ReinitKeepsTheGrownStore)
{
    Ref<Vpolyn> map = makeMap(64, 64, 4);
    // The fifth crossing exceeds the capacity of 4 and grows the store to 2052.
    for (int32_t i = 0; i < 10; ++i)
        map->addEdge(i * 16, i, i * 16, 0, 1, false);
    map->endEdges();
    EXPECT_EQ(map->m_edgeTotal, 4 + 2048);
    // A smaller request does not shrink the store, but the old crossings must be gone, which the
    // count of 0 and the empty lookup show.
    map->init(64, 32, 4, 8);
    EXPECT_EQ(map->m_edgeTotal, 4 + 2048);
    EXPECT_EQ(map->endEdges(), 0);
    EXPECT_EQ(map->regionAt(px(30), px(5)), 0);
    // A taller map than the first gets row tables of its own size.
    map->init(64, 128, 4, 8);
    map->addLine(px(10), px(100), px(10), px(120), 1, 0);
    // Rows 100 to 119 are covered, all of them beyond the rows of both earlier sizes.
    EXPECT_EQ(map->endEdges(), 20);
    EXPECT_EQ(map->regionAt(px(20), px(110)), 1);
}

TEST(VpolynColors, TableSharesEqualColoursAndDropsBeyondCapacity)
{
    // Index 0 takes one of the three places, so only two real colours fit. A repeated colour
    // returns its old index and uses no place.
    Ref<Vpolyn> map = makeMap(16, 16, 16, 3);
    EXPECT_EQ(map->addColor(0), 0);
    EXPECT_EQ(map->addColor(0x00FF0000), 1);
    EXPECT_EQ(map->addColor(0x0000FF00), 2);
    EXPECT_EQ(map->addColor(0x00FF0000), 1);
    EXPECT_EQ(map->addColor(0x000000FF), 0) << "beyond the capacity of 3: dropped";
    EXPECT_EQ(map->m_colorCount, 3);
    // Capacities beyond 64 stop at 64: indexes must fit six bits.
    map->init(16, 16, 16, 1000);
    for (int32_t i = 1; i < 64; ++i)
        EXPECT_EQ(map->addColor(i), i);
    EXPECT_EQ(map->addColor(64), 0);
}

TEST(VpolynColors, OutOfRangeIndexesAreRefused)
{
    Ref<Vpolyn> map = makeMap(32, 32);
    // Both lines run downward, so the bad index is the one that would colour the region on the
    // right. The check below holds whether such a crossing is stored with colour 0 or left out.
    map->addLine(px(5), px(1), px(5), px(9), 64, 0); // index 64 does not fit
    map->addLine(px(9), px(1), px(9), px(9), -3, 0);
    map->setColorEntry(64, 0x123456);
    map->setColorEntry(-1, 0x123456);
    map->setFillPicture(99, nullptr, 7);
    map->endEdges();
    for (int32_t c : rowCrossings(*map, 4))
        EXPECT_EQ(Vpolyn::crossingColor(c), 0);
    EXPECT_EQ(map->regionAt(px(7), px(4)), 0);
}

TEST(VpolynClip, CrossingsOutsideTheMapAreClipped)
{
    Ref<Vpolyn> map = makeMap(512, 64);
    // Left of x 0: stored at 0, and the region right of it starts there.
    map->addLine(px(-40), px(2), px(-40), px(6), 1, 0);
    map->addLine(px(20), px(6), px(20), px(2), 1, 0);
    // Right of 8191 sixteenths (beyond 512 pixels): stored at 8191.
    map->addLine(px(500), px(10), px(500), px(14), 2, 0);
    map->addLine(px(900), px(14), px(900), px(10), 2, 0);
    // Rows above and below the map are dropped, the rest is kept.
    map->addLine(px(100), px(-50), px(100), px(90), 3, 0);
    map->addLine(px(120), px(90), px(120), px(-20), 3, 0);
    map->endEdges();
    auto left = rowCrossings(*map, 3);
    // Row 3 holds the clipped edge at 0, then 320, 1600 and 1920 for the edges at x 20, 100 and
    // 120.
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(Vpolyn::crossingX(left[0]), 0);
    EXPECT_EQ(Vpolyn::crossingDx(left[0]), 0);
    EXPECT_EQ(map->regionAt(0, px(3.5)), 1);
    EXPECT_EQ(map->regionAt(px(10), px(3.5)), 1);
    auto right = rowCrossings(*map, 12);
    ASSERT_EQ(right.size(), 4u);
    EXPECT_EQ(Vpolyn::crossingX(right[3]), 8191);
    // Pixel 511.5 is 8184 sixteenths, still left of the clipped edge at 8191, so the region stays
    // filled to the map's last pixel.
    EXPECT_EQ(map->regionAt(px(511.5), px(12.5)), 2);
    for (int32_t row : { 0, 40, 63 })
        EXPECT_EQ(map->regionAt(px(110), px(row + 0.5)), 3) << row;
    // Lines far outside add nothing and take no time.
    map->init(512, 64, 16, 8);
    map->addLine(px(10), px(-60000), px(10), px(-1), 1, 0);
    // Of all the rows this line spans, only the 64 of the map may produce crossings; the line
    // before it lies wholly above the map and adds none. Without clipping first, the loop over
    // rows would be enormous.
    map->addLine(px(10), INT32_MIN, px(10), INT32_MAX, 1, 0);
    EXPECT_EQ(map->endEdges(), 64);
}

// The point lookup against an obvious model: random star polygons, nested
// inside each other with the outer fill on the inner's outside, checked at
// every pixel centre more than a quarter pixel from an edge.
TEST(VpolynLookup, MatchesPointInPolygonModel)
{
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 12; ++trial) {
        Ref<Vpolyn> map = makeMap(128, 96, 32, 8);
        int32_t outerFill = map->addColor(0x10 + trial);
        int32_t innerFill = map->addColor(0x1000 + trial);
        auto outer = randomStar(rng, 64, 48, 30, 46);
        auto inner = randomStar(rng, 64, 48, 4, 12);
        // Tests for corners inside and for crossing edges are both needed, since a notch of the
        // outer star can cut through an inner edge whose ends are both inside. The shapes are
        // captured by reference, so each call sees the latest ones.
        auto nested = [&] {
            for (size_t i = 0; i < inner.size(); ++i) {
                if (!inside(outer, inner[i].first, inner[i].second))
                    return false;
                for (size_t j = 0; j < outer.size(); ++j)
                    if (segmentsCross(inner[i], inner[(i + 1) % inner.size()], outer[j], outer[(j + 1) % outer.size()]))
                        return false;
            }
            return true;
        };
        // A new inner star is drawn at each failure, and at every twentieth the outer one too,
        // because some outer stars have no room for an inner one round the centre.
        for (int attempt = 0; !nested(); ++attempt) {
            if (attempt % 20 == 19)
                outer = randomStar(rng, 64, 48, 30, 46);
            inner = randomStar(rng, 64, 48, 4, 12);
        }
        addPolygon(*map, outer, outerFill);
        // The inner star names the outer fill as its outside. Its right-hand crossings would
        // otherwise say 0 and cut a hole in the outer region from there to the next crossing.
        addPolygon(*map, inner, innerFill, outerFill);
        map->endEdges();
        int checked = 0;
        for (int32_t y = 0; y < 96; ++y) {
            for (int32_t x = 0; x < 128; ++x) {
                double cx = x + 0.5, cy = y + 0.5;
                if (std::min(distanceToEdges(outer, cx, cy), distanceToEdges(inner, cx, cy)) < 0.25)
                    continue;
                bool inOuter = inside(outer, cx, cy);
                bool inInner = inside(inner, cx, cy) && inOuter;
                int32_t want = inInner ? innerFill : inOuter ? outerFill : 0;
                ASSERT_EQ(map->regionAt(px(cx), px(cy)), want) << "trial " << trial << " at " << x << "," << y;
                ++checked;
            }
        }
        // Requires more than 6144 of the 12288 pixels to be compared, so the test cannot pass by
        // skipping nearly everything near edges.
        EXPECT_GT(checked, 128 * 96 / 2);
    }
}

// Lookups in any order (which moves the row cursors and the span cache
// around) give what a lookup on a fresh copy gives.
TEST(VpolynLookup, CursorAndCacheDoNotChangeAnswers)
{
    std::mt19937 rng(99);
    // The generator is taken by value, so the same seed builds the same map each time. One copy
    // keeps its lookup history while the fresh ones have none, and any difference must come from
    // that history.
    auto build = [&](std::mt19937 shapeRng) {
        Ref<Vpolyn> map = makeMap(128, 64, 32, 16);
        for (int i = 0; i < 6; ++i) {
            // The centres are 20 pixels apart and the radii at most 9, which leaves at least 2
            // pixels between stars before rounding.
            auto star = randomStar(shapeRng, 12 + 20 * i, 32, 3, 9); // apart: edges never cross
            addPolygon(*map, star, map->addColor(i + 1));
        }
        map->endEdges();
        return map;
    };
    Ref<Vpolyn> walked = build(std::mt19937(5));
    // Reaches a little past both sides of the map so that lookups outside it also move through the
    // cursor and cache.
    std::uniform_int_distribution<int32_t> ux(-1000, 128 * kOne + 1000);
    std::uniform_int_distribution<int32_t> uy(0, 64 * kOne - 1);
    for (int i = 0; i < 20000; ++i) {
        int32_t x = ux(rng);
        int32_t y = uy(rng);
        if (i % 3 == 0) // short hops along a row, the cursor's strong case
            y = (i / 3 % 64) * kOne + 100;
        Ref<Vpolyn> fresh = build(std::mt19937(5));
        ASSERT_EQ(walked->regionAt(x, y), fresh->regionAt(x, y)) << x << "," << y;
        // The break comes after the comparison at i = 2001, so 2002 lookups are compared.
        if (i > 2000)
            break; // rebuilding the fresh copy is the slow part
    }
    // Sweeps right-to-left and left-to-right agree with each other.
    for (int32_t row = 0; row < 64; ++row) {
        std::vector<int32_t> forward, backward;
        // Shifting by 11 multiplies by 2048, one sixteenth of a pixel, so each sweep visits every
        // position a crossing can have. The 20000 added to y is less than 32768 and stays in the
        // row.
        for (int32_t x = 0; x < 128 * 16; ++x)
            forward.push_back(walked->regionAt(x << 11, row * kOne + 20000));
        for (int32_t x = 128 * 16 - 1; x >= 0; --x)
            backward.push_back(walked->regionAt(x << 11, row * kOne + 20000));
        std::reverse(backward.begin(), backward.end());
        ASSERT_EQ(forward, backward) << "row " << row;
    }
}

// Rows whose crossings cross inside the row (a vertex snapped to its row
// puts them so): the answer is the walk's from the row's first crossing
// whatever the cursor, and a remembered span holds only points of that
// answer at every height within the row.
TEST(VpolynLookup, TangledRowsAnswerAsTheWalkFromTheRowsStart)
{
    struct Crossing {
        int32_t x, dx, color; // 1/16 pixel
    };
    struct Case {
        const char* what;
        std::vector<Crossing> row; // in store order
    } cases[] = {
        { "one reaching past the next", { { 2135, 0, 1 }, { 2434, 14, 19 }, { 2440, 0, 4 }, { 2500, -9, 4 } } },
        { "equal tops, the steeper first", { { 900, 0, 1 }, { 907, 1, 2 }, { 907, 0, 3 }, { 950, 0, 0 } } },
        { "one across three", { { 100, 60, 1 }, { 120, 0, 2 }, { 130, -4, 3 }, { 140, 2, 5 }, { 200, 0, 0 } } },
        { "leaning back over two", { { 300, 0, 1 }, { 310, 0, 2 }, { 318, 0, 3 }, { 322, -20, 4 }, { 400, 0, 0 } } },
    };
    constexpr int32_t kRow = 1;
    const int32_t heights[] = { 0, 5000, 16384, 27000, 0x7FFF };
    for (const Case& c : cases) {
        Ref<Vpolyn> map = makeMap(512, 3, 64, 32);
        map->addEdge(0, 0, 0, 0, 1, true); // an ordinary row beside it
        map->addEdge(4000, 0, 4001, 0, 0, true);
        for (const Crossing& k : c.row)
            map->addEdge(k.x, kRow, k.x + k.dx, 0, k.color, false);
        map->endEdges();
        EXPECT_FALSE(map->rowTangled(0)) << c.what;
        ASSERT_TRUE(map->rowTangled(kRow)) << c.what;
        int32_t lo = c.row.front().x - 8, hi = c.row.back().x + 8;
        for (int32_t cursor = map->rowBegin(kRow); cursor < map->rowEnd(kRow); ++cursor) {
            for (int32_t xs = lo; xs < hi; ++xs) {
                for (int32_t h : heights) {
                    int32_t x = (xs << 11) + 1024, y = kRow * kOne + h;
                    map->m_rowCursor[kRow] = cursor;
                    map->invalidateHit();
                    int32_t want = regionByRule(*map, x, y);
                    ASSERT_EQ(map->regionAt(x, y), want)
                        << c.what << ": cursor " << cursor << " at " << xs << "/16, " << h;
                    // Every point of the remembered span has that answer.
                    Vpolyn::Hit span = map->m_hit;
                    for (int32_t s = std::max(span.left, lo); s < std::min(span.right, hi); ++s)
                        for (int32_t h2 : heights)
                            ASSERT_EQ(regionByRule(*map, (s << 11) + 1024, kRow * kOne + h2), span.region)
                                << c.what << ": span " << span.left << ".." << span.right << " of the lookup at " << xs
                                << "/16 holds " << s << "/16";
                }
            }
        }
    }
}

// The two lines add 20 crossings to a store made for 8, so it has grown and is still open, with
// unused room, when the lookup runs.
TEST(VpolynLookup, LookupBeforeEndEdgesStaysInsideTheStore)
{
    Ref<Vpolyn> map = makeMap(64, 64, 8);
    map->addLine(px(10), px(10), px(10), px(20), 1, 0);
    map->addLine(px(20), px(20), px(20), px(10), 1, 0);
    EXPECT_EQ(map->regionAt(px(15), px(15)), 1);
    EXPECT_EQ(map->regionAt(px(25), px(15)), 0);
}

// Drawing --------------------------------------------------------------

struct Frame {
    // The initialisers run in the order of these fields. Pixels are stored row by row and the
    // accessor does no range check, so callers must stay within width and height.
    int32_t width, height;
    IntArray pixels;
    Frame(int32_t w, int32_t h, int32_t fill)
        : width(w)
        , height(h)
        , pixels(allocInt(w * h))
    {
        std::fill(pixels.data(), pixels.data() + w * h, fill);
    }
    int32_t at(int32_t x, int32_t y) const { return pixels[y * width + x]; }
};

// Every draw in these tests comes after this call. The scale is set before renderChangeDetect, and
// the test of solid pixels then takes its frame size from the resulting m_left to m_bottom.
void layOut(Vpolyn& map, int32_t scale)
{
    map.setScale(scale);
    map.renderChangeDetect(0, 0, kOne);
}

TEST(VpolynDraw, ColourZeroLeavesTheFrameAlone)
{
    Ref<Vpolyn> map = makeMap(40, 30);
    // The edges exist but have index 0 on both sides, so the check of all 1200 pixels also shows
    // that no edge blends anything into the frame.
    addPolygon(*map, { { 5, 5 }, { 20, 5 }, { 20, 20 }, { 5, 20 } }, 0);
    map->endEdges();
    layOut(*map, kOne);
    Frame frame(40, 30, 0x12345678);
    map->draw(frame.pixels, 40, 30, 0, 0, 40, 30);
    for (int32_t i = 0; i < 40 * 30; ++i)
        ASSERT_EQ(frame.pixels[i], 0x12345678) << i;
}

TEST(VpolynDraw, VerticalEdgeAtHalfPixelBlendsHalfAndHalf)
{
    Ref<Vpolyn> map = makeMap(32, 8);
    int32_t red = map->addColor(int32_t(0xFFFF0000));
    map->addLine(px(10.5), 0, px(10.5), px(8), red, 0);
    map->endEdges();
    layOut(*map, kOne);
    // Blue is 254, an even number, so half of it is exactly 127, or 7F. Half of red's 255 is 127.5
    // and is expected rounded down to 7F too.
    Frame frame(32, 8, int32_t(0xFF0000FE));
    map->draw(frame.pixels, 32, 8, 0, 0, 32, 8);
    for (int32_t y = 0; y < 8; ++y) {
        EXPECT_EQ(frame.at(9, y), int32_t(0xFF0000FE)) << "left of the edge: the frame";
        EXPECT_EQ(frame.at(10, y), int32_t(0xFF7F007F)) << "half blue, half red";
        EXPECT_EQ(frame.at(11, y), int32_t(0xFFFF0000));
        EXPECT_EQ(frame.at(31, y), int32_t(0xFFFF0000)) << "open to the right: filled to the clip";
    }
}

// Away from edges the drawing shows exactly the colour the lookup reports,
// at scale 1 and magnified.
TEST(VpolynDraw, SolidPixelsAgreeWithTheLookup)
{
    std::mt19937 rng(3);
    for (int32_t scale : { kOne, 3 * kOne, kOne / 2 }) {
        Ref<Vpolyn> map = makeMap(96, 64, 32, 8);
        std::vector<std::vector<std::pair<double, double>>> stars;
        for (int i = 0; i < 3; ++i) {
            // The centres are 28 apart and the radii reach 26, so stars can overlap each other and
            // stick out at the sides. The expected colour is therefore asked from colorAt and not
            // worked out from the polygons.
            stars.push_back(randomStar(rng, 20 + 28 * i, 32, 5, 26));
            addPolygon(*map, stars.back(), map->addColor(int32_t(0xFF000000u | (0x402010u * uint32_t(i + 1)))));
        }
        map->endEdges();
        layOut(*map, scale);
        int32_t w = map->m_right - map->m_left, h = map->m_bottom - map->m_top;
        Frame frame(w, h, int32_t(0xFF808080));
        map->draw(frame.pixels, w, h, 0, 0, w, h);
        // This is the distance in map units from one screen pixel to the next: 65536 at half size
        // and 10922 at three times. The latter is cut off, so screen column 3 is at 32766 and
        // still falls in map pixel 0.
        int32_t step = scale == kOne ? kOne : int32_t((int64_t(1) << 30) / scale);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // The products are formed in 64 bits. The shift drops the fraction of y at once,
                // while x keeps its fraction until the floor below.
                double mx = (int64_t(x) * step) / double(kOne), my = (int64_t(y) * step >> 15);
                double near = 1e9;
                for (auto& s : stars)
                    near = std::min(near, distanceToEdges(s, std::floor(mx) + 0.5, my + 0.5));
                // Pixels this near to an edge may be blends of two colours, which colorAt cannot
                // report.
                if (near < 1.5)
                    continue;
                int32_t c = map->colorAt(px(std::floor(mx) + 0.5), px(my + 0.5));
                ASSERT_EQ(frame.at(x, y), c == 0 ? int32_t(0xFF808080) : c) << scale << " " << x << "," << y;
            }
        }
    }
}

TEST(VpolynDraw, MagnifiedMapRepeatsOneBlendPerMapPixel)
{
    Ref<Vpolyn> map = makeMap(16, 4);
    int32_t white = map->addColor(int32_t(0xFFFFFFFF));
    // The edge moves 4.5 pixels over 4 rows, or 18 sixteenths per row, so in row 0 it runs from 52
    // to 70 and touches map pixels 3 and 4.
    map->addLine(px(3.25), 0, px(7.75), px(4), white, 0); // a slanted edge
    map->endEdges();
    layOut(*map, kOne);
    Frame unit(16, 4, int32_t(0xFF000000));
    map->draw(unit.pixels, 16, 4, 0, 0, 16, 4);
    layOut(*map, 4 * kOne);
    Frame frame(64, 16, int32_t(0xFF000000));
    map->draw(frame.pixels, 64, 16, 0, 0, 64, 16);
    // Each block starts with the blend of its map pixel at scale 1 and keeps
    // it over the block's rows; the edge's own end pixel may finish solid.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            if (x % 4 == 0) {
                ASSERT_EQ(frame.at(x, y), unit.at(x / 4, y / 4)) << x << "," << y;
            }
            // Clearing the low two bits gives the first screen row of the block, so row 7 is
            // compared with row 4.
            ASSERT_EQ(frame.at(x, y), frame.at(x, y & ~3)) << x << "," << y;
        }
    // Across the edge of a row the blend rises from black to white.
    int32_t last = -1;
    // One column is taken per block, the one already matched with the drawing at scale 1. Starting
    // from -1 lets the first value, 0, pass.
    for (int32_t x = 0; x < 64; x += 4) {
        int32_t v = frame.at(x, 0) & 0xFF;
        EXPECT_GE(v, last);
        last = v;
    }
}

TEST(VpolynDraw, RowsOutsideTheMapAreEmptyAndClipIsRespected)
{
    Ref<Vpolyn> map = makeMap(8, 8);
    map->addLine(px(2), 0, px(2), px(8), map->addColor(int32_t(0xFF00FF00)), 0);
    map->endEdges();
    layOut(*map, kOne);
    // The frame is larger than the map: rows 8.. map to no source row.
    Frame frame(16, 16, 7);
    map->draw(frame.pixels, 16, 16, 1, 1, 12, 14);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            bool clipped = x < 1 || x >= 12 || y < 1 || y >= 14;
            // Columns 8 to 11 lie right of the 8-pixel map and are still painted, because an open
            // row is filled up to the clip. Rows below the map get nothing.
            int32_t want = clipped || y >= 8 || x < 2 ? 7 : int32_t(0xFF00FF00);
            ASSERT_EQ(frame.at(x, y), want) << x << "," << y;
        }
    }
}

// A row left open on the right (a half-plane) answers with its last
// crossing's colour whether the lookup walks forward or back to get there.
TEST(VpolynLookup, OpenRowsAnswerAlikeFromEitherSide)
{
    Ref<Vpolyn> map = makeMap(64, 8);
    // The lines below use the indexes 1 and 2 directly, so the colours must have received exactly
    // those.
    ASSERT_EQ(map->addColor(int32_t(0xFF0000FF)), 1);
    ASSERT_EQ(map->addColor(int32_t(0xFF00FF00)), 2);
    map->addLine(px(10), 0, px(10), px(8), 1, 0);
    map->addLine(px(20), 0, px(20), px(8), 2, 0);
    map->endEdges();
    EXPECT_EQ(map->regionAt(px(40), px(3.5)), 2) << "a fresh walk forward";
    EXPECT_EQ(map->regionAt(px(15), px(3.5)), 1);
    EXPECT_EQ(map->regionAt(px(60), px(3.5)), 2) << "the cursor steps on from the middle";
    // Without this, the lookup at 50 could be answered from what the one at 60 left behind, and
    // the walk itself would not be tested.
    map->invalidateHit();
    EXPECT_EQ(map->regionAt(px(50), px(3.5)), 2) << "the walk back finds the last crossing wholly left";
    EXPECT_EQ(map->regionAt(px(5), px(3.5)), 0);
    Frame frame(64, 8, 0);
    layOut(*map, kOne);
    map->draw(frame.pixels, 64, 8, 0, 0, 64, 8);
    EXPECT_EQ(frame.at(50, 3), int32_t(0xFF00FF00));
    EXPECT_EQ(frame.at(50, 3), map->colorAt(px(50.5), px(3.5)));
}

} // namespace
