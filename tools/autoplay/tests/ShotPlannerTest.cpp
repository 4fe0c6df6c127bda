// The player's choice of a stroke on real holes: aims the keys can reach,
// powers the meter passes, a short putt holed, and a stroke whose ball would
// never come to rest stepped round.

#include "course/HoleTable.h"
#include "game/Clubs.h"
#include "game/tests/TestData.h"
#include "runtime/Files.h"
#include "tools/autoplay/ShotPlanner.h"
#include "tools/holecheck/HoleMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t kUnit = ShotPlanner::kFullPower / 200;

class ShotPlannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string data = gameDataDirectory();
        if (data.empty() || !setProgramDirectory(data.c_str()))
            GTEST_SKIP() << "the game's data files are not built";
        HoleMap map = loadHoleMap(m_course, m_hole / kHolesPerFile);
        if (!map.opened)
            GTEST_SKIP() << "the game's data files are not built";
        m_terrain = map.terrain;
        const HolePositions& h = holePositions(m_course, m_hole);
        m_pinX = h.cupX << 15;
        m_pinZ = h.cupZ << 15;
        m_model = std::make_unique<ShotModel>(m_terrain, m_pinX, m_terrain->heightAt(m_pinX, m_pinZ), m_pinZ);
        m_planner = std::make_unique<ShotPlanner>(*m_model, m_pinX, m_pinZ);
    }

    // A ball resting at (x, z) with the aim the game would give it.
    ShotPlanner::Situation at(int32_t x, int32_t z, int32_t aim)
    {
        ShotPlanner::Situation s {};
        s.x = x;
        s.y = m_terrain->heightAt(x, z);
        s.z = z;
        s.aim = aim;
        return s;
    }

    // Course 2, holes 4 to 6: the sixth's tee lies on the moor.
    int32_t m_course = 2, m_hole = 5;
    Ref<VpolyTerrain> m_terrain;
    int32_t m_pinX = 0, m_pinZ = 0;
    std::unique_ptr<ShotModel> m_model;
    std::unique_ptr<ShotPlanner> m_planner;
};

TEST_F(ShotPlannerTest, AimsAreThoseTheKeysReachAndPowersThoseTheMeterPasses)
{
    const HolePositions& h = holePositions(m_course, m_hole);
    for (int32_t aim : { 0, 30745, 12345 }) {
        SCOPED_TRACE(aim);
        ShotPlanner::Situation s = at(h.teeX << 15, h.teeZ << 15, aim);
        s.fromTee = true;
        s.aimPointX = h.aimX << 15;
        s.aimPointZ = h.aimZ << 15;
        ShotPlanner::Plan p = m_planner->plan(s);
        EXPECT_EQ(((p.aim - aim) & 0x7FFF) % ShotPlanner::kAimStep, 0) << "a whole number of key turns";
        EXPECT_LT(p.value, 10.0);
        EXPECT_EQ(p.predicted.outcome, stroke::Outcome::AtRest) << "a tee shot of a par 5";
        std::vector<int32_t> meter = { 37 * 49152, 38 * 49152, 39 * 49152 };
        ShotPlanner::Plan q = m_planner->choosePower(s, p.club, p.aim, meter);
        EXPECT_NE(std::find(meter.begin(), meter.end(), q.power), meter.end());
        EXPECT_EQ(q.club, p.club);
        EXPECT_EQ(q.aim, p.aim);
    }
}

TEST_F(ShotPlannerTest, AShortPuttIsHoledWithThePutter)
{
    // A yard short of the cup on its green, aimed a few key turns wide.
    ShotPlanner::Situation s = at(m_pinX, m_pinZ + 32768, 300);
    ShotPlanner::Plan p = m_planner->plan(s);
    EXPECT_EQ(p.club, clubs::kPutter);
    EXPECT_EQ(p.predicted.outcome, stroke::Outcome::Holed);
    EXPECT_EQ(p.value, 0);
    EXPECT_LT(p.power, 60 * kUnit) << "a gentle putt";
}

// Found by the autoplayer: from the sixth tee, with the ball body as the
// fifth hole's putt left it (on the ground, its friction and its tangent),
// this drive once ended on the flat moor creeping on at about 32 units a
// frame, and the game stayed in the flight for ever. The rest rule now
// stops a creeping ball, and the player's model, playing the game's own
// stroke code, sees it come to rest like any other drive.
TEST_F(ShotPlannerTest, ADriveThatOnceCreptOnForEverComesToRest)
{
    const HolePositions& h = holePositions(m_course, m_hole);
    ShotPlanner::Situation s = at(h.teeX << 15, h.teeZ << 15, 30745);
    ASSERT_EQ(s.y, 278528);
    s.windSpeed = 1792;
    s.windDir = 3620;
    s.ball.onGround = true;
    s.ball.friction = 9830;
    s.ball.normal[1] = 32768;
    s.ball.tangent[0] = -32760;
    s.ball.tangent[2] = 406;
    s.ball.lastFlagDistance = 3681;
    ShotModel::Result r = m_model->play(s.x, s.y, s.z, 0, ShotPlanner::kFullPower, 30745, s.windSpeed, s.windDir, s.ball);
    EXPECT_EQ(r.outcome, stroke::Outcome::AtRest);
    ShotPlanner::Plan p = m_planner->plan(s);
    EXPECT_NE(p.predicted.outcome, stroke::Outcome::Flying);
    EXPECT_LT(p.value, 10.0);
}

} // namespace
