// The key bars of the aiming screen and the map: put up on the first screen,
// collapsed after first use (the corner icon on a Pocket PC, nothing on a
// phone) and brought back on request.

#include "game/tests/GameFixture.h"

#include "sprites/GameKeys.h"

namespace {

// Hides and brings back the key help of the aiming screen and the map by keys and taps, and checks
// where the bars and the HUD end up. m_keyBarShown is 0 while the full bar is up and 1 while it is
// collapsed. Both screens share this value, so a bar collapsed on one comes up collapsed on the
// other. Input is queued first and handled by the next pass(), and tap positions are read from the
// sprites after render().
class KeyBarTest : public GameTest {
protected:
    // Sets up the first hole and runs one pass, so that the aiming screen has put up its bar and
    // the HUD before a test sends input.
    Golf& aiming(int32_t width, int32_t height, bool pocketPc)
    {
        Golf& g = start(width, height, pocketPc);
        playHole(0, 0);
        pass();
        return g;
    }
    // A collapsed icon bar keeps its cells as children and moves the hidden ones far to the left.
    // So a cell counts as visible when its x is above -1000 pixels, and counting the children
    // alone would not show the collapse.
    int32_t cellsOnScreen(Vmenu& bar)
    {
        int32_t n = 0;
        for (Vsprite* c = bar.m_firstChild.get(); c; c = c->m_next.get())
            n += c->m_x > -(1000 << 15);
        return n;
    }
};

TEST_F(KeyBarTest, TheFirstHoleShowsTheFullBarAndTheHud)
{
    Golf& g = aiming(240, 320, true);
    EXPECT_EQ(g.m_playKeys->m_parent.get(), &g);
    EXPECT_EQ(g.m_hud->m_parent.get(), &g);
    // Later siblings are drawn over earlier ones, so the last child is the one on top.
    Vsprite* last = g.m_firstChild.get();
    while (last->m_next)
        last = last->m_next.get();
    EXPECT_EQ(last, g.m_hud.get()) << "the HUD on top";
    // Laid out around the screen: the menu icon on the left, 200 rows down.
    EXPECT_EQ(g.m_playKeys->m_width, 0) << "a group";
    // The width is 0 but the height is real, and it puts the bar's lower edge at the bottom of the
    // screen.
    EXPECT_EQ(g.m_playKeys->m_y >> 15, 320 - g.m_playKeys->m_height);
    EXPECT_EQ(cellsOnScreen(*g.m_playKeys), 6);
}

TEST_F(KeyBarTest, AnIconBarCollapsesToTheMenuIconInTheCorner)
{
    Golf& g = aiming(240, 320, true);
    press('0');
    pass();
    Vmenu& bar = *g.m_playKeys;
    EXPECT_EQ(g.m_keyBarShown, 1);
    EXPECT_EQ(bar.m_parent.get(), &g) << "the corner icon stays";
    EXPECT_FALSE(g.m_hud->hasParent()) << "the HUD goes";
    EXPECT_EQ(bar.m_width, 48);
    EXPECT_EQ(bar.m_height, 48);
    int32_t x = bar.m_firstChild->m_x >> 15;
    EXPECT_EQ(bar.m_firstChild->m_y, 0);
    EXPECT_EQ(bar.m_x, 0);
    // The icon keeps its x inside the bar, and the bar is placed so that the gap below equals the
    // gap on the left. With x = 4 the bar would start at 320 - 4 - 48 = 268.
    EXPECT_EQ(bar.m_y >> 15, 320 - x - 48);
    EXPECT_EQ(cellsOnScreen(bar), 1) << "only the menu icon";
    EXPECT_EQ(bar.m_firstChild->m_tag, '9');

    // A tap on it brings the bar and the HUD back.
    g.render();
    // The position is read after render(), because the collapse has moved the bar into the corner.
    tap(bar.m_left + 10, bar.m_top + 10);
    pass();
    EXPECT_EQ(g.m_keyBarShown, 0);
    EXPECT_EQ(bar.m_width, 0);
    EXPECT_EQ(cellsOnScreen(bar), 6);
    EXPECT_EQ(g.m_hud->m_parent.get(), &g);
}

TEST_F(KeyBarTest, ATextBarHidesWhenCollapsedAndZeroBringsItBack)
{
    Golf& g = aiming(176, 220, false);
    EXPECT_EQ(selectedText(*g.m_playKeys), "5 Swing");
    // The second soft key puts the help away just as '0' does.
    press(gamekey::kSoftKey2);
    pass();
    EXPECT_EQ(g.m_keyBarShown, 1);
    EXPECT_FALSE(g.m_playKeys->hasParent());
    EXPECT_FALSE(g.m_hud->hasParent());
    press('4'); // keys work with the bar hidden
    pass();
    EXPECT_FALSE(g.m_playKeys->hasParent()) << "and it stays hidden";
    press('0');
    pass();
    EXPECT_EQ(g.m_keyBarShown, 0);
    EXPECT_EQ(g.m_playKeys->m_parent.get(), &g);
    EXPECT_EQ(g.m_hud->m_parent.get(), &g);
    // A text menu sits at the bottom right.
    EXPECT_EQ(g.m_playKeys->m_x >> 15, 176 - g.m_playKeys->m_width);
    EXPECT_EQ(g.m_playKeys->m_y >> 15, 220 - g.m_playKeys->m_height);
}

// Goes from the aim to the map, back and on to another hole without pressing '0' again, so the
// single collapse has to last through all of them.
TEST_F(KeyBarTest, CollapsedBarsStayCollapsedOnTheNextScreens)
{
    Golf& g = aiming(240, 320, true);
    press('0');
    pass();
    press('7');
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateMap);
    EXPECT_EQ(g.m_mapKeys->m_parent.get(), &g);
    EXPECT_EQ(g.m_mapKeys->m_width, 48) << "the map bar comes collapsed";
    EXPECT_EQ(cellsOnScreen(*g.m_mapKeys), 1);
    press('9');
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_EQ(g.m_playKeys->m_width, 48) << "back on the aim, the corner icon";
    playHole(0, 1);
    EXPECT_EQ(g.m_playKeys->m_width, 48) << "a new hole keeps it collapsed";
    EXPECT_FALSE(g.m_hud->hasParent());
}

