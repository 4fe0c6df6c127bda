#include "course/Vterrain.h"
#include "course/GroundKinds.h"
#include "course/HoleTable.h"
#include "course/tests/LandscapeModel.h"
#include "course/tests/TestScenes.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int32_t kOne = 32768;
constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

// The first pixel where two frames differ, or -1.
int32_t firstDifference(const IntArray& a, const IntArray& b)
{
    for (int32_t i = 0; i < a.length(); ++i)
        if (a[i] != b[i])
            return i;
    return -1;
}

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
        { 0x00400000, 0, { kRoughKind, 0x40, 0x4CCC } }, // red only
        { 0x00003000, 1, { kFairwayKind, 0x30, 0x2666 } }, // green only
        { 0x7F0000FF, 2, { kWaterKind, 0xFF, 0x8000 } }, // blue only, alpha ignored
        { 0x00001020, 0, { kGreenKind, 0x20, 0x2666 } }, // green and blue
        { 0x00100020, 0, { kWoodsKind, 0x20, 0x4000 } }, // red and blue, by course
        { 0x00100020, 1, { kWasteKind, 0x20, 0x4000 } }, //
        { 0x00100020, 2, { kHeatherKind, 0x20, 0x4000 } }, //
        { 0x00FF8000, 0, { kBunkerKind, 0xFF, 0x5999 } }, // red and green: red byte
        { 0x00102030, 0, { kParklandKind, 0x30, 0x4000 } }, // all three, by course
        { 0x00102030, 1, { kDesertSandKind, 0x30, 0x4000 } }, //
        { 0x00102030, 5, { kMoorKind, 0x30, 0x4000 } }, // any other course counts as 2
        { 0x00000000, 0, { kParklandKind, 0, 0x4000 } }, // none
        { 0x00000000, 1, { kDesertSandKind, 0, 0x4000 } }, //
        { 0x00000000, 2, { kMoorKind, 64, 0x4000 } }, // the colour word 0 lies 8 units up
        { 0xFF000000, 2, { kMoorKind, 0, 0x4000 } }, // opaque black keeps its blue byte
    };
    for (const Case& c : cases) {
        GroundClass g = classifyGround(int32_t(c.color), c.course);
        EXPECT_EQ(g.kind, c.expected.kind) << std::hex << c.color << " course " << c.course;
        EXPECT_EQ(g.heightByte, c.expected.heightByte) << std::hex << c.color << " course " << c.course;
        EXPECT_EQ(g.surface, c.expected.surface) << std::hex << c.color << " course " << c.course;
    }
}

