#include "course/VpolyTerrain.h"
#include "course/GroundKinds.h"
#include "runtime/Ref.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int32_t kOne = 32768;
int32_t px(double v) { return int32_t(std::lround(v * kOne)); }

Ref<VpolyTerrain> flatTerrain(uint8_t height)
{
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    t->init(512, 512, 64, 8);
    t->setColorEntry(0, height);
    t->endEdges();
    t->makeHeightMap();
    return t;
}

// Rectangles with their corners on whole pixels.
void addRect(Vpolyn& map, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t fill)
{
    map.addLine(px(x0), px(y0), px(x0), px(y1), fill, 0);
    map.addLine(px(x1), px(y1), px(x1), px(y0), fill, 0);
}

TEST(TerrainHeight, FlatGroundIsTheByteTimes4096)
{
    Ref<VpolyTerrain> t = flatTerrain(37);
    EXPECT_EQ(t->m_outsideHeight, 37 * 4096);
    for (int32_t x : { 0, 1000, px(100.3), px(509.9) })
        EXPECT_EQ(t->heightAt(x, px(200.7)), 37 * 4096);
}

TEST(TerrainHeight, OutsideTheGridIsTheOutsideHeight)
{
    Ref<VpolyTerrain> t = flatTerrain(5);
    t->m_outsideHeight = 123456;
    for (auto [x, z] : std::vector<std::pair<int32_t, int32_t>> {
             { 255 << 16, 100 }, { 100, 255 << 16 }, { -1, 100 }, { 100, -1 }, { INT32_MAX, 0 }, { INT32_MIN, 0 } })
        EXPECT_EQ(t->heightAt(x, z), 123456) << x << "," << z;
    EXPECT_EQ(t->heightAt((254 << 16) + 0xFFFF, (254 << 16) + 0xFFFF), 5 * 4096) << "cell 254 still inside";
}

TEST(TerrainHeight, BilinearBetweenCellCorners)
{
    Ref<VpolyTerrain> t = flatTerrain(0);
    t->m_grid[10 * 256 + 11] = 8;
    t->m_grid[11 * 256 + 11] = 8;
    EXPECT_EQ(t->heightAt((10 << 16) + 32768, 10 << 16), 16384) << "half way from 0 to 8 along x";
    // Against floating point over random grids and points.
    std::mt19937 rng(8);
    for (int i = 0; i < 65536; ++i)
        t->m_grid[i] = uint8_t(rng());
    for (int i = 0; i < 20000; ++i) {
        int32_t x = int32_t(rng() % (255u << 16)), z = int32_t(rng() % (255u << 16));
        int32_t ci = x >> 16, cj = z >> 16;
        double fx = ((x >> 4) & 0xFFF) / 4096.0, fz = ((z >> 4) & 0xFFF) / 4096.0;
        auto h = [&](int a, int b) { return double(t->m_grid[(cj + b) * 256 + ci + a]); };
        double want
            = 4096 * ((h(0, 0) * (1 - fx) + h(1, 0) * fx) * (1 - fz) + (h(0, 1) * (1 - fx) + h(1, 1) * fx) * fz);
        ASSERT_NEAR(t->heightAt(x, z), want, 1.0) << x << "," << z;
    }
}

