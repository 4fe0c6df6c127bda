// Aiming and the swing meter: keys and pen taps, the travelling aim mark, the
// meter's fill by frame time, its end by select or a full meter, and the wind.

#include "game/tests/GameFixture.h"

#include "game/Clubs.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

namespace {

// An arrow reader that counts how often the arrow is drawn again.
class CountingShape : public Vswf {
public:
    // Notes the call and passes it on, so the arrow is still really loaded and the game sees no
    // difference.
    void load(Ref<Vpolyn> polygon, Ref<String> name, int32_t width, int32_t height, int32_t edgeCapacity,
        int32_t colorCapacity, int32_t angle) override
    {
        ++m_loads;
        m_lastAngle = angle;
        Vswf::load(polygon, name, width, height, edgeCapacity, colorCapacity, angle);
    }
    int m_loads = 0;
    // Stays -1 until the first load.
    int32_t m_lastAngle = -1;
};

class AimingTest : public GameTest {
protected:
    // Starts a game of the given screen size on the first hole of course 0. Unless `collapsed` is
    // false, it presses 0 to fold the text bar away, because with the bar up the direction keys
    // move its highlight instead of the aim.
    Golf& aiming(int32_t width, int32_t height, bool pocketPc, bool collapsed = true)
    {
        Golf& g = start(width, height, pocketPc);
        playHole(0, 0);
        if (collapsed) {
            press('0');
            pass();
        }
        return g;
    }
    // One pass of the meter after a frame of ms.
    void meterPass(int32_t ms, int32_t key = 0)
    {
        // Key 0 stands for no key.
        if (key)
            press(key);
        // Calls the meter directly with a set frame time, so that the power added can be worked
        // out exactly.
        m_game->m_frameTime = ms;
        m_game->swingMeter();
    }
};

TEST_F(AimingTest, KeysTurnTheAimAndRaiseTheCameraNotBelowTheGround)
{
    Golf& g = aiming(176, 220, false);
    int32_t aim = g.m_aimAngle;
    press('4');
    press(gamekey::kLeft);
    // Both keys are handled in one pass, 128 units each, which makes the 256 below. A full turn is
    // 32768 units, and the mask wraps an aim that falls below 0.
    pass();
    EXPECT_EQ(g.m_aimAngle, (aim - 256) & 0x7FFF);
    press('6');
    pass();
    EXPECT_EQ(g.m_aimAngle, (aim - 128) & 0x7FFF);
    Vterrain& view = *g.m_terrainView;
    int32_t y = view.m_worldY;
    press('2');
    pass();
    EXPECT_EQ(view.m_worldY, y + 0x2AAA);
    // Sends the down key and 8 in turn, with a pass for each, to go on well after the camera has
    // reached its lowest height.
    for (int i = 0; i < 60; ++i)
        press(i % 2 ? '8' : gamekey::kDown), pass();
    EXPECT_EQ(view.m_worldY, g.m_cameraGround) << "not below the ground under the ball";
}

TEST_F(AimingTest, TheAimMarkTravelsAlongTheAimAndStartsAgain)
{
    Golf& g = aiming(240, 320, true);
    g.m_aimRun = 0;
    g.m_frameTime = 16;
    g.aimShot();
    // The mark runs 303 units a millisecond: 16 ms gives 4848.
    EXPECT_EQ(g.m_aimRun, 16 * 303);
    EXPECT_EQ(g.m_aimMark->m_parent.get(), g.m_terrainView.get());
    // Heading 0 points toward smaller z, so the cosine part is subtracted while the sine part is
    // added to x.
    int32_t x = g.m_ballSprite->m_worldX + fx::fmul(g.m_aimRun, fx::fsin(g.m_aimAngle));
    int32_t z = g.m_ballSprite->m_worldZ - fx::fmul(g.m_aimRun, fx::fcos(g.m_aimAngle));
    EXPECT_EQ(g.m_aimMark->m_worldX, x);
    EXPECT_EQ(g.m_aimMark->m_worldZ, z);
    EXPECT_EQ(g.m_aimMark->m_worldY, g.m_terrain->heightAt(x, z) + 3640);
    g.m_frameTime = 500; // a long frame counts as 100 ms
    g.aimShot();
    EXPECT_EQ(g.m_aimRun, 116 * 303);
    // A negative frame time also counts as 100 ms, so the run goes from 116 to 216 ms worth.
    g.m_frameTime = -5;
    g.aimShot();
    EXPECT_EQ(g.m_aimRun, 216 * 303);
    // One more millisecond makes 164132, just over 5.0 in fixed point (5 * 32768 = 163840).
    g.m_aimRun = 163829;
    g.m_frameTime = 1;
    g.aimShot();
    EXPECT_EQ(g.m_aimRun, 0) << "past 5.0 it starts again";
}

TEST_F(AimingTest, SelectStartsTheMeterBelowTheBall)
{
    Golf& g = aiming(240, 320, true);
    g.render();
    press(gamekey::kSelect);
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateSwingMeter);
    EXPECT_EQ(g.m_powerMeter->m_parent.get(), &g);
    EXPECT_FALSE(g.m_aimMark->hasParent());
    EXPECT_EQ(g.m_aimRun, 0);
    // Sprite positions carry 15 fraction bits; on this screen x is 60 + 120 - 12 = 168.
    EXPECT_EQ(g.m_powerMeter->m_x >> 15, 240 / 4 + 240 / 2 - 12);
    // The meter is 100 high, and its foot is held at least 8 pixels above the bottom edge: here y
    // is at most 312 - 100 = 212.
    EXPECT_EQ(g.m_powerMeter->m_y >> 15, std::min(g.m_ballSprite->m_bottom, 320 - 8) - 100);
    EXPECT_EQ(g.m_ball->m_velocity->length(), 0);
}

