// Setting a hole up: its file, the terrain and its ground kinds, the objects
// at the tee and the cup, the scenery, and one file load for three holes.

#include "game/tests/GameFixture.h"

#include "game/Pictures.h"
#include "course/GroundKinds.h"
#include "course/HoleTable.h"

#include <string>
#include <vector>

namespace {

// A hole-file reader that remembers the files it was asked to read.
class CountingReader : public Vswf {
public:
    // Notes the name before passing the call on, so a file that is missing is counted too. The
    // base class still does the real load, and the hole is set up as in play.
    void load(Ref<Vpolyn> polygon, Ref<String> name, int32_t width, int32_t height, int32_t edgeCapacity,
        int32_t colorCapacity, int32_t angle) override
    {
        m_loads.push_back(name->chars());
        Vswf::load(polygon, name, width, height, edgeCapacity, colorCapacity, angle);
    }
    std::vector<std::string> m_loads;
};

class HoleSetupTest : public GameTest {
protected:
    // Call it after start(), which makes the game, and before playHole(), since earlier loads go
    // unrecorded. The game's own reference keeps the reader alive once the local one is gone.
    CountingReader& countLoads()
    {
        Ref<CountingReader> reader = create<CountingReader>();
        m_game->m_holeReader = reader;
        return *reader;
    }
    // Looks at the direct children of the terrain view and adds 1 for each one that shows the
    // picture.
    int32_t childrenOfView(int32_t picture)
    {
        int32_t n = 0;
        for (Vsprite* c = m_game->m_terrainView->m_firstChild.get(); c; c = c->m_next.get())
            n += c->m_pictureIndex == picture;
        return n;
    }
};

// Hole indices count from 0 and files hold three holes, so index 3 is hole 4 and the first hole in
// "c1_holes_4-6".
TEST_F(HoleSetupTest, CourseOneHoleIndexThreeReadsItsFileAndStandsOnItsTee)
{
    Golf& g = start(240, 320, true);
    CountingReader& reader = countLoads();
    playHole(1, 3);
    ASSERT_EQ(reader.m_loads.size(), 1u);
    EXPECT_EQ(reader.m_loads[0], "c1_holes_4-6");
    EXPECT_STREQ(g.m_holeFile->chars(), "c1_holes_4-6");
    EXPECT_EQ(g.m_ballSprite->m_worldX, 62 << 15);
    EXPECT_EQ(g.m_ballSprite->m_worldZ, 455 << 15);
    EXPECT_EQ(g.m_flag->m_worldX, 127 << 15);
    EXPECT_EQ(g.m_flag->m_worldZ, 67 << 15);
    // The height is asked of the terrain at the ball's own x and z, so the check holds whatever
    // shape the file gives the ground.
    EXPECT_EQ(g.m_ballSprite->m_worldY, g.m_terrain->heightAt(62 << 15, 455 << 15)) << "on the ground";
    EXPECT_EQ(g.m_golfer->m_worldX, g.m_ballSprite->m_worldX);
    EXPECT_EQ(lineOf(*g.m_hudHole), "Hole 4");
    // The line already shows stroke 1 while m_holeStrokes is still 0.
    EXPECT_EQ(lineOf(*g.m_hudPar), "Par 4 - 1");
    EXPECT_EQ(g.m_holeStrokes, 0);
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    // The view that draws the ground and the ball that moves over it must share one terrain
    // object, or the ball would follow ground that is not the one on screen.
    EXPECT_EQ(g.m_terrainView->m_terrain.get(), g.m_terrain.get());
    EXPECT_EQ(g.m_ball->m_terrain.get(), g.m_terrain.get());
    EXPECT_EQ(Vphob::g, -359834);
}

TEST_F(HoleSetupTest, ThreeHolesShareOneLoadUntilANewView)
{
    Golf& g = start(240, 320, true);
    CountingReader& reader = countLoads();
    playHole(0, 0);
    // Holding a reference keeps the first terrain alive. Without it a replacement could be made at
    // the same address and the comparisons below would pass by accident.
    Ref<VpolyTerrain> terrain = g.m_terrain;
    playHole(0, 1);
    playHole(0, 2);
    EXPECT_EQ(reader.m_loads.size(), 1u) << "holes 1 to 3 share one file load";
    EXPECT_EQ(g.m_terrain.get(), terrain.get());
    EXPECT_TRUE(g.m_courseView->m_firstChild) << "the terrain is back in the course view";
    // Index 3 is the first hole outside 0 to 2, so this is where the second load is due.
    playHole(0, 3);
    ASSERT_EQ(reader.m_loads.size(), 2u);
    EXPECT_EQ(reader.m_loads[1], "c0_holes_4-6");
    EXPECT_EQ(g.m_terrain.get(), terrain.get()) << "the terrain object is reused";
    g.makeTerrainView();
    // m_holeFile is what lets a hole skip its load. Once it is cleared, the same hole 3 is read a
    // third time.
    EXPECT_EQ(g.m_holeFile, nullptr) << "a new view forgets the loaded file";
    playHole(0, 3);
    EXPECT_EQ(reader.m_loads.size(), 3u) << "and loads it again";
    EXPECT_EQ(g.m_terrainView->m_terrain.get(), g.m_terrain.get()) << "bound to the new view";
}

TEST_F(HoleSetupTest, TheHoleObjectsAndTheirSettings)
{
    Golf& g = start(240, 320, true);
    playHole(0, 0);
    EXPECT_EQ(g.m_ballShadow->m_pictureIndex, pictures::kBallShadow);
    EXPECT_EQ(g.m_ballShadow->m_opacity, 0x4000);
    EXPECT_EQ(g.m_ballShadow->m_minScale, 0x5000);
    EXPECT_EQ(g.m_ballSprite->m_pictureIndex, pictures::kBall);
    EXPECT_EQ(g.m_aimMark->m_opacity, 0x6000);
    EXPECT_EQ(g.m_aimMark->m_minScale, 1);
    EXPECT_EQ(g.m_mapBall->m_scale, 0x2000);
    EXPECT_EQ(g.m_mapShadow->m_opacity, 0x4000);
    EXPECT_EQ(g.m_mapBall->m_parent.get(), g.m_courseView.get());
    EXPECT_EQ(g.m_mapBall->m_x, 89 << 15);
    EXPECT_EQ(g.m_mapBall->m_y, 436 << 15) << "the map's y is the course's z";
    EXPECT_TRUE(g.m_flag->m_shadow);
    EXPECT_TRUE(g.m_flag->m_snap);
    EXPECT_EQ(g.m_golfer->m_minScale, 0x8000);
    EXPECT_EQ(g.m_golfer->m_maxScale, 0x8000);
    EXPECT_TRUE(g.m_golfer->m_shadow);
    // A picture stands its height in world units tall: scale = height / picture height.
    EXPECT_EQ(g.m_flag->m_scale, 65532 / g.m_flag->m_height);
    // Integer division drops the remainder. 3640 against the flag's 65532 makes the ball about an
    // eighteenth of the flag's height.
    EXPECT_EQ(g.m_ballSprite->m_scale, 3640 / g.m_ballSprite->m_height);
    int32_t mapFlags = 0;
    // The map's flag is picked out among the children by picture, scale and snap together.
    for (Vsprite* c = g.m_courseView->m_firstChild.get(); c; c = c->m_next.get())
        mapFlags += c->m_pictureIndex == pictures::kFlag && c->m_scale == 0x1555 && c->m_snap;
    EXPECT_EQ(mapFlags, 1);
    // Scale 0x8000 is 1.0, so 64 * 320 = 20480 is 0.625, and a course 512 units wide covers 512 *
    // 0.625 = 320 pixels.
    EXPECT_EQ(g.m_courseView->m_scale, 64 * 320) << "the map fits the longer side";
    EXPECT_EQ(g.m_courseView->m_depth, 0x7FFFFF);
    EXPECT_EQ(g.m_terrainView->m_depth, 0x7FFFFF);
}

TEST_F(HoleSetupTest, SceneryByCourse)
{
    struct Case {
        int32_t course;
        int32_t picture;
        int32_t count;
        int32_t other; // a picture of the course that casts no shadow, -1 none
    } cases[] = { { 0, pictures::kTreeParkland, 2, -1 }, { 1, pictures::kPalm, 1, pictures::kPalm },
        { 2, pictures::kTreeMoor, 2, -1 } };
    for (const Case& c : cases) {
        start(240, 320, true);
        playHole(c.course, 0);
        EXPECT_EQ(childrenOfView(c.picture), c.count) << "course " << c.course;
        for (Vsprite* s = m_game->m_terrainView->m_firstChild.get(); s; s = s->m_next.get()) {
            if (s->m_pictureIndex == c.other) {
                EXPECT_FALSE(s->m_shadow) << "the palm casts no shadow";
            }
        }
        // The next course starts with a new game, so its counts cannot include scenery of this
        // one.
        m_game->removeTree();
        m_game = nullptr;
    }
}

TEST_F(HoleSetupTest, WaterBeyondTheMapEdgeWhenTheFileHasWater)
{
    Golf& g = start(240, 320, true);
    playHole(0, 0);
    VpolyTerrain& t = *g.m_terrain;
    bool water = false;
    // m_pictureOf turns a colour index of the hole file into a ground kind. The scan proves that
    // the file has water, without which the check of m_waterIndex would mean nothing.
    for (int32_t i = 0; i < t.m_colorCount; ++i)
        water = water || t.m_pictureOf[i] == kWaterKind;
    ASSERT_TRUE(water) << "the first file of course 0 holds water";
    // m_waterIndex is a colour index and not a kind, hence the lookup.
    EXPECT_EQ(t.m_pictureOf[g.m_terrainView->m_waterIndex], kWaterKind);
    // 600 lies beyond the 512 units of the course on both axes.
    EXPECT_EQ(t.pictureAt(600 << 15, 600 << 15), t.m_pictureOf[0]) << "the terrain outside is its index 0";
}

TEST_F(HoleSetupTest, AMissingHoleFileLeavesFlatDefaultGround)
{
    Golf& g = start(240, 320, true);
    // Deleting the file after start() is early enough, because a hole file is read when its hole
    // is set up. Index 6 belongs to holes 7 to 9.
    std::remove((m_dir + "/c2_holes_7-9").c_str());
    playHole(2, 6);
    EXPECT_EQ(g.m_terrain->pictureAt(100 << 15, 100 << 15), 11) << "the course's default kind";
    // Two points far apart with the same height stand for flat ground.
    EXPECT_EQ(g.m_terrain->heightAt(100 << 15, 100 << 15), g.m_terrain->heightAt(400 << 15, 300 << 15));
    EXPECT_EQ(g.m_state, Golf::kStateAiming) << "play goes on";
}

} // namespace