// The cell tables promise: no height inside a cell exceeds its highest
// corner, and a calm cell is flat at that height together with every point
// one map pixel toward +x, +z, even where that point leaves the grid.
void expectCellTablesHold(VpolyTerrain& t, std::mt19937& rng, int32_t samplesPerCell)
{
    ASSERT_EQ(t.m_cellMax.length(), 65536);
    ASSERT_EQ(t.m_cellInfo.length(), 65536);
    int32_t calmCells = 0;
    for (int32_t j = 0; j < 255; ++j) {
        for (int32_t i = 0; i < 255; ++i) {
            int32_t cell = j * 256 + i;
            int32_t top = t.m_cellMax[cell] << 12;
            bool calm = t.cellCalm(cell);
            calmCells += calm;
            // The plain definitions: the highest of the four corners; calm
            // when the 3 x 3 corners from (i, j) on are equal and, where a
            // point one map pixel on can leave the grid, so is the outside.
            int32_t h00 = t.m_grid[cell];
            int32_t corners = std::max({ h00, int32_t(t.m_grid[cell + 1]), int32_t(t.m_grid[cell + 256]),
                int32_t(t.m_grid[cell + 257]) });
            ASSERT_EQ(top, corners << 12) << "cell " << i << "," << j;
            bool even = (i < 254 && j < 254) || (h00 << 12) == t.m_outsideHeight;
            for (int32_t b = j; b <= std::min(j + 2, 255); ++b)
                for (int32_t a = i; a <= std::min(i + 2, 255); ++a)
                    even = even && t.m_grid[b * 256 + a] == h00;
            ASSERT_EQ(calm, even) << "cell " << i << "," << j;
            for (int32_t k = 0; k < samplesPerCell; ++k) {
                // The corners and edges of the cell first, then anywhere.
                int32_t fx = k == 0 ? 0 : (k == 1 ? 0xFFFF : int32_t(rng() & 0xFFFF));
                int32_t fz = k == 0 ? 0 : (k == 1 ? 0xFFFF : int32_t(rng() & 0xFFFF));
                int32_t x = (i << 16) + fx, z = (j << 16) + fz;
                int32_t h = t.heightAt(x, z);
                ASSERT_LE(h, top) << "cell " << i << "," << j;
                ASSERT_LE(h, t.m_highestHeight);
                if (calm) {
                    ASSERT_EQ(h, top) << "calm cell " << i << "," << j;
                    ASSERT_EQ(t.heightAt(x + kOne, z + kOne), top) << "calm cell " << i << "," << j;
                }
            }
        }
    }
    EXPECT_GT(calmCells, 0);
    // The last row and column stand for the outside.
    for (int32_t k = 0; k < 256; ++k) {
        for (int32_t cell : { 255 * 256 + k, k * 256 + 255 }) {
            ASSERT_EQ(t.m_cellMax[cell] << 12, t.m_outsideHeight) << "cell " << cell % 256 << "," << cell / 256;
            ASSERT_TRUE(t.cellCalm(cell)) << "cell " << cell % 256 << "," << cell / 256;
            int32_t x = ((cell % 256) << 16) + int32_t(rng() & 0xFFFF), z = ((cell / 256) << 16) + int32_t(rng() & 0xFFFF);
            ASSERT_EQ(t.heightAt(x, z), t.m_outsideHeight);
            ASSERT_EQ(t.heightAt(x + kOne, z + kOne), t.m_outsideHeight);
        }
    }
}

TEST(TerrainCellTables, BoundEveryHeightAndMarkOnlyCalmCells)
{
    std::mt19937 rng(21);
    Ref<VpolyTerrain> t = flatTerrain(20);
    // Plateaus, single bumps, a ramp and noise, reaching the grid's last
    // rows and columns; the outside height (cell 0) differs from the
    // plateau at the far edge, so the last cells there are not calm.
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t i = 0; i < 256; ++i) {
            uint8_t v = 20;
            if (i >= 200 && j >= 200)
                v = 90; // plateau in the far corner
            else if (i < 40 && j > 60 && j < 100)
                v = uint8_t(rng() % 256); // noise
            else if (i > 100 && i < 150)
                v = uint8_t(i); // ramp toward +x
            t->m_grid[j * 256 + i] = v;
        }
    t->m_grid[0] = 10;
    t->m_grid[30 * 256 + 170] = 21; // one bump in flat ground
    t->m_outsideHeight = 10 * 4096;
    t->buildCellTables();
    expectCellTablesHold(*t, rng, 6);
    EXPECT_EQ(t->m_highestHeight, int32_t(*std::max_element(t->m_grid.data(), t->m_grid.data() + 65536)) << 12);
    EXPECT_TRUE(t->cellCalm(220 * 256 + 220)) << "inside the plateau";
    EXPECT_FALSE(t->cellCalm(254 * 256 + 220)) << "its points toward +z may leave the grid";
    EXPECT_FALSE(t->cellCalm(220 * 256 + 199)) << "its neighbour toward +x is higher";
    for (int32_t j = 28; j <= 30; ++j)
        for (int32_t i = 168; i <= 170; ++i)
            EXPECT_FALSE(t->cellCalm(j * 256 + i)) << "around the bump, " << i << "," << j;
    EXPECT_TRUE(t->cellCalm(30 * 256 + 171)) << "right of the bump";
    EXPECT_EQ(t->m_cellMax[30 * 256 + 169], 21);

    // Where the outside height equals the plateau, the last cells are calm.
    t->m_outsideHeight = 90 * 4096;
    t->buildCellTables();
    EXPECT_TRUE(t->cellCalm(254 * 256 + 220));
    expectCellTablesHold(*t, rng, 3);

    // Random grids and a map-built terrain.
    for (int32_t i = 0; i < 65536; ++i)
        t->m_grid[i] = uint8_t(rng() % 4 == 0 ? rng() : 50);
    t->m_outsideHeight = t->m_grid[0] * 4096;
    t->buildCellTables();
    expectCellTablesHold(*t, rng, 3);
    EXPECT_EQ(t->m_highestHeight, int32_t(*std::max_element(t->m_grid.data(), t->m_grid.data() + 65536)) << 12);
}

