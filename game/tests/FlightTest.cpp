// The stroke on the game object: the strike (wind, stroke count, the lie) and
// the ball's flight frame by frame with its sprites and trail, the cup, water
// from the tee and from elsewhere, and out of bounds with its message.

#include "game/tests/GameFixture.h"

#include "game/Clubs.h"
#include "game/Pictures.h"
#include "game/Stroke.h"

#include "course/GroundKinds.h"
#include "course/HoleTable.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The heading from one course point toward another (fixed point), in the
// game's unit: 0 toward smaller z, 8192 toward larger x.
int32_t headingTo(int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    double a = std::atan2(double(x1 - x0), double(z0 - z1));
    return int32_t(std::lround(a / (2 * kPi) * 32768)) & 0x7FFF;
}

// a - b folded to -16384 .. 16383.
int32_t turnBetween(int32_t a, int32_t b) { return ((a - b + 16384) & 0x7FFF) - 16384; }

class FlightTest : public GameTest {
protected:
    // A frame of flight of ms.
    bool frame(int32_t ms = 16)
    {
        m_game->m_frameTime = ms;
        return m_game->moveBall();
    }
    bool sounded(const std::string& name)
    {
        for (const std::string& s : m_display->m_sounds)
            if (s == name)
                return true;
        return false;
    }
};

TEST_F(FlightTest, TheStrikeCountsAStrokeRemembersTheLieAndBlowsTheWindOnTheBall)
{
    Golf& g = onHole(0, 0);
    g.m_windSpeed = 4 << 15;
    g.m_windDir = 8192; // toward larger x
    g.selectClub(3);
    g.m_power = stroke::kFullPower / 2;
    g.m_aimAngle = 100;
    int32_t x = g.m_ballSprite->m_worldX, y = g.m_ballSprite->m_worldY, z = g.m_ballSprite->m_worldZ;
    g.m_stillFrames = 12;
    g.hitBall();
    EXPECT_EQ(g.m_state, Golf::kStateFlight);
    EXPECT_EQ(m_display->m_sounds.back(), "hit");
    EXPECT_EQ(g.m_holeStrokes, 1);
    EXPECT_EQ(g.m_stillFrames, 0);
    EXPECT_EQ(g.m_lastLie->m_x, x);
    EXPECT_EQ(g.m_lastLie->m_y, y);
    EXPECT_EQ(g.m_lastLie->m_z, z);
    EXPECT_EQ(g.m_ball->m_position->m_x, x);
    stroke::Velocity v = stroke::launch(3, stroke::kFullPower / 2, 100);
    EXPECT_EQ(g.m_ball->m_velocity->m_x, v.x);
    EXPECT_EQ(g.m_ball->m_velocity->m_y, v.y);
    EXPECT_EQ(g.m_ball->m_velocity->m_z, v.z);
    int32_t w = fx::fmul(4 << 15, 196836);
    EXPECT_EQ(g.m_ball->m_wind->m_x, fx::fmul(w, fx::fsin(8192)));
    EXPECT_EQ(g.m_ball->m_wind->m_y, 0);
    EXPECT_EQ(g.m_ball->m_wind->m_z, -fx::fmul(w, fx::fcos(8192)));
    EXPECT_NEAR(g.m_ball->m_wind->m_x / 32768.0, 24.0, 0.1) << "a wind of 4 pushes at about 24";
}

TEST_F(FlightTest, APuttRollsWithoutVerticalSpeedAndTheAirHardlySlowsIt)
{
    Golf& g = onHole(0, 0);
    g.m_windSpeed = 0;
    g.selectClub(clubs::kPutter);
    g.m_power = 40 << 16;
    g.hitBall();
    Vector& v = *g.m_ball->m_velocity;
    EXPECT_EQ(v.m_y, 0);
    int32_t speed = v.length();
    ASSERT_GT(speed, 0);
    // In the air, away from the ground, a second of drag alone.
    int32_t gravity = Vphob::g;
    Vphob::g = 0;
    g.m_ball->setPosition(256 << 15, 10000 << 15, 256 << 15);
    g.m_ball->m_onGround = 0;
    g.m_ball->step(32768);
    Vphob::g = gravity;
    EXPECT_EQ(v.m_y, 0);
    EXPECT_GT(v.length(), speed - speed / 200) << "less than half a percent lost";
}

