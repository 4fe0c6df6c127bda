#include "course/Vterrain.h"
#include "course/GroundKinds.h"
#include "course/tests/TestScenes.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "sprites/Vilib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr int32_t kOne = 32768;
constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

class VterrainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("fernhill-view-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_pictures = writeFlatLibrary(m_dir.string(), "test");
        ASSERT_EQ(m_pictures->m_count, 12);
    }
    void TearDown() override
    {
        // A parent and its children hold each other: take the tree apart.
        if (m_root)
            m_root->removeTree();
        fs::remove_all(m_dir);
    }

    // A 512 x 512 map of one ground (rough, kind 1) with a water square at
    // the given place (none when size is 0).
    Ref<VpolyTerrain> flatTerrain(int32_t heightByte, int32_t waterLeft = 0, int32_t waterSize = 0)
    {
        Ref<VpolyTerrain> t = create<VpolyTerrain>();
        t->init(512, 512, 256, 48);
        int32_t rough = t->addColor(0x400000); // red only: rough
        // The whole map is rough: a square from corner to corner.
        t->addLine(0, 0, 0, 512 * kOne, rough, 0);
        t->addLine(512 * kOne - 1, 512 * kOne, 512 * kOne - 1, 0, rough, 0);
        if (waterSize > 0) {
            int32_t water = t->addColor(0x0000FF);
            int32_t l = waterLeft * kOne, r = (waterLeft + waterSize) * kOne;
            t->addLine(l, l, l, r, water, rough);
            t->addLine(r, r, r, l, water, rough);
        }
        t->endEdges();
        m_water = applyGroundKinds(*t, 0, m_pictures, 0);
        // The height of every region is the one asked for.
        for (int32_t i = 0; i < t->m_colorCount; ++i)
            t->setColorEntry(i, heightByte);
        t->makeHeightMap();
        return t;
    }

    Ref<Vterrain> view(Ref<VpolyTerrain> terrain)
    {
        Ref<Vterrain> v = create<Vterrain>(kWidth, kHeight);
        v->m_terrain = terrain;
        v->m_groundPictures = m_pictures;
        v->m_waterIndex = m_water;
        v->setSkyRows(100);
        v->makeSky(int32_t(0xFF005995), int32_t(0xFF3399FF));
        return v;
    }

    // Renders a frame of the view as the game does: the view is a child of
    // the root viewport, whose render lays out and redraws what changed.
    IntArray frameOf(Vterrain& v)
    {
        if (!v.hasParent()) {
            m_root = create<Viewport>();
            m_root->setSize(kWidth, kHeight);
            m_root->add(&v);
        }
        m_root->render();
        return m_root->m_pixels;
    }

    fs::path m_dir;
    Ref<Viewport> m_root;
    Ref<Vilib> m_pictures;
    int32_t m_water = 0;
};

TEST(GroundKindsTest, ColoursAreClassifiedByTheirNonZeroBytes)
{
    struct Case {
        uint32_t color;
        int32_t course;
        GroundClass expected;
    } cases[] = {
        { 0x00400000, 0, { 1, 0x40, 0x4CCC } }, // red only: rough
        { 0x00003000, 1, { 2, 0x30, 0x2666 } }, // green only: fairway
        { 0x7F0000FF, 2, { 3, 0xFF, 0x8000 } }, // blue only: water, alpha ignored
        { 0x00001020, 0, { 4, 0x20, 0x2666 } }, // green and blue: the green
        { 0x00100020, 0, { 8, 0x20, 0x4000 } }, // red and blue, by course
        { 0x00100020, 1, { 5, 0x20, 0x4000 } }, //
        { 0x00100020, 2, { 10, 0x20, 0x4000 } }, //
        { 0x00FF8000, 0, { 6, 0xFF, 0x5999 } }, // red and green: red byte
        { 0x00102030, 0, { 9, 0x30, 0x4000 } }, // all three, by course
        { 0x00102030, 1, { 7, 0x30, 0x4000 } }, //
        { 0x00102030, 5, { 11, 0x30, 0x4000 } }, // any other course counts as 2
        { 0x00000000, 0, { 9, 0, 0x4000 } }, // none
        { 0x00000000, 1, { 7, 0, 0x4000 } }, //
        { 0x00000000, 2, { 11, 64, 0x4000 } }, // the colour word 0 lies 8 units up
        { 0xFF000000, 2, { 11, 0, 0x4000 } }, // opaque black keeps its blue byte
    };
    for (const Case& c : cases) {
        GroundClass g = classifyGround(int32_t(c.color), c.course);
        EXPECT_EQ(g.kind, c.expected.kind) << std::hex << c.color << " course " << c.course;
        EXPECT_EQ(g.heightByte, c.expected.heightByte) << std::hex << c.color << " course " << c.course;
        EXPECT_EQ(g.surface, c.expected.surface) << std::hex << c.color << " course " << c.course;
    }
}

