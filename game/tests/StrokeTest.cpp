// The stroke's rules on their own: the launch against a floating-point model
// of a throw in a vacuum, the segment test against the plain geometry, and
// frames of flight over flat ground at the cup and at rest.

#include "game/Stroke.h"

#include "game/Clubs.h"
#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kOne = 32768.0;

// The range of a throw in a vacuum under the body's gravity, in map pixels.
double vacuumRange(const stroke::Velocity& v)
{
    double h = std::hypot(v.x / kOne, v.z / kOne), up = v.y / kOne;
    return 2 * up * h / (-stroke::kGravity / kOne);
}

TEST(StrokeLaunch, EveryClubButThePutterCarriesNineTenthsOfItsShareInAVacuum)
{
    for (int32_t club = 0; club < clubs::kPutter; ++club) {
        for (int32_t percent : { 10, 50, 87, 100 }) {
            SCOPED_TRACE(testing::Message() << "club " << club << " at " << percent << "%");
            stroke::Velocity v = stroke::launch(club, (percent << 16), 0);
            double share = clubs::row(club).carry / kOne * (percent * 2) / 200;
            // The speed is reckoned with the game's sine, a parabola on each
            // quarter turn, which makes some ranges up to 4 % long.
            int32_t a = clubs::row(club).launch;
            double sine = fx::fsin(a) / kOne, cosine = fx::fcos(a) / kOne, sine2 = fx::fsin(2 * a) / kOne;
            double range = 0.9 * share * 2 * sine * cosine / sine2;
            EXPECT_NEAR(vacuumRange(v), range, 0.002 * range + 0.01);
            EXPECT_NEAR(vacuumRange(v), 0.9 * share, 0.05 * share);
            EXPECT_GT(v.y, 0);
        }
    }
}

TEST(StrokeLaunch, APuttRollsWithHorizontalSpeedOnly)
{
    for (int32_t percent : { 1, 30, 100 }) {
        stroke::Velocity v = stroke::launch(clubs::kPutter, percent << 16, 0);
        EXPECT_EQ(v.y, 0);
        int32_t p = int32_t(int64_t(clubs::row(clubs::kPutter).carry) * (percent * 2) / 200);
        int32_t h = fx::fsqrt(int64_t(12) * p);
        EXPECT_EQ(v.x, fx::fmul(fx::fsin(0), h)) << "h = fsqrt(12 p), along the aim";
        EXPECT_EQ(v.z, fx::fmul(-fx::fcos(0), h));
    }
}

TEST(StrokeLaunch, TheAimTurnsTheShotAndNoPowerIsNoShot)
{
    struct Case {
        int32_t aim;
        int sx, sz; // signs of x and z
    } cases[] = { { 0, 0, -1 }, { 8192, 1, 0 }, { 16384, 0, 1 }, { 24576, -1, 0 }, { 4096, 1, -1 } };
    for (const Case& c : cases) {
        stroke::Velocity v = stroke::launch(4, stroke::kFullPower, c.aim);
        auto sign = [](int32_t n) { return n > 2000 ? 1 : (n < -2000 ? -1 : 0); };
        EXPECT_EQ(sign(v.x), c.sx) << "aim " << c.aim;
        EXPECT_EQ(sign(v.z), c.sz) << "aim " << c.aim;
    }
    for (int32_t club : { 0, 9, 10 }) {
        stroke::Velocity v = stroke::launch(club, 0, 1234);
        EXPECT_EQ(v.x | v.y | v.z, 0) << "club " << club;
    }
}

TEST(StrokeFlight, FrameTimesOutsideOneToSixtyCountAsSixty)
{
    EXPECT_EQ(stroke::flightTime(16), 512);
    EXPECT_EQ(stroke::flightTime(1), 32);
    EXPECT_EQ(stroke::flightTime(60), 1920);
    EXPECT_EQ(stroke::flightTime(61), 1920);
    EXPECT_EQ(stroke::flightTime(0), 1920);
    EXPECT_EQ(stroke::flightTime(-7), 1920);
}

// The squared distance of P from the segment, or "far" when its foot lies
// outside it, in floating point.
double modelSegment(double px, double pz, double ax, double az, double bx, double bz, bool& far)
{
    double dx = bx - ax, dz = bz - az, l = dx * dx + dz * dz;
    far = l == 0;
    if (far)
        return 0;
    double t = ((px - ax) * dx + (pz - az) * dz) / l;
    far = t < 0 || t > 1;
    double cx = ax + t * dx - px, cz = az + t * dz - pz;
    return cx * cx + cz * cz;
}