TEST_F(FlightTest, EachFrameMovesTheBallItsShadowAndTheMapMarkersAndLeavesATrailInTheAir)
{
    Golf& g = onHole(0, 0);
    g.selectClub(0);
    g.m_power = stroke::kFullPower;
    g.hitBall();
    std::vector<std::array<int32_t, 3>> before;
    for (int i = 0; i < 12; ++i) {
        before.push_back({ g.m_ballSprite->m_worldX, g.m_ballSprite->m_worldY, g.m_ballSprite->m_worldZ });
        ASSERT_TRUE(frame());
    }
    Vector& p = *g.m_ball->m_position;
    int32_t ground = g.m_terrain->heightAt(p.m_x, p.m_z);
    EXPECT_EQ(g.m_ballSprite->m_worldX, p.m_x);
    EXPECT_EQ(g.m_ballSprite->m_worldY, p.m_y);
    EXPECT_EQ(g.m_ballShadow->m_worldY, ground);
    EXPECT_EQ(g.m_ballShadow->m_worldZ, p.m_z);
    EXPECT_EQ(g.m_mapBall->m_x, p.m_x);
    EXPECT_EQ(g.m_mapBall->m_y, p.m_z);
    EXPECT_EQ(g.m_mapShadow->m_y, p.m_z + (p.m_y - ground) / 2);
    // Frames 0..11 went round the ring of eight one and a half times; in the
    // first frame the ball was still on the tee, so its mark stayed away.
    EXPECT_EQ(g.m_markIndex, 12 % 8);
    for (int32_t i = 0; i < 8; ++i) {
        Vsprite* mark = g.m_marks[i].get();
        ASSERT_TRUE(mark) << i;
        int frameOfMark = i < 4 ? i + 8 : i;
        EXPECT_EQ(mark->m_parent.get(), g.m_terrainView.get()) << i;
        EXPECT_EQ(mark->m_worldX, before[frameOfMark][0]) << "the ball's place the frame before, mark " << i;
        EXPECT_EQ(mark->m_worldZ, before[frameOfMark][2]) << i;
        EXPECT_EQ(mark->m_pictureIndex, pictures::kBall);
        EXPECT_EQ(mark->m_opacity, 0x4000);
        EXPECT_EQ(mark->m_minScale, g.m_ballSprite->m_minScale / 2);
    }
    // Rolling on the ground the marks are taken away one by one.
    placeBall(p.m_x, p.m_z);
    for (int i = 0; i < 8; ++i)
        frame();
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_FALSE(g.m_marks[i]->hasParent()) << i;
}

TEST_F(FlightTest, ASlowBallOverTheCupDropsBetweenTwoFramesAndAFastOneRollsOn)
{
    Golf& g = onHole(0, 0);
    int32_t fx0 = g.m_flag->m_worldX, fz = g.m_flag->m_worldZ;
    // 60 ms at 10 pixels a time unit passes the flag: 0.3 before, 0.29 after.
    placeBall(fx0 - 9830, fz);
    g.m_ball->setVelocity(12 << 15, 0, 0);
    g.m_state = Golf::kStateFlight;
    EXPECT_TRUE(frame(60)) << "at 12 it rolls over the cup";
    EXPECT_LT(g.m_ball->m_position->m_x - fx0, 21844) << "within 0.667 of the flag after the frame";
    EXPECT_TRUE(g.m_ballSprite->hasParent());

    placeBall(fx0 - 9830, fz);
    g.m_ball->setVelocity(10 << 15, 0, 0);
    EXPECT_FALSE(frame(60)) << "at 10 it drops";
    int32_t past = g.m_ball->m_position->m_x - fx0;
    EXPECT_GT(past, 911 * 4) << "neither end of the frame's path is in the cup";
    EXPECT_TRUE(sounded("incup"));
    EXPECT_EQ(g.m_ball->m_velocity->length(), 0);
    for (Vsprite* s : { g.m_ballSprite.get(), g.m_ballShadow.get(), g.m_aimMark.get(), g.m_mapBall.get(),
             g.m_mapShadow.get() })
        EXPECT_FALSE(s->hasParent());
}

