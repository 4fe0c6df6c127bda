// The stroke's states on the game object: the swing and the putt with their
// pictures and the strike between them, the flight in the view and on the
// map to the next shot, the keys during flight, the ball sinking in the water
// on the map, and the hole's result panel until an action key.

#include "game/tests/GameFixture.h"

#include "game/Clubs.h"
#include "game/Stroke.h"

#include "course/GroundKinds.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <utility>

namespace {

// A game that notes every golfer picture it plays (and the one it shows
// after it) and when it strikes the ball.
class RecordingGolf : public Golf {
public:
    void playGolferFrame(int32_t picture) override
    {
        Golf::playGolferFrame(picture);
        m_asked.push_back(picture);
        m_shown.push_back(m_golfer->m_pictureIndex);
    }
    void hitBall() override
    {
        m_strikeAfter = int(m_asked.size());
        Golf::hitBall();
    }
    std::vector<int32_t> m_asked;
    std::vector<int32_t> m_shown;
    int m_strikeAfter = -1;
};

std::vector<int32_t> range(int32_t first, int32_t last)
{
    std::vector<int32_t> v;
    for (int32_t n = first; n <= last; ++n)
        v.push_back(n);
    return v;
}

class StrokeStatesTest : public GameTest {
protected:
    Ref<Golf> makeGame() override { return create<RecordingGolf>(); }
    RecordingGolf& recorder() { return static_cast<RecordingGolf&>(*m_game); }