TEST(TerrainCellTables, TheOutsideHeightMustBeAHeightByte)
{
    Ref<VpolyTerrain> t = flatTerrain(20);
    t->m_outsideHeight = 20 * 4096 + 1;
    EXPECT_DEATH(t->buildCellTables(), "m_outsideHeight");
    t->m_outsideHeight = 256 * 4096;
    EXPECT_DEATH(t->buildCellTables(), "m_outsideHeight");
}

// Every point of a cell whose region the table names lies in that region,
// asked in map order and in a random order (regionAt starts from the cursor
// the last lookup of its row left); returns the share of such cells.
double expectCellRegionsHold(VpolyTerrain& t, std::mt19937& rng)
{
    EXPECT_EQ(t.m_cellInfo.length(), 65536);
    std::vector<std::pair<int32_t, int32_t>> points;
    int32_t named = 0;
    for (int32_t j = 0; j < 256; ++j) {
        for (int32_t i = 0; i < 256; ++i) {
            if (t.cellRegion(j * 256 + i) < 0)
                continue;
            ++named;
            for (int32_t k = 0; k < 8; ++k) {
                // The cell's corners first, then anywhere in it.
                int32_t fx = k < 4 ? (k & 1) * 0xFFFF : int32_t(rng() & 0xFFFF);
                int32_t fz = k < 4 ? (k >> 1) * 0xFFFF : int32_t(rng() & 0xFFFF);
                points.push_back({ (i << 16) + fx, (j << 16) + fz });
            }
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            std::shuffle(points.begin(), points.end(), rng);
        for (auto [x, z] : points) {
            int32_t cell = (z >> 16) * 256 + (x >> 16);
            EXPECT_EQ(t.regionAt(x, z), t.cellRegion(cell)) << "point " << x << "," << z;
            if (t.regionAt(x, z) != t.cellRegion(cell))
                return 0;
        }
    }
    return named / 65536.0;
}

TEST(TerrainCellTables, CellRegionsAgreeWithTheRegionMap)
{
    std::mt19937 rng(3);
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    t->init(512, 512, 64, 16);
    int32_t fills[6];
    for (int32_t k = 0; k < 6; ++k)
        fills[k] = t->addColor(0x100000 * (k + 1));
    // Rectangles on even pixels (their sides lie on cell borders), one on odd
    // pixels, one on whole pixels of 1/16, slanted and curved outlines, and
    // shapes over each other.
    addRect(*t, 20, 20, 120, 80, fills[0]);
    addRect(*t, 151, 33, 203, 97, fills[1]);
    t->addLine(px(300.5625), px(10), px(300.5625), px(60), fills[2], 0);
    t->addLine(px(340.25), px(60), px(340.25), px(10), fills[2], 0);
    for (int32_t n = 0; n < 12; ++n) {
        double a0 = n * std::numbers::pi / 6, a1 = (n + 1) * std::numbers::pi / 6;
        t->addLine(px(256 + 90 * std::cos(a0)), px(300 + 60 * std::sin(a0)), px(256 + 90 * std::cos(a1)),
            px(300 + 60 * std::sin(a1)), fills[3], 0);
    }
    t->addLine(px(400), px(400), px(480), px(500), fills[4], 0);
    t->addLine(px(480), px(500), px(330), px(480), fills[4], 0);
    t->addLine(px(330), px(480), px(400), px(400), fills[4], 0);
    addRect(*t, 60, 50, 250, 260, fills[5]);
    t->endEdges();
    t->makeHeightMap();
    double share = expectCellRegionsHold(*t, rng);
    EXPECT_GT(share, 0.9) << "cells away from every edge have their region";
    // Inside and outside an even rectangle, the cells by its sides too.
    EXPECT_EQ(t->cellRegion(15 * 256 + 100), 0);
    EXPECT_EQ(t->cellRegion(30 * 256 + 10), fills[0]);
    EXPECT_EQ(t->cellRegion(30 * 256 + 9), 0);
    EXPECT_EQ(t->cellRegion(100 * 256 + 100), fills[5]);
    EXPECT_EQ(t->cellRegion(20 * 256 + 75), -1) << "cut by the odd rectangle";
    // A map of another size names no cell.
    Ref<VpolyTerrain> other = create<VpolyTerrain>();
    other->init(512, 300, 64, 8);
    addRect(*other, 20, 20, 120, 80, other->addColor(0x100000));
    other->endEdges();
    other->makeHeightMap();
    for (int32_t cell = 0; cell < 65536; cell += 97)
        ASSERT_EQ(other->cellRegion(cell), -1);
}

TEST(TerrainShade, FactorsBrightenDarkenAndClamp)
{
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    struct Case {
        int32_t color, factor, want;
    };
    const Case cases[] = {
        { 0x808080, 16384, 0xC0C0C0 },
        { 0x808080, -16384, 0x404040 },
        { 0x808080, 40000, 0xC0C0C0 }, // beyond +0.5 acts as +0.5
        { 0x808080, -99999, 0x404040 },
        { int32_t(0xFFF0FF10), 16384, 0xFFFF18 }, // channels stop at 255; the top byte is cleared
        { 0x102030, 0, 0x102030 },
        { 0x010203, -16384, 0x000101 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(t->shade(c.color, c.factor), c.want) << std::hex << c.color << " " << std::dec << c.factor;
}

TEST(TerrainShade, SlopeShadingLightsGroundFallingTowardLowerRight)
{
    Ref<VpolyTerrain> t = flatTerrain(100);
    EXPECT_EQ(t->slopeShade(px(50), px(50), int32_t(0xFF808080)), int32_t(0xFF808080)) << "flat: unchanged";
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t i = 0; i < 256; ++i)
            t->m_grid[j * 256 + i] = uint8_t(255 - i); // falls toward +x
    int32_t lit = t->slopeShade(px(100), px(100), 0x808080);
    EXPECT_GT(lit & 0xFF, 0x80);
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t i = 0; i < 256; ++i)
            t->m_grid[j * 256 + i] = uint8_t(i); // rises toward +x
    EXPECT_LT(t->slopeShade(px(100), px(100), 0x808080) & 0xFF, 0x80);
}

TEST(TerrainBlur, OnePassOfOneTwoOneWrittenTransposed)
{
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    ByteArray src = allocByte(2 * 5), dst = allocByte(2 * 5);
    const uint8_t rows[2][5] = { { 9, 9, 9, 9, 9 }, { 0, 0, 255, 0, 0 } };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j)
            src[i * 5 + j] = rows[i][j];
    t->blurRows(dst, src, 5, 2);
    const uint8_t want[2][5] = { { 9, 9, 9, 9, 9 }, { 0, 63, 127, 63, 0 } };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(dst[j * 2 + i], want[i][j]) << i << "," << j;
    // Row ends weigh the end byte three times.
    src[0] = 200;
    src[1] = 0;
    src[4] = 40;
    src[3] = 0;
    t->blurRows(dst, src, 5, 2);
    EXPECT_EQ(dst[0], 150);
    EXPECT_EQ(dst[4 * 2], 30);
}