// Found by the autoplayer: from the sixth tee of course 2, with the ball body
// as the fifth hole's putt left it (on the ground, its friction and tangent),
// this drive ended on the flat moor rocking to and fro, its friction pushing
// it past standstill every other frame, and drifting about 32 units a frame:
// a little more than the flag-distance rule lets rest, so the stroke never
// ended and the game stayed in the flight for ever.
TEST_F(FlightTest, ABallThatCreepsOnAfterStoppingComesToRest)
{
    Golf& g = onHole(2, 5);
    const HolePositions& h = holePositions(2, 5);
    Vphob& ball = *g.m_ball;
    ball.m_onGround = 1;
    ball.m_friction = 9830;
    ball.m_normal->setXYZ(0, fx::kOne, 0);
    ball.m_tangent->setXYZ(-32760, 0, 406);
    int32_t w = fx::fmul(1792, 196836);
    ball.m_wind->setXYZ(fx::fmul(w, fx::fsin(3620)), 0, -fx::fmul(w, fx::fcos(3620)));
    ball.setPosition(h.teeX << 15, 278528, h.teeZ << 15);
    stroke::Velocity v = stroke::launch(0, stroke::kFullPower, 30745);
    ball.setVelocity(v.x, v.y, v.z);
    int32_t flagX = h.cupX << 15, flagZ = h.cupZ << 15, flagY = g.m_terrain->heightAt(flagX, flagZ);
    int32_t last = 3681, still = 0, px = h.teeX << 15, pz = h.teeZ << 15;
    int frames = 0, slowFrames = 0;
    stroke::Frame f {};
    do {
        f = stroke::flyFrame(ball, frames == 0 ? 96 : 16, px, pz, flagX, flagY, flagZ, *g.m_toFlag, { last, still });
        px = f.x;
        pz = f.z;
        slowFrames += ball.m_velocity->fastLength() < stroke::kCreepSpeed;
        ++frames;
    } while (f.outcome == stroke::Outcome::Flying && frames < 6000);
    EXPECT_EQ(f.outcome, stroke::Outcome::AtRest);
    EXPECT_LT(frames, 600) << "it rests within thirty frames of slowing down, not after minutes";
    EXPECT_GE(slowFrames, stroke::kStillFrames) << "the case still shows the creep";
}