TEST_F(AimingTest, TheMeterFillsByFrameTime)
{
    // A pass adds the frame time << 11, and half as much again for a club other than the putter.
    // At 50 ms the putter gains 102400, so 6553600 takes 64 passes; club 0 gains 153600 and needs
    // 42.7, so 43. The 80 ms case also takes 64 because a frame counts as 50 ms at most.
    struct Case {
        int32_t club;
        int32_t frameMs;
        int passes;
    } cases[] = { { clubs::kPutter, 50, 64 }, { 0, 50, 43 }, { clubs::kPutter, 20, 160 }, { 4, 20, 107 },
        { clubs::kPutter, 80, 64 } };
    Golf& g = aiming(240, 320, true);
    for (const Case& c : cases) {
        g.selectClub(c.club);
        g.m_power = 0;
        g.m_state = Golf::kStateSwingMeter;
        int n = 0;
        // The limit of 1000 ends the loop if the meter never fills.
        while (g.m_power < 6553600 && n < 1000) {
            meterPass(c.frameMs);
            ++n;
        }
        EXPECT_EQ(n, c.passes) << "club " << c.club << " at " << c.frameMs << " ms";
        // Full power is 100 << 16, so the marker's height is the power without its fraction bits.
        EXPECT_EQ(g.m_powerMarker->m_height, 100);
        EXPECT_EQ(g.m_powerMarker->m_y, 0);
    }
}

TEST_F(AimingTest, SelectAtPowerZeroDoesNotEndTheSwing)
{
    Golf& g = aiming(240, 320, true);
    g.selectClub(2);
    g.m_power = 0;
    g.m_state = Golf::kStateSwingMeter;
    meterPass(16, gamekey::kSelect);
    EXPECT_EQ(g.m_state, Golf::kStateSwingMeter);
    // The pass still fills the meter: 16 << 11 is 32768, and half as much again gives 49152. That
    // is less than one pixel, so the marker's height is still 0.
    EXPECT_EQ(g.m_power, (16 << 11) * 3 / 2);
    EXPECT_EQ(g.m_powerMarker->m_height, g.m_power >> 16);
    // The power is now above 0, so the key ends the swing; 5 serves as well as select.
    meterPass(16, '5');
    EXPECT_EQ(g.m_state, Golf::kStateSwing) << "a full swing for every club but the putter";
    EXPECT_TRUE(m_display->m_sounds.empty() || m_display->m_sounds.back() != "bad");
    g.selectClub(clubs::kPutter);
    // Far below one pixel of the meter, yet not 0, which is enough for the key to count.
    g.m_power = 100;
    g.m_state = Golf::kStateSwingMeter;
    meterPass(16, gamekey::kSpace);
    EXPECT_EQ(g.m_state, Golf::kStatePutt);
}

