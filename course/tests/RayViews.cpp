/*
 * Sets up what the march and paint tests share: the rays of a view, lists of cameras, a steep
 * ground and a fixture with a picture library on disk. A test makes its terrain from the fixture's
 * library, may turn it into steep ground, and then asks raysOf for one start per column. The
 * starts point into the terrain's tables and into the caller's room, so both must outlive them.
 */
#include "course/tests/RayViews.h"

#include "course/tests/TestScenes.h"

#include "runtime/Fixed.h"

#include <iterator>
#include <string>
#include <unistd.h>

namespace {
constexpr int32_t kOne = 32768;
constexpr int32_t kWidth = 240;
} // namespace

std::vector<ray::Start> raysOf(
    VpolyTerrain& t, const RayCamera& cam, std::vector<ray::Hit>& room, ray::CellTerms* cellTerms)
{
    int32_t cosine = fx::fcos(cam.heading), sine = fx::fsin(cam.heading);
    int32_t x = cam.x * kOne, z = cam.z * kOne, y = t.heightAt(x, z) + cam.eye;
    int32_t rows = cam.bottom - cam.top;
    // Sized before its address goes into the starts; resizing it later would leave them dangling.
    // They all share it, so one ray's hits must be used before the next is marched.
    room.assign(size_t(rows + 2), ray::Hit {});
    std::vector<ray::Start> rays;
    for (int32_t c = 0; c < kWidth; ++c) {
        int32_t o = (c - kWidth / 2) * ray::kRowSlope;
        int32_t dx = ((o * cosine) >> 15) + (sine >> 4);
        int32_t dz = ((o * sine) >> 15) - (cosine >> 4);
        // Negative while the horizon lies above the bottom row: horizon 100 and bottom 320 give
        // -220 row slopes, a ray that falls.
        int32_t dy = (cam.horizon - cam.bottom) * ray::kRowSlope;
        rays.push_back(ray::Start { x + ray::kNearest * dx, y + ray::kNearest * dy, z + ray::kNearest * dz, dx, dy, dz,
            rows, room.data(), t.m_cellMax.data(), t.m_cellInfo.data(), t.m_grid.data(), t.m_outsideHeight,
            t.m_highestHeight, cellTerms });
    }
    return rays;
}

std::vector<RayCamera> variedCameras()
{
    const RayCamera cameras[] = {
        { 256, 480, 0, 141986, 100, 0, 320 }, // the game's eye height, looking up the map
        { 100, 100, 20000, 4 * kOne, 100, 0, 320 }, // low
        { 400, 300, 9000, 20 * kOne, 100, 0, 320 }, // high
        { 30, 250, 24576, 5 * kOne, 100, 0, 320 }, // over the left edge
        { 256, 256, 31000, kOne / 2, 100, 0, 320 },
        { 256, 30, 16384, 5 * kOne, 100, 0, 320 }, // down the map: the z advance turns positive
        { 200, 300, 2000, kOne / 8, 100, 0, 320 }, // hills above the horizon
        { -40, 256, 8192, 8 * kOne, 100, 0, 320 }, // from outside the map
        { 300, 560, 30000, 30 * kOne, 100, 0, 320 },
        { 256, 400, 0, 6 * kOne, 300, 0, 320 }, // most rows above the horizon: rays to the sky
        { 256, 400, 500, 6 * kOne, 100, 40, 200 }, // a strip of the screen
    };
    return { std::begin(cameras), std::end(cameras) };
}

void makeSteepGround(VpolyTerrain& t)
{
    for (int32_t j = 0; j < 256; ++j)
        for (int32_t i = 0; i < 256; ++i) {
            // Walls fill diagonal bands of 16 x 16 cell blocks, with spikes scattered between:
            // along row 0, cell 0 gets 255, cell 16 gets 10 and cell 23 gets 200.
            uint8_t v = uint8_t((i / 16 + j / 16) % 3 == 0 ? 255 : ((i * 7 + j * 13) % 23 == 0 ? 200 : 10));
            t.m_grid[j * 256 + i] = v;
        }
    t.m_grid[0] = 250;
    t.m_outsideHeight = 250 * 4096;
    // The rays read the cell tables beside the grid, so tables left from the old heights would not
    // fit the new ground.
    t.buildCellTables();
}

std::vector<RayCamera> steepCameras()
{
    const RayCamera cameras[] = {
        { 256, 480, 0, 141986, 100, 0, 320 },
        { 128, 128, 5000, 300 * kOne, 100, 0, 320 }, // high above the walls
        { 10, 10, 12000, 2 * kOne, 60, 0, 320 },
        { 500, 500, 28000, 40 * kOne, 200, 0, 320 },
    };
    return { std::begin(cameras), std::end(cameras) };
}

void ArmRoutineTest::SetUp()
{
#if !defined(FERNHILL_ARM_MARCH)
    // This returns from SetUp, so no folder is made and m_dir stays empty, which TearDown, run
    // after a skip as well, checks for.
    GTEST_SKIP() << "this build runs the portable routines only";
#endif
    // The process id keeps test programs that run at the same time out of each other's folder.
    m_dir = std::filesystem::temp_directory_path() / ("fernhill-arm-routine-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    m_library = writeFlatLibrary(m_dir.string(), "routine");
}

void ArmRoutineTest::TearDown()
{
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir);
}