TEST_F(FlightTest, WaterFromTheTeeIsPlayedAgainTowardTheFirstAimingPointAndElsewhereAtThePin)
{
    // Course 0's third hole bends: its aiming point lies far off the line to the pin.
    Golf& g = onHole(0, 2);
    const HolePositions& hole = holePositions(0, 2);
    int32_t wx = 0, wz = 0;
    ASSERT_TRUE(findGround(kWaterKind, wx, wz)) << "the hole file has water";
    int32_t teeX = hole.teeX << 15, teeZ = hole.teeZ << 15;
    int32_t toAim = headingTo(teeX, teeZ, hole.aimX << 15, hole.aimZ << 15);
    int32_t toPin = headingTo(teeX, teeZ, hole.cupX << 15, hole.cupZ << 15);
    ASSERT_GT(std::abs(turnBetween(toAim, toPin)), 1500);

    struct Case {
        const char* from;
        bool tee;
    } cases[] = { { "the tee", true }, { "the fairway", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        int32_t lieX = teeX, lieZ = teeZ;
        if (!c.tee) {
            ASSERT_TRUE(findGround(kFairwayKind, lieX, lieZ));
        }
        g.m_state = Golf::kStateAiming;
        placeBall(lieX, lieZ);
        g.selectClub(4);
        g.m_power = 1 << 16;
        int32_t strokes = g.m_holeStrokes;
        g.hitBall();
        // The ball drops onto the water.
        placeBall(wx, wz);
        g.m_ball->m_onGround = 0;
        m_display->m_sounds.clear();
        EXPECT_TRUE(frame());
        EXPECT_EQ(g.m_state, Golf::kStateWater);
        EXPECT_EQ(g.m_holeStrokes, strokes + 2) << "the stroke and a penalty";
        EXPECT_TRUE(sounded("water"));
        EXPECT_EQ(g.m_ballSprite->m_worldX, lieX) << "back where it was hit";
        EXPECT_EQ(g.m_ballSprite->m_worldZ, lieZ);
        EXPECT_EQ(g.m_ballShadow->m_worldX, lieX) << "its shadow with it";
        EXPECT_EQ(g.m_golfer->m_worldX, lieX);
        EXPECT_EQ(g.m_courseView->m_parent.get(), &g) << "the map shows where it went in";
        EXPECT_EQ(g.m_mapBall->m_x, wx);
        EXPECT_EQ(g.m_mapShadow->m_x >> 15, -1000);
        int32_t target = c.tee ? headingTo(lieX, lieZ, hole.aimX << 15, hole.aimZ << 15)
                               : headingTo(lieX, lieZ, hole.cupX << 15, hole.cupZ << 15);
        // Every stroke but a round's first starts -405 .. +270 off the target.
        int32_t off = turnBetween(g.m_aimAngle, target);
        EXPECT_GE(off, -405 - 40) << "aim " << g.m_aimAngle << " target " << target;
        EXPECT_LE(off, 270 + 40) << "aim " << g.m_aimAngle << " target " << target;
        g.showCourse();
    }
}

TEST_F(FlightTest, OutOfBoundsCostsAStrokeAndShowsTheMapWithItsMessageUntilTheMapIsLeft)
{
    Golf& g = onHole(0, 0);
    int32_t lieX = g.m_ballSprite->m_worldX, lieZ = g.m_ballSprite->m_worldZ;
    g.selectClub(0);
    g.m_power = stroke::kFullPower;
    g.hitBall();
    frame();
    // It flies off the map's right edge.
    g.m_ball->setPosition((512 << 15) - 100, g.m_ball->m_position->m_y, g.m_ball->m_position->m_z);
    g.m_ball->setVelocity(50 << 15, 0, 0);
    EXPECT_TRUE(frame());
    EXPECT_EQ(g.m_state, Golf::kStateMap);
    EXPECT_EQ(g.m_holeStrokes, 2);
    EXPECT_EQ(g.m_courseView->m_parent.get(), &g);
    ASSERT_TRUE(g.m_message);
    EXPECT_EQ(textOf(*g.m_message), "Out of bounds");
    EXPECT_EQ(g.m_message->m_parent.get(), &g);
    EXPECT_EQ(g.m_ballSprite->m_worldX, lieX);
    EXPECT_EQ(g.m_ballSprite->m_worldZ, lieZ);
    EXPECT_EQ(g.m_ballShadow->m_worldX, lieX) << "its shadow with it";
    EXPECT_EQ(g.m_mapShadow->m_x >> 15, -1000) << "no shadow marker is left where it went out";
    EXPECT_EQ(lineOf(*g.m_hudPar), "Par 4 - 3") << "the next stroke is the third";
    // Zooming and scrolling keep it; leaving the map takes it away.
    press('1');
    press(gamekey::kLeft);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateMap);
    EXPECT_EQ(g.m_message->m_parent.get(), &g);
    press('7');
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_EQ(g.m_message, nullptr);
    EXPECT_EQ(g.m_terrainView->m_parent.get(), &g);
}

} // namespace