TEST(HoleTableTest, RowsInCourseOrderAndNothingBeyond)
{
    struct Case {
        int32_t course, hole;
        HolePositions p;
    } cases[] = {
        { 0, 0, { 89, 436, 75, 76, 75, 76 } },
        { 1, 3, { 62, 455, 127, 67, 127, 67 } },
        { 0, 16, { 165, 152, 175, 385, 175, 388 } }, // the aiming point is not the cup
        { 2, 17, { 445, 453, 157, 93, 440, 120 } },
    };
    for (const Case& c : cases) {
        const HolePositions& p = holePositions(c.course, c.hole);
        EXPECT_EQ((std::vector<int32_t> { p.teeX, p.teeZ, p.cupX, p.cupZ, p.aimX, p.aimZ }),
            (std::vector<int32_t> { c.p.teeX, c.p.teeZ, c.p.cupX, c.p.cupZ, c.p.aimX, c.p.aimZ }))
            << c.course << " " << c.hole;
    }
    // A course or hole outside the table ends the program with a diagnostic
    // instead of reading past the table, in every build.
    EXPECT_DEATH(holePositions(3, 0), "course");
    EXPECT_DEATH(holePositions(0, 18), "hole");
    EXPECT_DEATH(holePositions(-1, 0), "course");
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

TEST_F(VterrainTest, SkyRowsBlendEachChannelByTheRowsShareOfTheBlend)
{
    struct Case {
        int32_t horizon, top, bottom;
    } cases[] = { { 100, int32_t(0xFF005995), int32_t(0xFF3399FF) }, { 315, 0x00102030, int32_t(0xFFF0E0D0) },
        { 50, 0x00123456, 0x00123456 }, { -20, 0x00000000, 0x00FFFFFF } };
    for (const Case& c : cases) {
        Ref<Vterrain> v = view(nullptr);
        v->setSkyRows(c.horizon);
        v->makeSky(c.top, c.bottom);
        ASSERT_EQ(v->m_sky.length(), kHeight);
        int32_t n = std::min(c.horizon + 10, kHeight);
        for (int32_t row = 0; row < kHeight; ++row) {
            int32_t want = c.bottom;
            if (row < n && c.top == c.bottom) {
                want = c.top; // equal colours keep the top colour word as it is
            } else if (row < n) {
                int32_t f = row * (32768 / n);
                want = int32_t(0xFF000000u);
                for (int shift = 0; shift <= 16; shift += 8) {
                    int32_t t = (c.top >> shift) & 0xFF, b = (c.bottom >> shift) & 0xFF;
                    want |= (t + (((b - t) * f) >> 15)) << shift;
                }
            }
            ASSERT_EQ(v->m_sky[row], want) << "horizon " << c.horizon << " row " << row;
        }
        ASSERT_EQ(v->m_topRow.length(), kWidth);
        for (int32_t col = 0; col < kWidth; ++col)
            ASSERT_EQ(v->m_topRow[col], 0);
    }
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
        { -kOne, false, 0 }, // behind the camera
        { 8 * kOne, false, 0 },
        { 8 * kOne + 1, true, -1 },
        { 256 * kOne, true, 2 * kOne },
        { 512 * kOne, true, kOne },
        { 8192 * kOne - 1, true, -1 }, // the far limit
        { 8192 * kOne, false, 0 },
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

TEST_F(VterrainTest, PointsFarOffTheViewProjectPastTheScreen)
{
    // Just beyond the nearest visible depth a point 32768 units to the side
    // (or above, or below) lies far past every edge; a found hole file put a
    // sprite there.
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 400 * kOne);
    const int32_t far = 1 << 30;
    struct Case {
        int32_t side, up;
        const char* where;
    } cases[] = {
        { far, 0, "right" },
        { -far, 0, "left" },
        { 0, far, "above" },
        { 0, -far, "below" },
    };
    for (const Case& c : cases) {
        Ref<Vsprite> s = create<Vsprite>();
        s->setSize(10, 10);
        s->setWorld(256 * kOne + c.side, 4 * kOne + c.up, 400 * kOne - 8 * kOne - 1);
        v->projectSprite(s);
        bool offScreen = s->m_right <= 0 || s->m_left >= kWidth || s->m_bottom <= 0 || s->m_top >= kHeight;
        EXPECT_TRUE(offScreen) << c.where << ": " << s->m_left << " " << s->m_top << " " << s->m_right << " "
                               << s->m_bottom;
    }
    // A scale too large for the projection saturates instead of wrapping.
    Ref<Vsprite> s = create<Vsprite>();
    s->setSize(10, 10);
    s->setScale(INT32_MAX);
    s->setWorld(256 * kOne, 4 * kOne, 400 * kOne - 8 * kOne - 1);
    v->projectSprite(s);
    EXPECT_GT(s->m_absScale, 0);
}

TEST_F(VterrainTest, TheCameraTurnsTowardAPointAndMovesAlongItsHeading)
{
    // Heading 0 looks toward smaller z; a quarter turn toward larger x.
    Ref<Vterrain> v = view(flatTerrain(16)); // ground at 2.0
    struct Case {
        int32_t x, z, heading; // target in whole map pixels
    } cases[] = { { 256, 200, 0 }, { 300, 256, 8192 }, { 256, 300, 16384 }, { 200, 256, 24576 } };
    for (const Case& c : cases) {
        v->setWorld(256 * kOne, 10 * kOne, 256 * kOne);
        v->faceToward(c.x * kOne, c.z * kOne);
        EXPECT_EQ(v->getHeading(), c.heading) << c.x << "," << c.z;
        EXPECT_EQ(v->m_sin, fx::fsin(c.heading));
        EXPECT_EQ(v->m_cos, fx::fcos(c.heading));
        // Ten map pixels forward: (x + d sin, y, z - d cos).
        v->moveForward(10 * kOne);
        EXPECT_EQ(v->m_worldX, 256 * kOne + fx::fmul(10 * kOne, v->m_sin)) << c.heading;
        EXPECT_EQ(v->m_worldY, 10 * kOne);
        EXPECT_EQ(v->m_worldZ, 256 * kOne - fx::fmul(10 * kOne, v->m_cos)) << c.heading;
        // The forward move brings the camera nearer the target.
        double before = std::hypot(c.x - 256.0, c.z - 256.0);
        double after = std::hypot(c.x - v->m_worldX / 32768.0, c.z - v->m_worldZ / 32768.0);
        EXPECT_NEAR(after, before - 10, 0.01) << c.heading;
        // An offset to the right of the view turns with it.
        EXPECT_EQ(v->rotateX(kOne, 0), v->m_cos);
        EXPECT_EQ(v->rotateZ(kOne, 0), v->m_sin);
    }
    // The camera is kept 4.0 above the ground, and put at ground + offset.
    v->setWorld(100 * kOne, 3 * kOne, 100 * kOne);
    EXPECT_EQ(v->keepAboveGround(), 2 * kOne);
    EXPECT_EQ(v->m_worldY, 6 * kOne);
    v->setWorld(100 * kOne, 9 * kOne, 100 * kOne);
    v->keepAboveGround();
    EXPECT_EQ(v->m_worldY, 9 * kOne);
    v->placeOnGround(50 * kOne, kOne, 60 * kOne);
    EXPECT_EQ(v->m_worldX, 50 * kOne);
    EXPECT_EQ(v->m_worldY, 3 * kOne);
    EXPECT_EQ(v->m_worldZ, 60 * kOne);
    v->setEyeHeight(5 * kOne);
    EXPECT_EQ(v->m_worldY, 7 * kOne);
}

TEST_F(VterrainTest, ALandscapeDrawnInStripsIsDoneAtTheBottomRightCorner)
{
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 400 * kOne);
    frameOf(*v);
    v->setHeading(2000);
    m_root->renderChangeDetect(0, 0, kOne);
    ASSERT_EQ(v->m_render, 1);
    IntArray frame = allocInt(kWidth * kHeight);
    v->draw(frame, kWidth, kHeight, 0, 0, kWidth, kHeight / 2);
    EXPECT_EQ(v->m_render, 1);
    v->draw(frame, kWidth, kHeight, 0, kHeight / 2, kWidth / 2, kHeight);
    EXPECT_EQ(v->m_render, 1);
    v->draw(frame, kWidth, kHeight, kWidth / 2, kHeight / 2, kWidth, kHeight);
    EXPECT_EQ(v->m_render, 0);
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

TEST_F(VterrainTest, AShadowedChildIsDrawnRightOfItsShadowBand)
{
    // A child with a ground shadow has its left bound extended by half its
    // height: the picture is drawn from the unextended left bound, the shadow
    // in the bottom half-height band from the extended one.
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 400 * kOne);
    Ref<Vsprite> flag = create<Vsprite>();
    flag->setPicture(m_pictures, 5);
    flag->setScale(kOne / 16);
    flag->setAnchor(32, 64); // stands on its bottom centre
    flag->m_shadow = 1;
    flag->setWorld(250 * kOne, 0, 300 * kOne);
    v->add(flag);
    IntArray landscape = allocInt(kWidth * kHeight);
    v->renderLandscape(landscape, kWidth, 0, 0, kWidth, kHeight);
    v->projectSprite(flag);
    const int32_t l = flag->m_left, t = flag->m_top, r = flag->m_right, b = flag->m_bottom, h = (b - t) / 2;
    ASSERT_GT(h, 2);
    ASSERT_TRUE(l >= 0 && r <= kWidth && t >= 0 && b <= kHeight);
    struct Clip {
        int32_t left, top, right, bottom;
    } clips[] = {
        { 0, 0, kWidth, kHeight }, // everything
        { 0, 0, l + h, kHeight }, // only the shadow's left part: the picture is not drawn
        { l + h + 1, t + 1, r - 1, b - h + 1 }, // cuts into both
    };
    for (const Clip& c : clips) {
        IntArray frame = allocInt(landscape.length()), expected = allocInt(landscape.length());
        for (int32_t i = 0; i < landscape.length(); ++i)
            frame[i] = expected[i] = landscape[i];
        flag->m_hiddenCount = -1;
        v->renderSprites(frame, kWidth, c.left, c.top, c.right, c.bottom);
        int32_t hidden = 0;
        int32_t pl = std::max(l + h, c.left), pt = std::max(t, c.top), pr = std::min(r, c.right),
                pb = std::min(b, c.bottom);
        if (pl < pr && pt < pb)
            hidden = m_pictures->drawPicture(5, expected, kWidth, kHeight, pl, pt, pr, pb, flag->m_absX, flag->m_absY,
                flag->m_absScale, flag->m_depth >> 15, flag->m_opacity);
        int32_t sl = std::max(l, c.left), st = std::max(b - h, c.top), sr = std::min(r, c.right),
                sb = std::min(b, c.bottom);
        ASSERT_TRUE(sl < sr && st < sb);
        m_pictures->loadPicture(5)->drawShadow(expected, kWidth, kHeight, sl, st, sr, sb, flag->m_absX - h * kOne,
            (b - h) * kOne, flag->m_absScale, (flag->m_depth >> 15) + 1, 0x80);
        EXPECT_EQ(flag->m_hiddenCount, hidden) << c.right;
        int32_t at = firstDifference(frame, expected);
        EXPECT_EQ(at, -1) << "clip right " << c.right << " pixel " << at % kWidth << "," << at / kWidth;
        int32_t changed = 0;
        for (int32_t i = 0; i < frame.length(); ++i)
            changed += frame[i] != landscape[i];
        EXPECT_GT(changed, 0) << c.right; // the shadow at least darkens the ground
    }
    v->removeTree(); // the view and its child hold each other
}