TEST(TerrainBlur, SmoothIsTheSeparableBlurInPlace)
{
    // Noise, and grids of long runs and plateaus (the blur leaves most of
    // their words alone), zero or at 255 up to the grid's edges, with single
    // bumps in the first and last words of rows.
    auto pass = [](const std::vector<int>& in, bool alongX) {
        std::vector<int> out(65536);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                auto at = [&](int k) {
                    k = std::clamp(k, 0, 255);
                    return alongX ? in[size_t(a * 256 + k)] : in[size_t(k * 256 + a)];
                };
                int v = b == 0 ? 3 * at(0) + at(1)
                    : b == 255 ? 3 * at(255) + at(254)
                               : at(b - 1) + 2 * at(b) + at(b + 1);
                (alongX ? out[size_t(a * 256 + b)] : out[size_t(b * 256 + a)]) = v >> 2;
            }
        return out;
    };
    std::mt19937 rng(1);
    const std::function<int(int, int)> kGrids[] = {
        [&](int, int) { return int(rng() & 255); },
        [&](int, int) { return int(rng() % 3) * 7; },
        [](int i, int j) { return (i / 37 + j / 23) % 2 ? 0 : 40; },
        [](int i, int j) { return i >= 250 || j < 3 ? 255 : 0; },
        [](int i, int j) { return (i == 0 || i == 255 || i == 3 || i == 252) && j % 5 == 0 ? 200 : 0; },
        [](int, int) { return 0; },
        [](int i, int) { return i < 128 ? 255 : 254; },
        [](int i, int j) { return i >= 244 && i < 248 && j % 2 ? 9 : 0; }, // rows that end in two words of 0
    };
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    for (const auto& height : kGrids) {
        ByteArray grid = allocByte(65536), scratch = allocByte(65536);
        std::vector<int> model(65536);
        for (int i = 0; i < 65536; ++i)
            model[size_t(i)] = grid[i] = uint8_t(height(i % 256, i / 256));
        t->smooth(grid, scratch);
        model = pass(pass(model, true), false);
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(grid[i], model[size_t(i)]) << "grid " << (&height - kGrids) << ", byte " << i;
    }
}

