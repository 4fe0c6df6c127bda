#include "course/RayMarch.h"
#include "course/tests/RayViews.h"
#include "course/tests/TestScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every ray's hits from the march the build runs and from the portable one.
void expectSameHits(VpolyTerrain& t, const RayCamera& cam)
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
    for (uint32_t seed : { 7u, 3u, 11u }) {
        int32_t water = 0;
        Ref<VpolyTerrain> t = makeVariedTerrain(m_pictures, seed, &water);
        for (const RayCamera& cam : variedCameras()) {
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
    makeSteepGround(*t);
    for (const RayCamera& cam : steepCameras()) {
        SCOPED_TRACE(testing::Message() << "camera " << cam.x << "," << cam.z);
        expectSameHits(*t, cam);
    }
}

} // namespace