// A child so large on the screen (here a picture scaled 256 times, 40 map
// pixels away: about 200,000 pixels high) that its position and bounds leave
// the fixed-point range, and one whose shadow band (half of more than
// 131,072 pixels) reaches into the view: the view draws what falls inside
// the clip, and nothing overflows or wraps around.
TEST_F(VterrainTest, AHugeShadowedChildDrawsWithoutOverflow)
{
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 400 * kOne);
    Ref<Vsprite> giant = create<Vsprite>();
    giant->setPicture(m_pictures, 5);
    giant->setScale(256 * kOne);
    giant->setAnchor(32, 64); // stands on its bottom centre
    giant->m_shadow = 1;
    giant->setWorld(256 * kOne, 0, 360 * kOne);
    v->add(giant);
    v->projectSprite(giant);
    EXPECT_GT(int64_t(giant->m_bottom) - giant->m_top, 131072);
    EXPECT_LE(giant->m_left, 0);
    EXPECT_GE(giant->m_right, kWidth);
    const int32_t farGrey = int32_t(0xFF808080); // ground at the farthest depth
    auto changedPixels = [&] {
        IntArray frame = allocInt(kWidth * kHeight);
        for (int32_t i = 0; i < frame.length(); ++i)
            frame[i] = farGrey;
        v->renderSprites(frame, kWidth, 0, 0, kWidth, kHeight);
        int32_t changed = 0;
        for (int32_t i = 0; i < frame.length(); ++i)
            changed += frame[i] != farGrey;
        return changed;
    };
    EXPECT_GT(changedPixels(), 0);
    // Bounds from above the top of the fixed-point range down into the view:
    // the shadow's band starts at row 82.
    giant->setBounds(giant->m_left, -65536, giant->m_right, 65700);
    EXPECT_GT(changedPixels(), 0);
    v->removeTree();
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
    // A new picture at the same place is laid out and redrawn as well; an
    // unchanged child is not.
    m_root->render();
    ASSERT_EQ(m_root->updateCount(), 0);
    m_root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(m_root->updateCount(), 0);
    ball->setPicture(m_pictures, 2);
    m_root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(v->m_render, 0);
    EXPECT_EQ(m_root->updateCount(), 4);
}