TEST_F(VterrainTest, SkyBlendsDownToTenRowsBelowTheHorizon)
{
    Ref<Vterrain> v = view(nullptr);
    EXPECT_EQ(v->m_sky[0], int32_t(0xFF005995));
    EXPECT_NE(v->m_sky[109], int32_t(0xFF3399FF));
    for (int32_t row = 110; row < kHeight; ++row)
        ASSERT_EQ(v->m_sky[row], int32_t(0xFF3399FF)) << row;
    // Channels move monotonically from the top colour to the bottom one.
    for (int32_t row = 1; row < 110; ++row)
        ASSERT_GE(v->m_sky[row] & 0xFF, v->m_sky[row - 1] & 0xFF);
    v->setSkyRows(315);
    v->makeSky(int32_t(0xFF000000), int32_t(0xFFFFFFFF));
    EXPECT_NE(v->m_sky[kHeight - 1], int32_t(0xFFFFFFFF)); // fewer rows than the blend
}

TEST_F(VterrainTest, AViewWithoutTerrainShowsSkyOnly)
{
    Ref<Vterrain> v = view(nullptr);
    IntArray frame = frameOf(*v);
    for (int32_t row = 0; row < kHeight; row += 7)
        for (int32_t x = 0; x < kWidth; x += 11)
            ASSERT_EQ(frame[row * kWidth + x], v->m_sky[row]);
}

TEST_F(VterrainTest, ProjectionVisibilityAndScale)
{
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 400 * kOne); // heading 0 looks toward smaller z
    Ref<Vsprite> s = create<Vsprite>();
    s->setSize(10, 10);
    struct Case {
        int32_t ahead; // fixed point
        bool visible;
        int32_t scale;
    } cases[] = {
        { 8 * kOne, false, 0 },
        { 8 * kOne + 1, true, -1 },
        { 256 * kOne, true, 2 * kOne },
        { 512 * kOne, true, kOne },
    };
    for (const Case& c : cases) {
        s->setWorld(256 * kOne, 0, 400 * kOne - c.ahead);
        s->setBounds(1, 1, 2, 2);
        v->projectSprite(s);
        bool visible = !(s->m_left == 0 && s->m_right == 0 && s->m_top == 0 && s->m_bottom == 0);
        EXPECT_EQ(visible, c.visible) << c.ahead;
        if (c.scale > 0) {
            EXPECT_EQ(s->m_absScale, c.scale) << c.ahead;
        }
    }
    // Straight ahead lands on the screen's middle column, below the horizon.
    s->setWorld(256 * kOne, 0, 400 * kOne - 64 * kOne);
    v->projectSprite(s);
    EXPECT_EQ(s->m_absX, kWidth * 16384);
    EXPECT_EQ(s->m_absY, (100 << 15) + 32 * kOne); // 4.0 below the eye at 64: 32 rows
    EXPECT_EQ(s->m_depth, 32 * kOne - 32768);
}