// The raw grid from the map, before smoothing: rectangles on even pixels and
// rows give cell (i, g) the height of map pixel (2i + 1, 2g).
TEST(TerrainGrid, HeightMapFollowsTheRegionsAndIsSmoothedTwice)
{
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    t->init(512, 512, 64, 8);
    int32_t hill = t->addColor(0x00FF0000);
    int32_t pond = t->addColor(0x000000FF);
    addRect(*t, 40, 40, 200, 300, hill);
    addRect(*t, 300, 100, 460, 140, pond);
    t->endEdges();
    t->setColorEntry(0, 10);
    t->setColorEntry(hill, 200);
    t->setColorEntry(pond, 2);
    t->makeHeightMap();
    // Model: raw grid, then the separable blur twice through the same smooth().
    Ref<VpolyTerrain> model = create<VpolyTerrain>();
    ByteArray raw = allocByte(65536), scratch = allocByte(65536);
    for (int g = 0; g < 256; ++g)
        for (int i = 0; i < 256; ++i) {
            int x = 2 * i + 1, y = 2 * g;
            raw[g * 256 + i] = (x >= 40 && x < 200 && y >= 40 && y < 300) ? 200
                : (x >= 300 && x < 460 && y >= 100 && y < 140)            ? 2
                                                                          : 10;
        }
    model->smooth(raw, scratch);
    model->smooth(raw, scratch);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(t->m_grid[i], raw[i]) << i;
    EXPECT_EQ(t->m_outsideHeight, t->m_grid[0] * 4096);
    EXPECT_EQ(t->heightAt(px(120), px(170)), 200 * 4096);
    EXPECT_EQ(t->heightAt(px(10), px(500)), 10 * 4096);
}