// Gives every ground picture a pattern that differs from texel to texel, so
// that a wrong texel, neighbour or fraction shows.
void patternGroundPictures(Vilib& pictures)
{
    for (int32_t k = 0; k < pictures.m_count; ++k) {
        Ref<Vpicture> p = pictures.loadPicture(k);
        ASSERT_TRUE(p && p->m_width == 64 && p->m_height == 64);
        for (int32_t i = 0; i < 64 * 64; ++i) {
            uint32_t h = uint32_t(i + 4096 * k) * 2654435761u;
            p->m_pixels[i] = int32_t(0xFF000000u | (h >> 8));
        }
    }
}

TEST_F(VterrainTest, HillyGroundMatchesTheStepByStepModel)
{
    patternGroundPictures(*m_pictures);
    int32_t water = 0;
    Ref<VpolyTerrain> terrain = makeVariedTerrain(m_pictures, 7, &water);
    Ref<Vterrain> v = view(terrain);
    v->m_waterIndex = water;
    struct Camera {
        int32_t x, z, heading, eye; // whole map pixels; eye in fixed point
    } cameras[] = {
        { 256, 480, 0, 6 * kOne },
        { 100, 100, 20000, 4 * kOne },
        { 400, 300, 9000, 20 * kOne },
        { 30, 250, 24576, 5 * kOne }, // looking out over the left edge
        { 256, 256, 31000, kOne / 2 },
        { 480, 40, 4000, 12 * kOne },
        // Looking down the map, where the z advance turns positive and the
        // filter stops once the steps grow; very low, so that hills rise
        // above the horizon and rays end early in the sky; from outside the
        // map looking in.
        { 256, 30, 16384, 5 * kOne },
        { 200, 300, 2000, kOne / 8 },
        { -40, 256, 8192, 8 * kOne },
        { 300, 560, 30000, 30 * kOne },
    };
    IntArray frame = allocInt(kWidth * kHeight);
    IntArray expected = allocInt(kWidth * kHeight);
    for (const Camera& cam : cameras) {
        v->setHeading(cam.heading);
        v->placeOnGround(cam.x * kOne, cam.eye, cam.z * kOne);
        for (int32_t i = 0; i < frame.length(); ++i)
            frame[i] = expected[i] = 0x12345678;
        // Straight into a frame: the sky goes up to the clip top.
        LandscapeModel model { *v, allocShort(kWidth) };
        v->renderLandscape(frame, kWidth, 0, 0, kWidth, kHeight);
        model.render(expected, kWidth, 0, 0, kWidth, kHeight, false);
        int32_t at = firstDifference(frame, expected);
        EXPECT_EQ(at, -1) << "camera " << cam.x << "," << cam.z << " pixel " << at % kWidth << "," << at / kWidth
                          << ": " << std::hex << (at >= 0 ? frame[at] : 0) << " not " << (at >= 0 ? expected[at] : 0);
        for (int32_t c = 0; c < kWidth; ++c)
            ASSERT_EQ(v->m_topRow[c], model.topRow[c]) << c;
    }
}