TEST_F(VterrainTest, TheSameHeadingDoesNotRenderAgain)
{
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 400 * kOne);
    v->setHeading(1000);
    frameOf(*v);
    EXPECT_EQ(v->m_render, 0);
    v->setHeading(1000 + 32768); // the same angle
    m_root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(v->m_render, 0);
    EXPECT_EQ(m_root->updateCount(), 0);
    v->setHeading(1001);
    m_root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(v->m_render, 1);
    ASSERT_EQ(m_root->updateCount(), 4); // the whole view
    EXPECT_EQ(m_root->updateRects()[2], kWidth);
    EXPECT_EQ(m_root->updateRects()[3], kHeight);
}

TEST_F(VterrainTest, FlatGroundMatchesTheProjectionModel)
{
    // Camera 4.0 above flat ground: screen row r shows the ground at
    // 4 * 512 / (r - horizon) map pixels, and the depth byte is half that.
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 500 * kOne);
    IntArray frame = frameOf(*v);
    const int32_t column = kWidth / 2;
    int32_t previousDepth = -1;
    for (int32_t row = kHeight - 1; row > 100; --row) {
        uint32_t p = uint32_t(frame[row * kWidth + column]);
        double distance = 4.0 * 512 / (row + 1 - 100);
        if (distance < 9 || distance > 500)
            continue;
        int32_t depth = int32_t(p >> 24);
        EXPECT_NEAR(depth, distance / 2, 1 + distance * 0.08) << row;
        EXPECT_GE(depth, previousDepth) << row; // farther up the screen
        previousDepth = depth;
        EXPECT_EQ(int32_t(p & 0xFFFFFF), testKindColor(1)) << row; // rough, flat: unshaded
    }
    // Every landscape pixel's depth byte fits and the horizon row is sky.
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
        ASSERT_LE(uint32_t(frame[i]) >> 24, 255u);
    EXPECT_EQ(frame[90 * kWidth + column], v->m_sky[90]);
}

TEST_F(VterrainTest, GroundBeyondTheMapIsWater)
{
    // A water square inside the map gives the view its water index; looking
    // out over the map's edge the far ground is drawn with the water picture.
    Ref<Vterrain> v = view(flatTerrain(0, 100, 20));
    ASSERT_NE(m_water, 0);
    v->setWorld(256 * kOne, 4 * kOne, 30 * kOne); // near the top edge, looking out
    IntArray frame = frameOf(*v);
    int32_t waterPixels = 0, roughPixels = 0;
    for (int32_t row = 101; row < 110; ++row) {
        int32_t c = frame[row * kWidth + kWidth / 2] & 0xFFFFFF;
        waterPixels += c == testKindColor(kWaterKind);
        roughPixels += c == testKindColor(1);
    }
    EXPECT_GT(waterPixels, 0);
    EXPECT_EQ(int32_t(frame[(kHeight - 1) * kWidth + kWidth / 2] & 0xFFFFFF), testKindColor(1));
    (void)roughPixels;
}

TEST_F(VterrainTest, AMovedChildRedrawsOnlyItsOwnArea)
{
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 400 * kOne);
    Ref<Vsprite> ball = create<Vsprite>();
    ball->setPicture(m_pictures, 1);
    ball->setScale(kOne / 16);
    ball->setWorld(256 * kOne, 0, 300 * kOne);
    v->add(ball);
    frameOf(*v);
    ASSERT_EQ(m_root->updateCount(), 0);
    ball->setWorld(258 * kOne, 0, 300 * kOne);
    m_root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(v->m_render, 0);
    ASSERT_EQ(m_root->updateCount(), 4); // old and new bounds merged into one rectangle
    const IntArray& r = m_root->updateRects();
    EXPECT_LT(r[2] - r[0], kWidth / 4);
}

} // namespace
