// The overhead map: entering and leaving it, fitting ball and pin, zoom
// limits, scrolling by keys and by the pen, and keeping the course on screen.

#include "game/tests/GameFixture.h"

#include "sprites/GameKeys.h"

namespace {

class MapTest : public GameTest {
protected:
    Golf& onMap(int32_t width, int32_t height, bool pocketPc)
    {
        Golf& g = start(width, height, pocketPc);
        playHole(0, 0);
        press('7');
        pass();
        return g;
    }
    int32_t scale() { return m_game->m_courseView->m_scale; }
};

TEST_F(MapTest, SevenOpensTheMapWithItsKeyBarAndBackReturnsToTheAim)
{
    Golf& g = onMap(176, 220, false);
    ASSERT_EQ(g.m_state, Golf::kStateMap);
    EXPECT_FALSE(g.m_terrainView->hasParent());
    EXPECT_EQ(g.m_courseView->m_parent.get(), &g);
    EXPECT_EQ(g.m_mapKeys->m_parent.get(), &g);
    EXPECT_EQ(selectedText(*g.m_mapKeys), "9 Back") << "a text bar highlights its back item";
    EXPECT_EQ(g.m_mapBall->m_x, g.m_ballSprite->m_worldX);
    EXPECT_EQ(g.m_mapBall->m_y, g.m_ballSprite->m_worldZ);
    g.showMessage(str("Out of bounds"));
    press(gamekey::kBack);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_EQ(g.m_terrainView->m_parent.get(), &g);
    EXPECT_FALSE(g.m_courseView->hasParent());
    EXPECT_FALSE(g.m_mapKeys->hasParent());
    EXPECT_EQ(g.m_message, nullptr) << "leaving the map takes the message away";
    EXPECT_EQ(g.m_playKeys->m_parent.get(), &g) << "the aiming bar is up again";
}

TEST_F(MapTest, BallAndPinTenUnitsApartFitAtTheLargestScale)
{
    Golf& g = onMap(240, 320, true);
    g.m_ballSprite->setWorld(g.m_flag->m_worldX + 10, 0, g.m_flag->m_worldZ);
    g.zoomToFit();
    EXPECT_EQ(scale(), 0x10000) << "2.0";
    // Far apart: the box's longer side fills the screen, not below the
    // smallest scale.
    g.m_ballSprite->setWorld(10 << 15, 0, 500 << 15);
    g.m_flag->setWorld(500 << 15, 0, 10 << 15);
    g.zoomToFit();
    EXPECT_EQ(scale(), g.m_minMapScale.load());
    EXPECT_EQ(g.m_minMapScale.load(), 64 * 320);
}

TEST_F(MapTest, ZoomStopsAtEightAndAtAnEighth)
{
    Golf& g = onMap(240, 320, true);
    for (int i = 0; i < 12; ++i) {
        int32_t before = scale();
        press('1');
        pass();
        if (before >= 0x40000) {
            EXPECT_EQ(scale(), before) << "no zoom in from 8.0 and above";
        } else {
            EXPECT_EQ(scale(), std::max(int32_t((int64_t(before) * 0xC000) >> 15), g.m_minMapScale.load()));
        }
    }
    EXPECT_GE(scale(), 0x40000);
    // Zooming out stops at the smallest scale of the screen, and never goes
    // below an eighth.
    for (int i = 0; i < 20; ++i) {
        press('3');
        pass();
    }
    EXPECT_EQ(scale(), g.m_minMapScale.load());
    g.m_minMapScale = 0x100;
    for (int i = 0; i < 20; ++i) {
        int32_t before = scale();
        press('-');
        pass();
        if (before <= 0x1000) {
            EXPECT_EQ(scale(), before) << "no zoom out from 0.125 and below";
        }
    }
    EXPECT_LE(scale(), 0x1000);
    EXPECT_GT(scale(), 0x1000 * 2 / 3 - 2);
}

TEST_F(MapTest, ZoomKeepsThePointAtTheMiddleOfTheScreen)
{
    Golf& g = onMap(240, 320, true);
    Vsprite& view = *g.m_courseView;
    auto middle = [&](int32_t& x, int32_t& y) {
        x = int32_t((int64_t((240 << 14) - view.m_x) << 15) / view.m_scale);
        y = int32_t((int64_t((320 << 14) - view.m_y) << 15) / view.m_scale);
    };
    press('1');
    pass();
    int32_t x0, y0, x1, y1;
    middle(x0, y0);
    press('1');
    pass();
    middle(x1, y1);
    EXPECT_NEAR(x1, x0, 4096) << "within an eighth of a map pixel";
    EXPECT_NEAR(y1, y0, 4096);
}

TEST_F(MapTest, KeysAndThePenScrollTheMapInsideTheCourse)
{
    Golf& g = onMap(240, 320, false);
    Vsprite& view = *g.m_courseView;
    press('1');
    pass();
    press('1');
    pass();
    int32_t x = view.m_x, y = view.m_y;
    press('6');
    pass();
    EXPECT_EQ(view.m_x, std::max(x - 0x100000, (240 << 15) - 512 * view.m_scale)) << "32 pixels left";
    press('8'); // with a text bar up, the down key would move its highlight
    pass();
    EXPECT_EQ(view.m_y, std::max(y - 0x100000, (320 << 15) - 512 * view.m_scale));
    int32_t before = view.m_x;
    drag(20, 0);
    pass();
    EXPECT_EQ(view.m_x, std::min(before + (20 << 15), 0)) << "a drag moves the map with the pen";
    for (int i = 0; i < 40; ++i) {
        press('4');
        press('2');
        pass();
    }
    EXPECT_EQ(view.m_x, 0) << "the course's left edge stays at the screen's";
    EXPECT_EQ(view.m_y, 0);
}

TEST_F(MapTest, ClampViewKeepsTheCourseOnTheScreen)
{
    Golf& g = onMap(240, 320, true);
    Vsprite& view = *g.m_courseView;
    struct Case {
        int32_t scale, x, y;
        int32_t wantX, wantY;
    } cases[] = {
        // Larger than the screen: no gap at either edge.
        { 0x10000, 50 << 15, 10 << 15, 0, 0 },
        { 0x10000, -900 << 15, -900 << 15, (240 - 1024) << 15, (320 - 1024) << 15 },
        { 0x10000, -100 << 15, -50 << 15, -100 << 15, -50 << 15 },
        // Smaller than the screen (the smallest scale never allows it in
        // play: the map then fills the longer side): centred from the top or
        // left edge, and flush with the far edge when it lay beyond the near one.
        { 0x3000, 0, 0, 24 << 15, 64 << 15 },
        { 0x3000, -30 << 15, 400 << 15, 48 << 15, 64 << 15 },
        // Wider than the screen but shorter: each axis on its own.
        { 0x4000, 10 << 15, -10 << 15, 0, 64 << 15 },
    };
    for (const Case& c : cases) {
        view.setScale(c.scale);
        view.setPositionFixed(c.x, c.y);
        g.clampView();
        EXPECT_EQ(view.m_x, c.wantX) << c.scale << " " << c.x;
        EXPECT_EQ(view.m_y, c.wantY) << c.scale << " " << c.y;
    }
}

} // namespace