    // The ball at rest at a course point, the shot set up there.
    void restAt(int32_t x, int32_t z)
    {
        placeBall(x, z);
        m_game->setUpShotAtPin();
        m_game->render();
    }
    // A putt of the given power from 6 pixels beside the flag, aimed 22
    // degrees past it (in front of the camera, which looks at the flag);
    // the state machine then plays it.
    void puttPastTheFlag(int32_t percent)
    {
        Golf& g = *m_game;
        restAt(g.m_flag->m_worldX + (6 << 15), g.m_flag->m_worldZ);
        g.selectClub(clubs::kPutter);
        g.m_aimAngle = 24576 + 2000; // toward smaller x, turned right
        g.m_power = percent << 16;
        g.m_state = Golf::kStatePutt;
    }
    // Passes until the state is not the given one; the number of passes.
    int passesWhile(int32_t state, int limit = 3000)
    {
        int n = 0;
        while (m_game->m_state == state && n < limit) {
            pass();
            ++n;
        }
        return n;
    }
};

TEST_F(StrokeStatesTest, AFullSwingPlaysItsSixteenPicturesAndStrikesAfterTheNinth)
{
    Golf& g = onHole(0, 0);
    g.selectClub(0);
    g.m_power = 60 << 16;
    g.m_state = Golf::kStateSwing;
    pass();
    int32_t b = g.m_golferBase;
    EXPECT_EQ(recorder().m_asked, range(b + 1, b + 16));
    EXPECT_EQ(recorder().m_shown, range(b + 1, b + 16));
    EXPECT_EQ(recorder().m_strikeAfter, 9) << "after b + 9";
    ASSERT_GE(m_display->m_sounds.size(), 2u);
    EXPECT_EQ(m_display->m_sounds[m_display->m_sounds.size() - 2], "swing");
    EXPECT_EQ(m_display->m_sounds.back(), "hit");
    EXPECT_EQ(g.m_state, Golf::kStateFlight);
    EXPECT_NE(g.m_ballSprite->m_worldX, g.m_lastLie->m_x) << "the ball flew on during the follow-through";
}

TEST_F(StrokeStatesTest, APuttPlaysFivePicturesAndStrikesAfterTheFirst)
{
    Golf& g = onHole(0, 0);
    puttPastTheFlag(10);
    pass();
    int32_t b = g.m_golferBase;
    EXPECT_EQ(recorder().m_asked, range(b + 18, b + 22));
    EXPECT_EQ(recorder().m_strikeAfter, 1);
    EXPECT_EQ(m_display->m_sounds.back(), "hit");
    for (const std::string& s : m_display->m_sounds)
        EXPECT_NE(s, "swing") << "a putt makes no swing sound";
}

TEST_F(StrokeStatesTest, ShortOfMemoryTheSwingAndThePuttShowEverySecondPicture)
{
    Golf& g = bind(240, 320, true);
    g.m_pictures = create<ScarceLibrary>(m_display);
    g.init();
    playHole(0, 0);
    g.selectClub(0);
    g.m_power = 50 << 16;
    g.m_state = Golf::kStateSwing;
    pass();
    ASSERT_EQ(g.m_golferLoaded, 1);
    int32_t b = g.m_golferBase;
    std::vector<int32_t> swing;
    for (int32_t n = b + 1; n <= b + 16; ++n)
        swing.push_back(n % 2 == 0 ? n : n - 1); // b + 2, b + 4 ... (b itself before them)
    EXPECT_EQ(recorder().m_shown, swing);
    EXPECT_EQ(recorder().m_strikeAfter, 9) << "the strike keeps its place";

    recorder().m_shown.clear();
    g.m_state = Golf::kStateAiming;
    puttPastTheFlag(5);
    pass();
    // The putt's released pictures are b + 18, b + 20 and b + 22 (55 + 18 and
    // so on are odd for the female golfer; the male's are even).
    std::vector<int32_t> putt;
    int32_t shown = g.m_golferBase + 17;
    for (int32_t n = b + 18; n <= b + 22; ++n) {
        if (g.m_pictures->getPicture(n))
            shown = n;
        putt.push_back(shown);
    }
    EXPECT_EQ(recorder().m_shown, putt);
    EXPECT_EQ(putt, (std::vector<int32_t> { b + 17, b + 19, b + 19, b + 21, b + 21 }));
}

TEST_F(StrokeStatesTest, DuringFlightSevenSelectAndSpaceShowTheMapButTheDigitFiveDoesNot)
{
    struct Case {
        int32_t key;
        int32_t state;
    } cases[] = { { '7', Golf::kStateFlightMap }, { gamekey::kSelect, Golf::kStateFlightMap },
        { gamekey::kSpace, Golf::kStateFlightMap }, { '5', Golf::kStateFlight }, { 0, Golf::kStateFlight },
        { gamekey::kLeft, Golf::kStateFlight } };
    Golf& g = onHole(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        g.showCourse();
        restAt(g.m_ballSprite->m_worldX, g.m_ballSprite->m_worldZ);
        g.selectClub(0);
        g.m_power = 80 << 16;
        g.hitBall();
        g.render();
        if (c.key)
            press(c.key);
        pass();
        EXPECT_EQ(g.m_state, c.state);
        EXPECT_EQ(g.m_courseView->hasParent(), c.state == Golf::kStateFlightMap);
        EXPECT_FALSE(g.hasKeys());
    }
}

TEST_F(StrokeStatesTest, ABallThatLeavesTheViewIsFollowedOnTheMap)
{
    Golf& g = onHole(0, 0);
    g.selectClub(0);
    g.m_power = 80 << 16;
    g.hitBall();
    // High above the camera, and its shadow behind it.
    g.m_ballSprite->setWorld(g.m_ballSprite->m_worldX, g.m_ballSprite->m_worldY + (400 << 15),
        g.m_ballSprite->m_worldZ + (20 << 15));
    g.m_ballShadow->setWorld(g.m_ballSprite->m_worldX, g.m_ballShadow->m_worldY, g.m_ballSprite->m_worldZ);
    g.render();
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateFlightMap);
}

TEST_F(StrokeStatesTest, AStrokeEndsWithTheNextShotSetUpWhereTheBallLies)
{
    for (bool onMap : { false, true }) {
        SCOPED_TRACE(onMap ? "on the map" : "in the view");
        Golf& g = onHole(0, 0);
        puttPastTheFlag(20);
        pass();
        ASSERT_EQ(g.m_state, Golf::kStateFlight);
        if (onMap) {
            press('7');
            pass();
            ASSERT_EQ(g.m_state, Golf::kStateFlightMap);
        }
        int passes = passesWhile(onMap ? Golf::kStateFlightMap : Golf::kStateFlight);
        EXPECT_LT(passes, 3000);
        EXPECT_EQ(g.m_state, Golf::kStateAiming);
        EXPECT_EQ(g.m_holeStrokes, 1);
        EXPECT_EQ(g.m_golfer->m_worldX, g.m_ballSprite->m_worldX) << "the golfer stands at the ball";
        EXPECT_EQ(g.m_ballSprite->m_worldX, g.m_ball->m_position->m_x);
        EXPECT_LT(g.m_ballSprite->m_worldX, g.m_lastLie->m_x) << "it rolled toward the flag";
        EXPECT_EQ(lineOf(*g.m_hudPar), "Par 4 - 2");
        EXPECT_EQ(g.m_terrainView->m_parent.get(), &g);
        EXPECT_FALSE(g.m_courseView->hasParent());
        EXPECT_GE(g.m_stillFrames, 30) << "it came to rest";
    }
}