// For paths as long as a frame's (the 2^30 / L step loses precision on
// segments of many pixels, which flight never makes).
TEST(StrokeSegment, MatchesThePlainGeometry)
{
    struct Case {
        double px, pz, ax, az, bx, bz;
    } cases[] = {
        { 100, 100, 99.7, 100, 100.3, 100 }, // through the point
        { 100, 100, 99.7, 100.1, 100.3, 100.1 }, // passing 0.1 beside it
        { 100, 100, 99.7, 99.6, 100.3, 100.3 }, // slanting
        { 100, 100, 100.2, 100, 100.6, 100 }, // the point lies before the segment
        { 100, 100, 99.2, 100, 99.8, 100 }, // and beyond its end
        { 50, 60, 49.2, 58.9, 50.3, 60.2 }, // as long as a fast frame
    };
    for (const Case& c : cases) {
        bool far = false;
        double expected = modelSegment(c.px, c.pz, c.ax, c.az, c.bx, c.bz, far);
        auto fx = [](double v) { return int32_t(std::lround(v * kOne)); };
        int32_t got = stroke::segmentDistance(fx(c.px), fx(c.pz), fx(c.ax), fx(c.az), fx(c.bx), fx(c.bz));
        if (far) {
            EXPECT_EQ(got, stroke::kFar) << c.ax << " " << c.az;
        } else {
            ASSERT_NE(got, stroke::kFar) << c.ax << " " << c.az;
            EXPECT_NEAR(got / kOne, expected, 0.002) << c.ax << " " << c.az;
        }
    }
    EXPECT_EQ(stroke::segmentDistance(5, 5, 7, 7, 7, 7), stroke::kFar) << "a segment of no length";
}

// A ball on flat ground (a body without terrain rolls on height 0) heading
// along x toward a flag at (100, 0, 100).
class StrokeCup : public ::testing::Test {
protected:
    static constexpr int32_t kFlag = 100 << 15;

    stroke::Frame roll(double startX, double startZ, double speed, int32_t frameMs)
    {
        int32_t x = int32_t(std::lround(startX * kOne)), z = int32_t(std::lround(startZ * kOne));
        m_ball->setPosition(x, 0, z);
        m_ball->setVelocity(int32_t(std::lround(speed * kOne)), 0, 0);
        return stroke::flyFrame(
            *m_ball, frameMs, x, z, kFlag, 0, kFlag, *m_toFlag, { m_lastFlagDistance, m_stillFrames });
    }

    Ref<Vphob> m_ball = create<Vphob>();
    Ref<Vector> m_toFlag = create<Vector>();
    int32_t m_lastFlagDistance = 0;
    int32_t m_stillFrames = 0;
};

TEST_F(StrokeCup, ASlowBallDropsWhenItsPathBetweenTwoFramesPassesTheFlag)
{
    // 60 ms at 10 map pixels a time unit: 0.59 pixels, from 0.3 before the
    // flag to 0.29 past it; neither end is within 911 units of it.
    stroke::Frame f = roll(99.7, 100, 10, 60);
    ASSERT_GT(f.x, kFlag + 5000);
    EXPECT_EQ(f.outcome, stroke::Outcome::Holed);
    EXPECT_EQ(f.flagDistance, m_toFlag->fastLength());
    EXPECT_EQ(m_toFlag->m_x, kFlag - f.x);
}

TEST_F(StrokeCup, AFastBallRollsOverTheCup)
{
    stroke::Frame f = roll(99.7, 100, 11.2, 60);
    EXPECT_LT(f.flagDistance, stroke::kNearCup) << "it passed over the cup";
    EXPECT_EQ(f.outcome, stroke::Outcome::Flying);
}

TEST_F(StrokeCup, APathBesideTheFlagOrEndingFarFromItMisses)
{
    EXPECT_EQ(roll(99.7, 100.2, 10, 60).outcome, stroke::Outcome::Flying) << "0.2 beside: 0.04 squared";
    EXPECT_EQ(roll(99.2, 100, 30, 60).outcome, stroke::Outcome::Flying) << "ends 0.96 past it";
    EXPECT_EQ(roll(99.99, 100, 0.1, 16).outcome, stroke::Outcome::Holed) << "ends within 911 of it";
}

TEST_F(StrokeCup, ABallThatStaysPutRestsAfterThirtyFrames)
{
    int32_t x = 50 << 15;
    m_ball->setPosition(x, 0, x);
    m_ball->setVelocity(0, 0, 0);
    int frames = 0;
    stroke::Frame f {};
    do {
        f = stroke::flyFrame(*m_ball, 16, x, x, kFlag, 0, kFlag, *m_toFlag, { m_lastFlagDistance, m_stillFrames });
        ++frames;
    } while (f.outcome == stroke::Outcome::Flying && frames < 100);
    EXPECT_EQ(f.outcome, stroke::Outcome::AtRest);
    EXPECT_EQ(frames, 31) << "the first frame takes the distance, thirty more stay";
    EXPECT_EQ(m_stillFrames, 30);
}

TEST_F(StrokeCup, LeavingTheMapIsJudgedFirst)
{
    stroke::Frame f = roll(511.9, 100, 30, 60);
    EXPECT_EQ(f.outcome, stroke::Outcome::OutOfBounds);
    EXPECT_EQ(roll(0.1, 100, -30, 60).outcome, stroke::Outcome::OutOfBounds);
    EXPECT_EQ(roll(511.2, 100, 10, 60).outcome, stroke::Outcome::Flying);
    m_stillFrames = 7;
    roll(-0.5, 100, -1, 16);
    EXPECT_EQ(m_stillFrames, 7) << "the rest watch does not move";
}

} // namespace