// On a phone the same '0' takes the map bar off the tree and puts it back, and the map stays open
// both times.
TEST_F(KeyBarTest, TheMapBarCollapsesOnItsFirstUse)
{
    Golf& g = aiming(176, 220, false);
    press('7');
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateMap);
    EXPECT_EQ(g.m_mapKeys->m_parent.get(), &g);
    press('0');
    pass();
    EXPECT_EQ(g.m_keyBarShown, 1);
    EXPECT_FALSE(g.m_mapKeys->hasParent());
    EXPECT_EQ(g.m_state, Golf::kStateMap) << "the key only hid the help";
    press('0');
    pass();
    EXPECT_EQ(g.m_keyBarShown, 0);
    EXPECT_EQ(g.m_mapKeys->m_parent.get(), &g);
}

TEST_F(KeyBarTest, TapsOnTheHudAndOnTheCornerIconOfTheMap)
{
    Golf& g = aiming(240, 320, true);
    press('7');
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateMap);
    g.render();
    // The HUD stays up over the map, so it can be tapped there as well.
    Vsprite& hud = *g.m_hud;
    tap(hud.m_left + 5, hud.m_top + 5);
    pass();
    EXPECT_EQ(g.m_keyBarShown, 1) << "a tap on the HUD puts the key help away";
    EXPECT_EQ(g.m_mapKeys->m_width, 48);
    EXPECT_EQ(g.m_state, Golf::kStateMap);
    g.render();
    Vmenu& bar = *g.m_mapKeys;
    // 20 pixels in from the corner lies well inside the collapsed bar of 48 by 48.
    tap(bar.m_left + 20, bar.m_top + 20);
    pass();
    EXPECT_EQ(g.m_keyBarShown, 0) << "the corner icon brings it back";
    EXPECT_EQ(bar.m_width, 0);
    EXPECT_EQ(g.m_hud->m_parent.get(), &g);
    EXPECT_EQ(g.m_state, Golf::kStateMap);
}

TEST_F(KeyBarTest, ATapWhereTheHudWasBringsTheKeyHelpBack)
{
    Golf& g = aiming(176, 220, false);
    g.render(); // the HUD has its place on the screen
    Vsprite& hud = *g.m_hud;
    // Copied while the HUD is still up, since the tap has to hit the place it leaves empty. On
    // this screen the collapsed bar leaves no corner icon to tap.
    int32_t x = hud.m_left + 5, y = hud.m_top + 5;
    press('0');
    pass();
    ASSERT_FALSE(hud.hasParent());
    tap(x, y);
    pass();
    EXPECT_EQ(g.m_keyBarShown, 0);
    EXPECT_EQ(g.m_playKeys->m_parent.get(), &g);
    EXPECT_EQ(g.m_hud->m_parent.get(), &g);
}

} // namespace