TEST(TerrainGrid, OddRowCrossingsCountRightOfWhatIsFilled)
{
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    t->init(512, 512, 64, 8);
    int32_t hill = t->addColor(1);
    addRect(*t, 20, 11, 40, 21, hill); // starts on the odd row of grid row 5
    t->endEdges();
    t->setColorEntry(hill, 80);
    t->makeHeightMap();
    // Grid row 5 takes map rows 10 (empty) and 11: cells 10..19 hold the hill
    // before smoothing, so the smoothed grid rises there too.
    EXPECT_GT(t->m_grid[5 * 256 + 15], 20);
    EXPECT_EQ(t->m_grid[5 * 256 + 100], 0);
}

TEST(TerrainGrid, MapsOfAnotherHeightStayInsideTheGrid)
{
    for (int32_t rows : { 100, 511, 700 }) {
        Ref<VpolyTerrain> t = create<VpolyTerrain>();
        t->init(512, rows, 64, 8);
        int32_t hill = t->addColor(1);
        addRect(*t, 0, 0, 512, rows, hill);
        t->endEdges();
        t->setColorEntry(hill, 90);
        t->setColorEntry(0, 30);
        t->makeHeightMap();
        ASSERT_EQ(t->m_grid.length(), 65536);
        int32_t lastRow = std::min(rows, 512) / 2 - 1;
        EXPECT_EQ(t->m_grid[(lastRow / 2) * 256 + 128], 90) << rows;
        if (rows < 500) {
            EXPECT_EQ(t->m_grid[255 * 256 + 128], 30) << "rows beyond the map count as empty";
        }
    }
}

TEST(TerrainLie, PictureOfTheRegionOrOfIndexZeroOutside)
{
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    t->init(512, 512, 64, 8);
    int32_t green = t->addColor(0x0000FF00);
    addRect(*t, 100, 100, 200, 200, green);
    t->endEdges();
    t->setFillPicture(0, nullptr, kParklandKind);
    t->setFillPicture(green, nullptr, kGreenKind);
    t->setSurface(green, 0x2666, 7);
    t->setSurface(64, 1, 1); // ignored
    EXPECT_EQ(t->pictureAt(px(150), px(150)), kGreenKind);
    EXPECT_EQ(t->pictureAt(px(50), px(150)), kParklandKind);
    EXPECT_EQ(t->pictureAt(px(-5), px(150)), kParklandKind);
    EXPECT_EQ(t->pictureAt(px(150), px(600)), kParklandKind);
    EXPECT_EQ(t->m_surface[green], 0x2666);
    EXPECT_EQ(t->m_surface2[green], 7);
    EXPECT_EQ(t->m_surface.length(), 64);
}

// Overhead drawing ----------------------------------------------------------

Ref<Vpicture> picture(int32_t width, int32_t height, uint32_t seed)
{
    Ref<Vpicture> p = create<Vpicture>();
    p->m_type = 'r';
    p->m_width = int16_t(width);
    p->m_height = int16_t(height);
    p->m_pixels = allocInt(width * height);
    std::mt19937 rng(seed);
    for (int32_t i = 0; i < width * height; ++i)
        p->m_pixels[i] = int32_t(0xFF000000u | (rng() & 0xFFFFFF));
    return p;
}

// A library holding ready-decoded pictures.
Ref<Vilib> library(std::vector<Ref<Vpicture>> pictures)
{
    Ref<Vilib> lib = create<Vilib>(nullptr, String::copyOf("no-such-library", 15));
    lib->m_count = int32_t(pictures.size());
    lib->m_pictures = allocRefs<Vpicture>(lib->m_count);
    for (size_t i = 0; i < pictures.size(); ++i)
        lib->m_pictures[int32_t(i)] = pictures[i];
    return lib;
}

struct Scene {
    Ref<VpolyTerrain> terrain;
    std::vector<Ref<Vpicture>> pictures;
    int32_t inner;
};

