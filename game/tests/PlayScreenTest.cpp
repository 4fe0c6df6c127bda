// The aiming screen: the shot's set-up, the club proposal, the HUD, the aim's
// turn rule, the camera per screen, free look and messages.

#include "game/tests/GameFixture.h"

#include "game/Clubs.h"
#include "game/Pictures.h"
#include "course/GroundKinds.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

namespace {

// Drives a live game object and reads its fields back, so each expectation concerns what the game
// holds rather than how a picture looks. Most tests call onHole to start a game on a given screen
// and reach a hole, alter strokes, ground, ball or clock, and then call a method such as
// setUpShot, selectClub or turnAim. The order matters: altering a field or moving the ball does
// not refresh the club, HUD or camera, so the call that works them out has to follow. Angles wrap
// at 32768 units, which is why expected headings are masked with 0x7FFF.
class PlayScreenTest : public GameTest {
protected:
    // Course and hole count from zero, so hole 4 is the one the HUD calls "Hole 5".
    Golf& onHole(int32_t width, int32_t height, bool pocketPc, int32_t course = 0, int32_t hole = 0)
    {
        Golf& g = start(width, height, pocketPc);
        playHole(course, hole);
        return g;
    }
    // Makes every region of the terrain the given ground kind.
    void groundEverywhere(int32_t kind)
    {
        // Fills the whole table, so the kind found under the ball is the same wherever it lies.
        for (int32_t i = 0; i < VpolyTerrain::kColorSlots; ++i)
            m_game->m_terrain->m_pictureOf[i] = kind;
        // Has to follow the change of the table, or a hit found under the old kinds could still be
        // used.
        m_game->m_terrain->invalidateHit();
    }
    void moveBallTo(int32_t x, int32_t z)
    {
        // Takes the height from the terrain at the new spot, so the ball lies on the ground there.
        // The shot is not set up again; callers do that next.
        m_game->m_ballSprite->setWorld(x, m_game->m_terrain->heightAt(x, z), z);
    }
};

TEST_F(PlayScreenTest, TheFirstStrokeOfARoundFacesTheTargetExactly)
{
    Golf& g = onHole(240, 320, true, 0, 0);
    // A separate view works out the expected heading with the same faceToward arithmetic, so the
    // comparison can be exact and no angle is written by hand.
    Ref<Vterrain> probe = create<Vterrain>(8, 8);
    probe->setWorld(89 << 15, 0, 436 << 15);
    probe->faceToward(75 << 15, 76 << 15); // the first aiming point of the hole
    EXPECT_EQ(g.m_terrainView->getHeading(), probe->getHeading());
    EXPECT_EQ(g.m_aimAngle, probe->getHeading());
}

TEST_F(PlayScreenTest, LaterStrokesStartOffTheLineByTheClock)
{
    Golf& g = onHole(240, 320, true, 0, 0);
    // No stroke has been played and no hole finished yet, so this heading is the exact line to the
    // target and serves as the zero for the offsets below.
    int32_t facing = g.m_terrainView->getHeading();
    g.m_holeStrokes = 1;
    for (uint32_t low = 0; low < 16; ++low) {
        // The low four bits of 0x12340 are zero, so adding low sets just those bits and the loop
        // covers all 16 values.
        testclock::set(0x12340 + low);
        g.setUpShot(75 << 15, 76 << 15);
        // Runs from -405 at 0 through 0 at 9 to +270 at 15; one low value in sixteen gives the
        // exact line.
        int32_t offset = (int32_t(low) - 9) * 45;
        EXPECT_EQ(g.m_aimAngle, (facing + offset) & 0x7FFF) << "tick low bits " << low;
    }
    g.m_holeStrokes = 0;
    g.m_holesPlayed = 1; // not the first hole: off the line as well
    testclock::set(0x12340);
    g.setUpShot(75 << 15, 76 << 15);
    EXPECT_EQ(g.m_aimAngle, (facing - 405) & 0x7FFF);
}

TEST_F(PlayScreenTest, TheCameraStandsBehindTheBallAtItsEyeHeight)
{
    Golf& g = onHole(240, 320, false, 1, 4);
    Vterrain& view = *g.m_terrainView;
    int32_t bx = g.m_ballSprite->m_worldX, bz = g.m_ballSprite->m_worldZ;
    // 11.33 yards back along the heading from the ball.
    EXPECT_EQ(view.m_worldX, bx + fx::fmul(-Golf::kCameraBack, view.m_sin));
    EXPECT_EQ(view.m_worldZ, bz - fx::fmul(-Golf::kCameraBack, view.m_cos));
    EXPECT_EQ(g.m_cameraGround, g.m_terrain->heightAt(bx, bz)) << "the ground under the ball";
    // The eye height has a floor of four units above the ground, for screens whose m_eyeHeight is
    // smaller.
    EXPECT_EQ(view.m_worldY, std::max(g.m_cameraGround + g.m_eyeHeight, g.m_cameraGround + 4 * fx::kOne));
}

TEST_F(PlayScreenTest, FeetUnderAHundredWithThePutterElseYards)
{
    Golf& g = onHole(240, 320, true, 0, 0);
    groundEverywhere(kGreenKind);
    int32_t pinX = g.m_flag->m_worldX, pinZ = g.m_flag->m_worldZ;
    // A foot is 10922 units and a yard three of them, 32766; both readings round down. 99 * 10922
    // + 5000 is 99.46 feet, shown as 99; 100 * 10922 + 40 is 33.3 yards, shown as 33.
    struct Case {
        int32_t d;
        const char* line;
    } cases[] = { { 99 * 10922 + 5000, "Feet 99" }, { 100 * 10922 + 40, "Yards 33" }, { 10922 * 7 / 2, "Feet 3" } };
    for (const Case& c : cases) {
        // The ball is moved along x alone, so its distance from the pin is d itself.
        moveBallTo(pinX + c.d, pinZ);
        g.setUpShotAtPin();
        EXPECT_EQ(g.m_club, clubs::kPutter);
        EXPECT_EQ(lineOf(*g.m_hudDistance), c.line);
    }
    moveBallTo(pinX + 99 * 10922 + 5000, pinZ);
    // Same distance as the first case, but off the green the wedge is proposed, and 1086278 /
    // 32766 gives 33 yards.
    groundEverywhere(1);
    g.setUpShotAtPin();
    EXPECT_EQ(g.m_club, clubs::kPitchingWedge);
    EXPECT_EQ(lineOf(*g.m_hudDistance), "Yards 33") << "feet only with the putter";
}

TEST_F(PlayScreenTest, TheHudCountsTheNextStrokeAndTheRound)
{
    Golf& g = onHole(240, 320, true, 0, 4);
    // The strokes of the hole in play are not yet part of the round's count: the score shows 17 +
    // 2 = 19, while the par line shows the coming stroke, 2 + 1 = 3.
    g.m_roundStrokes = 17;
    g.m_holeStrokes = 2;
    g.setUpShotAtPin();
    EXPECT_EQ(lineOf(*g.m_hudPar), "Par 3 - 3");
    EXPECT_EQ(lineOf(*g.m_hudScore), "Score 19");
    EXPECT_EQ(lineOf(*g.m_hudHole), "Hole 5");
}

TEST_F(PlayScreenTest, TheClubProposalByDistanceAndGround)
{
    Golf& g = onHole(240, 320, true, 0, 0);
    // Distances are in world units, 32766 to the yard, so 250 yards is 8191500. From 60 yards up
    // the shortest club that reaches is taken; one unit over 230 yards already needs the driver.
    // Below 60 yards the ground decides.
    struct Case {
        int32_t d;
        int32_t kind;
        int32_t club;
    } cases[] = {
        { 8191500, 1, 0 }, // exactly 250 yards: the driver
        { 9000000, 1, 0 }, // beyond it too
        { 8191499, 1, 0 }, // just short of it: the 3-wood would not reach
        { 7536181, 1, 0 },
        { 7536180, 1, 1 }, // exactly 230 yards: the 3-wood
        { 3604260, 1, 8 }, // exactly 110 yards: the 9-iron
        { 1965960, 1, 8 }, // 60 yards still takes the 9-iron
        { 1965959, 1, 9 }, // just under: the pitching wedge off the green
        { 1965959, kFairwayKind, 9 },
        { 109219, kFairwayKind, 10 }, // just under 10 feet on ground kind 2: the putter
        { 109220, kFairwayKind, 9 },
        { 1965959, kGreenKind, 10 }, // the putting surface: always the putter
        { 1000, 6, 9 },
    };
    for (const Case& c : cases) {
        // The proposal reads the ground as well as the distance, so each case lays its own before
        // asking.
        groundEverywhere(c.kind);
        g.pickClubForDistance(c.d);
        EXPECT_EQ(g.m_club, c.club) << "d " << c.d << " on ground " << c.kind;
    }
}

TEST_F(PlayScreenTest, ThePutterShowsItsLabelAndThePuttingStance)
{
    Golf& g = onHole(240, 320, true, 0, 0);
    g.selectClub(clubs::kPutter);
    EXPECT_EQ(textOf(*g.m_hudClub), "PT-100");
    EXPECT_EQ(g.m_golfer->m_pictureIndex, pictures::kMaleGolfer + pictures::kPuttingStance);
    // Another club has to undo the stance, not just change the label.
    g.selectClub(3);
    EXPECT_EQ(textOf(*g.m_hudClub), "4i-185");
    EXPECT_EQ(g.m_golfer->m_pictureIndex, pictures::kMaleGolfer);
    // The picture is the golfer's base plus the stance, so a new base shows once a club is
    // selected again.
    g.m_golferBase = pictures::kFemaleGolfer;
    g.selectClub(clubs::kPutter);
    EXPECT_EQ(g.m_golfer->m_pictureIndex, pictures::kFemaleGolfer + pictures::kPuttingStance);
}

TEST_F(PlayScreenTest, SmallTurnsWaitUntilTheyReach513Units)
{
    Golf& g = onHole(240, 320, true, 0, 0);
    g.render();
    int32_t heading = g.m_terrainView->getHeading();
    // Counted after a full render, so the repaints of building the screen stay out of the
    // comparison.
    int before = m_display->m_repaints;
    g.turnAim(256);
    g.turnAim(256);
    EXPECT_EQ(g.m_terrainView->getHeading(), heading) << "512 in all: nothing on the screen";
    EXPECT_EQ(m_display->m_repaints, before);
    g.turnAim(256);
    EXPECT_EQ(g.m_terrainView->getHeading(), (heading + 768) & 0x7FFF) << "the third step turns the whole 768";
    EXPECT_GE(m_display->m_repaints, before + 24) << "a column wipe: a strip every 10 pixels";
    // Turning swings the camera round the ball: it stays as far behind.
    Vterrain& view = *g.m_terrainView;
    EXPECT_NEAR(view.m_worldX, g.m_ballSprite->m_worldX + fx::fmul(-Golf::kCameraBack, view.m_sin), 2);
    EXPECT_NEAR(view.m_worldZ, g.m_ballSprite->m_worldZ - fx::fmul(-Golf::kCameraBack, view.m_cos), 2);
    // The turn of 768 emptied the collected amount, so -400 starts from zero. With -700 it makes
    // -1100, past the limit, and 768 - 1100 = -332.
    g.turnAim(-400);
    EXPECT_EQ(g.m_terrainView->getHeading(), (heading + 768) & 0x7FFF) << "back by 400: still collected";
    g.turnAim(-700);
    EXPECT_EQ(g.m_terrainView->getHeading(), (heading - 332) & 0x7FFF);
}

struct ViewCase {
    int32_t width, height;
    bool pocketPc;
    int32_t eye;
    int32_t sky;
};

// A class of its own, since GoogleTest does not let TEST_F and TEST_P tests share one suite; the
// interface adds the parameter to the existing fixture.
class ViewPerScreenTest : public PlayScreenTest, public ::testing::WithParamInterface<ViewCase> { };

TEST_P(ViewPerScreenTest, EyeHeightAndSkyRows)
{
    const ViewCase& c = GetParam();
    Golf& g = start(c.width, c.height, c.pocketPc);
    g.makeTerrainView();
    EXPECT_EQ(g.m_eyeHeight, c.eye);
    EXPECT_EQ(g.m_terrainView->m_horizon, c.sky);
    // The sky table has an entry for each screen row, not just for those above the horizon. The
    // assertion stops the test before the last entry is read from a table of another length.
    ASSERT_EQ(g.m_terrainView->m_sky.length(), c.height);
    EXPECT_EQ(g.m_terrainView->m_sky[0], Golf::kSkyTop);
    EXPECT_EQ(g.m_terrainView->m_sky[c.height - 1], Golf::kSkyBottom);
}

// Size alone does not decide: 240 by 320 appears twice, with 141986 and 100 rows, and on a Pocket
// PC with 80 * 1706 = 136480 and 80 rows.
INSTANTIATE_TEST_SUITE_P(Screens, ViewPerScreenTest,
    ::testing::Values(ViewCase { 240, 320, false, 141986, 100 }, ViewCase { 176, 220, false, 101028, 60 },
        ViewCase { 320, 240, false, 101028, 80 }, ViewCase { 480, 640, false, 218440, 260 },
        ViewCase { 400, 400, false, 141986, 180 }, ViewCase { 200, 160, false, 81915, 32 },
        ViewCase { 120, 100, false, 81915, 0 }, ViewCase { 240, 320, true, 80 * 1706, 80 },
        ViewCase { 480, 640, true, 160 * 1706, 160 }));

TEST_F(PlayScreenTest, FreeLookMovesTheCameraAndBackReturnsBehindTheBall)
{
    Golf& g = onHole(240, 320, false, 0, 0);
    Vterrain& view = *g.m_terrainView;
    int32_t heading = view.getHeading();
    int32_t x = view.m_worldX, z = view.m_worldZ;
    press('3');
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateFreeLook);
    EXPECT_FALSE(g.m_playKeys->hasParent()) << "the key help goes";
    // Left and '4' are the same step of 512 units, and one pass handles both, hence 1024.
    press(gamekey::kLeft);
    press('4');
    pass();
    EXPECT_EQ(view.getHeading(), (heading - 1024) & 0x7FFF);
    press('6');
    pass();
    EXPECT_EQ(view.getHeading(), (heading - 512) & 0x7FFF);
    press(gamekey::kUp);
    pass();
    // Measured from the starting x and z: turning in free look leaves the camera in place, unlike
    // turnAim, which swings it round the ball.
    EXPECT_EQ(view.m_worldX, x + fx::fmul(fx::kOne, view.m_sin));
    EXPECT_EQ(view.m_worldZ, z - fx::fmul(fx::kOne, view.m_cos));
    press('8');
    press('8');
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateFreeLook);
    // The camera has been both turned and moved by now, so Back must restore heading and position.
    press(gamekey::kBack);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_EQ(view.getHeading(), g.m_aimAngle) << "the camera looks along the aim again";
    EXPECT_EQ(view.m_worldX, x);
    EXPECT_EQ(view.m_worldZ, z);
}

TEST_F(PlayScreenTest, AMessageIsCentredAndReplacesTheLastOne)
{
    Golf& g = onHole(240, 320, true, 0, 0);
    g.showMessage(str("Out of bounds"));
    // Holding a reference keeps the first text alive after the game drops it, so it can still be
    // asked for its parent.
    Ref<Vtext> first = g.m_message;
    EXPECT_EQ(textOf(*first), "Out of bounds");
    EXPECT_EQ(first->m_parent.get(), &g);
    // Sprite positions carry 15 fraction bits; the shift gives whole pixels.
    EXPECT_EQ(first->m_x >> 15, (240 - first->m_width) >> 1);
    g.showMessage(str("Again"));
    EXPECT_FALSE(first->hasParent());
    EXPECT_EQ(textOf(*g.m_message), "Again");
}

} // namespace