TEST_F(AimingTest, AFullMeterPullsTheShotOffLineWithBad)
{
    Golf& g = aiming(240, 320, true);
    // The pull may differ from one swing to the next, so the limits are tried on twenty of them.
    for (int trial = 0; trial < 20; ++trial) {
        g.selectClub(1);
        // Far enough from 0 and 32768 that a pull of up to 1365 units cannot wrap, so the plain
        // difference below is right.
        g.m_aimAngle = 10000;
        g.m_power = 6553600;
        g.m_state = Golf::kStateSwingMeter;
        meterPass(16);
        ASSERT_EQ(g.m_state, Golf::kStateSwing);
        ASSERT_EQ(m_display->m_sounds.back(), "bad");
        int32_t pull = std::abs(g.m_aimAngle - 10000);
        // 910 of 32768 units is 10.0 degrees, and 1365 is 15.0.
        EXPECT_GE(pull, 910) << "at least 10 degrees";
        EXPECT_LE(pull, 910 + 455) << "at most 15";
        EXPECT_FALSE(g.m_powerMeter->hasParent());
    }
}

TEST_F(AimingTest, SoftKeyTwoCancelsTheSwing)
{
    Golf& g = aiming(240, 320, true);
    press(gamekey::kSelect);
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateSwingMeter);
    press(gamekey::kSoftKey2);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_FALSE(g.m_powerMeter->hasParent());
}

TEST_F(AimingTest, TheEndOfTheSwingStrikesTheBallAndCountsTheStroke)
{
    Golf& g = aiming(240, 320, true);
    press(gamekey::kSelect);
    pass();
    // Lets the meter rise first, since select at power 0 does not end the swing.
    for (int i = 0; i < 5; ++i)
        pass();
    press(gamekey::kSelect);
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateSwing);
    int32_t power = g.m_power;
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateFlight) << "the swing strikes the ball";
    EXPECT_EQ(g.m_holeStrokes, 1);
    EXPECT_EQ(g.m_power, power);
    EXPECT_GT(g.m_ball->m_velocity->length(), 0);
}

TEST_F(AimingTest, PenTapsSwingOnTheGolferAndTurnBesideTheBall)
{
    Golf& g = aiming(240, 320, true);
    g.render();
    int32_t aim = g.m_aimAngle;
    int32_t y = g.m_ballSprite->m_top;
    // The golfer stands at the ball, reaching left of it: tap beyond him.
    Vsprite& golfer = *g.m_golfer;
    // The left part of the golfer's picture, as wide as half its height, does not count as him; a
    // tap there aims.
    int32_t golferLeft = golfer.m_left + (golfer.m_bottom - golfer.m_top) / 2;
    ASSERT_LT(golferLeft, g.m_ballSprite->m_left);
    tap(golferLeft - 5, y);
    pass();
    EXPECT_EQ(g.m_aimAngle, (aim - 128) & 0x7FFF) << "left of the ball turns left";
    EXPECT_EQ(g.m_penAim, 1);
    // The first tap undoes the turn to the left and the second goes 128 units beyond the starting
    // aim.
    for (int i = 0; i < 2; ++i) {
        tap(golfer.m_right + 5, y);
        pass();
    }
    EXPECT_EQ(g.m_aimAngle, (aim + 128) & 0x7FFF);
    // A horizontal drag after an aiming tap turns the aim by 64 units a pixel.
    drag(3, 0);
    pass();
    EXPECT_EQ(g.m_aimAngle, (aim + 128 + 192) & 0x7FFF);
    int32_t camera = g.m_terrainView->m_worldY;
    drag(0, 2);
    pass();
    // Two pixels of vertical drag, 2 * 0x1555 = 0x2AAA, raise the camera as far as one press of 2.
    EXPECT_EQ(g.m_terrainView->m_worldY, camera + 2 * 0x1555);
    g.render();
    // A quarter of the picture's height right of its middle, clear of the left part that does not
    // count as the golfer.
    tap((golfer.m_left + golfer.m_right) / 2 + (golfer.m_bottom - golfer.m_top) / 4, golfer.m_top + 20);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateSwingMeter) << "a tap on the golfer swings";
}

