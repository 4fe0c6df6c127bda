#include "course/RayMarch.h"
#include "course/tests/TestScenes.h"
#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int32_t kOne = 32768;

struct Camera {
    int32_t x, z, heading, eye; // whole map pixels; eye height in fixed point
    int32_t horizon, top, bottom; // screen rows
};

// The rays of every column of a 240-pixel view, as the view sets them up.
std::vector<ray::Start> raysOf(VpolyTerrain& t, const Camera& cam, std::vector<ray::Hit>& room)
{
    constexpr int32_t kWidth = 240;
    int32_t cosine = fx::fcos(cam.heading), sine = fx::fsin(cam.heading);
    int32_t x = cam.x * kOne, z = cam.z * kOne, y = t.heightAt(x, z) + cam.eye;
    int32_t rows = cam.bottom - cam.top;
    room.assign(size_t(rows + 1), ray::Hit {});
    std::vector<ray::Start> rays;
    for (int32_t c = 0; c < kWidth; ++c) {
        int32_t o = (c - kWidth / 2) * ray::kRowSlope;
        int32_t dx = ((o * cosine) >> 15) + (sine >> 4);
        int32_t dz = ((o * sine) >> 15) - (cosine >> 4);
        int32_t dy = (cam.horizon - cam.bottom) * ray::kRowSlope;
        rays.push_back(ray::Start { x + ray::kNearest * dx, y + ray::kNearest * dy, z + ray::kNearest * dz, dx, dy, dz,
            rows, room.data(), t.m_cellMax.data(), t.m_cellInfo.data(), t.m_grid.data(), t.m_outsideHeight,
            t.m_highestHeight });
    }
    return rays;
}

// Every ray's hits from the march the build runs and from the portable one.
void expectSameHits(VpolyTerrain& t, const Camera& cam)
{
    std::vector<ray::Hit> fast, portable;
    std::vector<ray::Start> rays = raysOf(t, cam, fast);
    portable.assign(fast.size(), ray::Hit {});
    for (size_t c = 0; c < rays.size(); ++c) {
        ray::Start s = rays[c];
        s.hits = fast.data();
        const ray::Hit* fastEnd = ray::march(s);
        s.hits = portable.data();
        const ray::Hit* portableEnd = ray::marchPortable(s);
        ASSERT_EQ(fastEnd - fast.data(), portableEnd - portable.data()) << "column " << c;
        for (const ray::Hit *a = fast.data(), *b = portable.data(); b < portableEnd; ++a, ++b) {
            ASSERT_EQ(std::vector<int32_t>({ a->x, a->z, a->dz, a->left, a->rowsLeft, a->cell, a->g }),
                std::vector<int32_t>({ b->x, b->z, b->dz, b->left, b->rowsLeft, b->cell, b->g }))
                << "column " << c << " hit " << (b - portable.data());
        }
    }
}

class RayMarchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if !defined(FERNHILL_ARM_MARCH)
        GTEST_SKIP() << "this build marches with the portable march only";
#endif
        m_dir = fs::temp_directory_path() / ("fernhill-march-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_pictures = writeFlatLibrary(m_dir.string(), "march");
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    fs::path m_dir;
    Ref<Vilib> m_pictures;
};

TEST_F(RayMarchTest, TheArmMarchHitsWhereThePortableOneDoes)
{
    const Camera cameras[] = {
        { 256, 480, 0, 141986, 100, 0, 320 }, // the game's eye height, looking up the map
        { 100, 100, 20000, 4 * kOne, 100, 0, 320 },
        { 400, 300, 9000, 20 * kOne, 100, 0, 320 },
        { 30, 250, 24576, 5 * kOne, 100, 0, 320 }, // over the left edge
        { 256, 256, 31000, kOne / 2, 100, 0, 320 },
        { 256, 30, 16384, 5 * kOne, 100, 0, 320 }, // down the map: the z advance turns positive
        { 200, 300, 2000, kOne / 8, 100, 0, 320 }, // hills above the horizon
        { -40, 256, 8192, 8 * kOne, 100, 0, 320 }, // from outside the map
        { 300, 560, 30000, 30 * kOne, 100, 0, 320 },
        { 256, 400, 0, 6 * kOne, 300, 0, 320 }, // most rows above the horizon: rays to the sky
        { 256, 400, 500, 6 * kOne, 100, 40, 200 }, // a strip of the screen
    };
    for (uint32_t seed : { 7u, 3u, 11u }) {
        int32_t water = 0;
        Ref<VpolyTerrain> t = makeVariedTerrain(m_pictures, seed, &water);
        for (const Camera& cam : cameras) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " camera " << cam.x << "," << cam.z);
            expectSameHits(*t, cam);
        }
    }
}

// Walls of the whole height range, single spikes and a grid edge that is
// higher than everything inside: long steps overshoot and halve, and rays
// hit the outside.
TEST_F(RayMarchTest, SteepGroundAndAHighOutside)
{
    int32_t water = 0;
    Ref<VpolyTerrain> t = makeVariedTerrain(m_pictures, 5, &water);
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t i = 0; i < 256; ++i) {
            uint8_t v = uint8_t((i / 16 + j / 16) % 3 == 0 ? 255 : ((i * 7 + j * 13) % 23 == 0 ? 200 : 10));
            t->m_grid[j * 256 + i] = v;
        }
    t->m_grid[0] = 250;
    t->m_outsideHeight = 250 * 4096;
    t->buildCellTables();
    const Camera cameras[] = {
        { 256, 480, 0, 141986, 100, 0, 320 },
        { 128, 128, 5000, 300 * kOne, 100, 0, 320 }, // high above the walls
        { 10, 10, 12000, 2 * kOne, 60, 0, 320 },
        { 500, 500, 28000, 40 * kOne, 200, 0, 320 },
    };
    for (const Camera& cam : cameras) {
        SCOPED_TRACE(testing::Message() << "camera " << cam.x << "," << cam.z);
        expectSameHits(*t, cam);
    }
}

} // namespace