TEST_F(StrokeStatesTest, InTheWaterTheMarkerFadesForSixtyFourPassesThenAimingResumesASecondLater)
{
    Golf& g = onHole(0, 2);
    int32_t wx = 0, wz = 0;
    ASSERT_TRUE(findGround(kWaterKind, wx, wz));
    g.selectClub(4);
    g.m_power = 30 << 16;
    g.hitBall();
    g.m_ball->setPosition(wx, g.m_terrain->heightAt(wx, wz), wz);
    g.m_ball->setVelocity(0, 0, 0);
    g.m_ball->m_onGround = 0;
    g.render();
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateWater);
    int32_t y = g.m_mapBall->m_y;
    EXPECT_EQ(g.m_mapBall->m_opacity, fx::kOne);
    int fading = 0;
    while (g.m_state == Golf::kStateWater && g.m_mapBall->m_opacity < fx::kOne + 1 && fading < 200) {
        uint32_t before = testclock::now();
        pass();
        if (g.m_state != Golf::kStateWater) {
            EXPECT_GE(testclock::now() - before, 1000u) << "the last pass pauses a second";
            break;
        }
        ++fading;
        EXPECT_EQ(g.m_mapBall->m_opacity, fx::kOne - 512 * fading);
    }
    EXPECT_EQ(fading, 64);
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_EQ(g.m_mapBall->m_y, y + 64 * 2048) << "it sank four pixels";
    EXPECT_EQ(g.m_mapBall->m_opacity, fx::kOne) << "ready for the next time";
    EXPECT_EQ(g.m_terrainView->m_parent.get(), &g);
    EXPECT_EQ(g.m_holeStrokes, 2);
}

TEST_F(StrokeStatesTest, TheResultWaitsForAnActionKeyThenTheNextHoleStarts)
{
    Golf& g = onHole(0, 0);
    g.m_holeStrokes = 4;
    g.holeFinished();
    EXPECT_EQ(g.m_state, Golf::kStateHoleResult);
    EXPECT_EQ(g.m_resultPanel->m_parent.get(), &g);
    press(gamekey::kLeft);
    press(gamekey::kDown);
    pass();
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateHoleResult) << "direction keys are no action keys";
    press('3');
    pass();
    EXPECT_FALSE(g.m_resultPanel->hasParent());
    EXPECT_EQ(g.m_state, Golf::kStateStartHole);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_EQ(g.m_holesPlayed, 1);
    EXPECT_EQ(lineOf(*g.m_hudHole), "Hole 2");
    EXPECT_EQ(lineOf(*g.m_hudScore), "Score 4");
    EXPECT_EQ(g.m_ballSprite->m_worldX, 178 << 15) << "on the second tee";
}

// The course a round was played on, and the course of the next round.
class NextRoundTest : public StrokeStatesTest, public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> { };

TEST_P(NextRoundTest, AfterTheLastHoleTheNextCourseBeginsAtItsFirstHole)
{
    auto [course, next] = GetParam();
    Golf& g = onHole(course, 17);
    g.m_holeStrokes = 5;
    g.holeFinished();
    ASSERT_EQ(g.m_holesPlayed, 0);
    // The top scores wait for a key of their own.
    testclock::at(testclock::now() + 500, [this] { press(gamekey::kSelect); });
    press(gamekey::kSelect);
    pass();
    EXPECT_EQ(g.m_course, next);
    EXPECT_EQ(g.m_state, Golf::kStateStartHole);
    pass();
    EXPECT_EQ(g.m_holeFile->chars(), std::string("c") + char('0' + next) + "_holes_1-3");
    EXPECT_EQ(lineOf(*g.m_hudHole), "Hole 1");
    EXPECT_EQ(lineOf(*g.m_hudScore), "Score 0");
}

INSTANTIATE_TEST_SUITE_P(Courses, NextRoundTest,
    ::testing::Values(std::make_pair(0, 1), std::make_pair(1, 2), std::make_pair(2, 0)));

} // namespace