TEST_F(AimingTest, AppearsWithTheSwingItemOfATextBarHighlighted)
{
    Golf& g = aiming(176, 220, false, false);
    EXPECT_EQ(selectedText(*g.m_playKeys), "5 Swing");
    press(gamekey::kDown); // with the bar up the direction keys move its highlight
    pass();
    EXPECT_EQ(selectedText(*g.m_playKeys), "6 Right");
    // The second step down reaches 7 Above, so select has to act on the highlighted item and not
    // swing.
    press(gamekey::kDown);
    pass();
    press(gamekey::kSelect);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateMap) << "select chose 7 Above";
}

TEST_F(AimingTest, BackGoesToTheMainMenuAndOneOpensTheClubMenu)
{
    Golf& g = aiming(240, 320, true);
    std::string seenClub;
    // The menu opens and closes within a single pass, so its key has to be scheduled on the test
    // clock before that pass begins.
    testclock::at(testclock::now() + 100, [&] {
        seenClub = selectedText(*g.m_clubMenu);
        press('*');
    });
    press('1');
    pass();
    EXPECT_EQ(seenClub, "1W-250") << "the current club is marked";
    EXPECT_EQ(g.m_club, clubs::kPutter);
    EXPECT_EQ(textOf(*g.m_hudClub), "PT-100");
    EXPECT_FALSE(g.m_clubMenu->hasParent());
    // A callback runs once, so the second visit to the menu needs its own.
    testclock::at(testclock::now() + 100, [&] { press('0'); });
    press('1');
    pass();
    EXPECT_EQ(g.m_club, clubs::kPutter) << "0 closes the menu without a change";
    press(gamekey::kBack);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateTitle);
}

TEST_F(AimingTest, TheWindArrowIsDrawnAgainOnlyWhenItsDirectionStepChanges)
{
    Golf& g = aiming(240, 320, true);
    Ref<CountingShape> shape = create<CountingShape>();
    g.m_windShape = shape;
    // The arrow has 32 directions of 0x400 units; this is 10 units into step 5. Equal goal and
    // speed keep the strength still, and heading 0 leaves the arrow's angle to the wind alone.
    g.m_windDir = 0x400 * 5 + 10;
    g.m_windDirGoal = g.m_windDir;
    g.m_windSpeedGoal = g.m_windSpeed;
    g.m_terrainView->setHeading(0);
    // Marks step 5 as already drawn, so a load can only come from a change of step.
    g.m_windArrow->m_user = (0x400 * 5) & 0x7C00;
    for (int i = 0; i < 100; ++i) {
        // Hold the goals so only the direction moves, 2 units a pass.
        g.m_windDirGoal = 0x400 * 7;
        g.m_windSpeedGoal = g.m_windSpeed;
        g.updateWind();
    }
    EXPECT_EQ(g.m_windDir, 0x400 * 5 + 10 + 200);
    EXPECT_EQ(shape->m_loads, 0) << "still inside the same 32nd of a turn";
    // The direction goes from 5330 to 6330 and crosses 6144, the start of step 6, once; step 7 at
    // 7168 is not reached, hence a single load.
    for (int i = 0; i < 500; ++i) {
        g.m_windDirGoal = 0x400 * 7;
        g.m_windSpeedGoal = g.m_windSpeed;
        g.updateWind();
    }
    EXPECT_EQ(shape->m_loads, 1);
    EXPECT_EQ(shape->m_lastAngle, 0x400 * 6);
    // The strength on the HUD: rounded to whole units.
    g.m_windSpeed = 3 * 32768 + 16384;
    // The speed is 3.5 in fixed point, which rounds up to the 4 shown.
    g.m_windSpeedGoal = g.m_windSpeed;
    g.updateWind();
    EXPECT_EQ(lineOf(*g.m_hudWind), "Wind 4");
}

} // namespace