TEST_F(VterrainTest, AClipOutsideTheTargetIsRefusedInEveryBuild)
{
    Ref<Vterrain> v = view(flatTerrain(0));
    v->setWorld(256 * kOne, 4 * kOne, 400 * kOne);
    IntArray small = allocInt(kWidth * 10);
    EXPECT_DEATH(v->renderLandscape(small, kWidth, 0, 0, kWidth, 11), "bottom");
    EXPECT_DEATH(v->renderLandscape(small, kWidth, 0, 0, kWidth + 1, 10), "right");
    EXPECT_DEATH(v->renderLandscape(small, kWidth, -1, 0, kWidth, 10), "left");
}

TEST_F(VterrainTest, StripsIntoTheOwnBufferMatchTheModel)
{
    // The view keeps its own buffer: a full drawing, then the camera moves
    // and the landscape is drawn again in strips, rewriting sky only where
    // the landscape line moved.
    patternGroundPictures(*m_pictures);
    int32_t water = 0;
    Ref<Vterrain> v = view(makeVariedTerrain(m_pictures, 3, &water));
    v->m_waterIndex = water;
    v->setHeading(3000);
    v->placeOnGround(200 * kOne, 8 * kOne, 300 * kOne);
    IntArray& own = v->m_pixels;
    ASSERT_EQ(own.length(), kWidth * kHeight);
    for (int32_t i = 0; i < own.length(); ++i)
        own[i] = 0;
    IntArray expected = allocInt(own.length());
    LandscapeModel model { *v, allocShort(kWidth) };
    struct Strip {
        int32_t left, top, right, bottom;
    } strips[] = { { 0, 0, kWidth, kHeight }, { 0, 0, kWidth / 2, kHeight }, { kWidth / 2, 0, kWidth, 150 },
        { kWidth / 2, 150, kWidth, kHeight }, { 10, 40, 200, 260 } };
    int32_t pass = 0;
    for (const Strip& s : strips) {
        // Rows above the last landscape line hold sky and are not drawn
        // again unless the line moved: mark them to see which are.
        if (pass > 0)
            for (int32_t c = 0; c < kWidth; ++c)
                for (int32_t r = 0; r < v->m_topRow[c]; r += 3)
                    own[r * kWidth + c] = 0x01020304;
        for (int32_t i = 0; i < own.length(); ++i)
            expected[i] = own[i];
        v->renderLandscape(own, kWidth, s.left, s.top, s.right, s.bottom);
        model.render(expected, kWidth, s.left, s.top, s.right, s.bottom, true);
        int32_t at = firstDifference(own, expected);
        EXPECT_EQ(at, -1) << "pass " << pass << " pixel " << at % kWidth << "," << at / kWidth;
        for (int32_t c = 0; c < kWidth; ++c)
            ASSERT_EQ(v->m_topRow[c], model.topRow[c]) << "pass " << pass << " column " << c;
        // The next pass sees the camera somewhere else.
        v->moveForward(3 * kOne);
        v->setHeading(v->getHeading() + 700);
        v->setEyeHeight(4 * kOne + pass * kOne);
        ++pass;
    }
    // A strip whose bottom lies one row above the previous landscape line is
    // still marched; two rows above, it is not.
    const int32_t bottom = 200;
    for (int32_t c = 0; c < kWidth; ++c)
        v->m_topRow[c] = model.topRow[c] = int16_t(bottom + 1 + (c & 1));
    for (int32_t i = 0; i < own.length(); ++i)
        expected[i] = own[i];
    v->renderLandscape(own, kWidth, 0, 0, kWidth, bottom);
    model.render(expected, kWidth, 0, 0, kWidth, bottom, true);
    int32_t at = firstDifference(own, expected);
    EXPECT_EQ(at, -1) << "pixel " << at % kWidth << "," << at / kWidth;
    for (int32_t c = 0; c < kWidth; ++c)
        ASSERT_EQ(v->m_topRow[c], model.topRow[c]) << "column " << c;
    EXPECT_LT(v->m_topRow[kWidth / 2], bottom); // the marched columns show ground
    EXPECT_EQ(v->m_topRow[kWidth / 2 + 1], bottom + 2);
}

} // namespace
