#include "course/RayMarch.h"
#include "course/tests/RayViews.h"
#include "course/tests/TestScenes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every ray's hits from the march the build runs and from the portable one;
// the rays of a view share their cell terms, as the caster's do.
void expectSameHits(VpolyTerrain& t, const RayCamera& cam)
{
    std::vector<ray::Hit> fast, portable;
    std::vector<ray::CellTerms> cellTerms(ray::kCellTermsEntries);
    std::vector<ray::Start> rays = raysOf(t, cam, fast, cellTerms.data());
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

using RayMarchTest = ArmRoutineTest;

TEST_F(RayMarchTest, TheArmMarchHitsWhereThePortableOneDoes)
{
    for (uint32_t seed : { 7u, 3u, 11u }) {
        int32_t water = 0;
        Ref<VpolyTerrain> t = makeVariedTerrain(m_library, seed, &water);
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
    Ref<VpolyTerrain> t = makeVariedTerrain(m_library, 5, &water);
    makeSteepGround(*t);
    for (const RayCamera& cam : steepCameras()) {
        SCOPED_TRACE(testing::Message() << "camera " << cam.x << "," << cam.z);
        expectSameHits(*t, cam);
    }
}

} // namespace