// Flat ground: region 0 shows picture 0 (64 x 64), a rectangle picture 1 of
// the given size, a second rectangle a picture number the library lacks.
Scene scene(int32_t innerWidth, int32_t innerHeight)
{
    Scene s;
    s.pictures = { picture(64, 64, 1), picture(innerWidth, innerHeight, 2) };
    Ref<Vilib> lib = library(s.pictures);
    s.terrain = create<VpolyTerrain>();
    s.terrain->init(512, 512, 64, 8);
    s.inner = s.terrain->addColor(0x00FF0000);
    int32_t lost = s.terrain->addColor(0x00123456);
    addRect(*s.terrain, 100, 100, 300, 200, s.inner);
    addRect(*s.terrain, 100, 300, 200, 400, lost);
    s.terrain->endEdges();
    s.terrain->setFillPicture(0, lib, 0);
    s.terrain->setFillPicture(s.inner, lib, 1);
    s.terrain->setFillPicture(lost, lib, 7);
    s.terrain->setColorEntry(0, 50);
    s.terrain->setColorEntry(s.inner, 50);
    s.terrain->setColorEntry(lost, 50);
    s.terrain->makeHeightMap();
    return s;
}

IntArray drawAt(VpolyTerrain& t, int32_t scale, int32_t w, int32_t h)
{
    t.setScale(scale);
    t.renderChangeDetect(0, 0, kOne);
    IntArray frame = allocInt(w * h);
    t.draw(frame, w, h, 0, 0, std::min(w, t.m_right), std::min(h, t.m_bottom));
    return frame;
}

TEST(TerrainDraw, EachMapPixelShowsItsTexelTiledEvery64Pixels)
{
    Scene s = scene(64, 64);
    IntArray frame = drawAt(*s.terrain, kOne, 512, 512);
    for (int32_t y = 0; y < 512; y += 3)
        for (int32_t x = 0; x < 512; x += 3) {
            bool in = x >= 100 && x < 300 && y >= 100 && y < 200;
            bool lost = x >= 100 && x < 200 && y >= 300 && y < 400;
            int32_t want = lost ? int32_t(0xFF000032) // no picture: the entry's own word (height 50)
                                : s.pictures[in ? 1 : 0]->m_pixels[(y & 63) * 64 + (x & 63)];
            ASSERT_EQ(frame[y * 512 + x], want) << x << "," << y;
        }
}

TEST(TerrainDraw, PicturesOfAnotherSizeWrapAtTheirOwnSize)
{
    Scene s = scene(16, 8);
    IntArray frame = drawAt(*s.terrain, kOne, 512, 512);
    for (int32_t y = 100; y < 200; ++y)
        for (int32_t x = 100; x < 300; ++x)
            ASSERT_EQ(frame[y * 512 + x], s.pictures[1]->m_pixels[((y & 63) % 8) * 16 + (x & 63) % 16])
                << x << "," << y;
}

TEST(TerrainDraw, MagnifiedViewsAreFilteredBilinearly)
{
    Scene s = scene(64, 64);
    IntArray frame = drawAt(*s.terrain, 4 * kOne, 240, 320);
    auto channel = [](int32_t c, int shift) { return double((c >> shift) & 0xFF); };
    const Ref<Vpicture>& tex = s.pictures[0];
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x) {
            double mx = x / 4.0, mz = y / 4.0; // map position of the screen pixel
            int cx = int(mx), cz = int(mz);
            double fx = mx - cx, fz = mz - cz;
            auto texel = [&](int a, int b) { return tex->m_pixels[((cz + b) & 63) * 64 + ((cx + a) & 63)]; };
            for (int shift : { 0, 8, 16 }) {
                double want = (channel(texel(0, 0), shift) * (1 - fx) + channel(texel(1, 0), shift) * fx) * (1 - fz)
                    + (channel(texel(0, 1), shift) * (1 - fx) + channel(texel(1, 1), shift) * fx) * fz;
                ASSERT_NEAR(channel(frame[y * 240 + x], shift), want, 2.0) << x << "," << y;
            }
        }
}

TEST(TerrainDraw, ClipAndBoundsAreRespected)
{
    Scene s = scene(64, 64);
    s.terrain->setScale(kOne / 2);
    s.terrain->renderChangeDetect(0, 0, kOne);
    IntArray frame = allocInt(300 * 300);
    s.terrain->draw(frame, 300, 300, 10, 20, 300, 300); // beyond the 256 x 256 bounds
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            bool drawn = x >= 10 && y >= 20 && x < 256 && y < 256;
            ASSERT_EQ(frame[y * 300 + x] != 0, drawn) << x << "," << y;
        }
}

} // namespace
