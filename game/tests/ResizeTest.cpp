// A size change: recorded by setSize (the window thread), applied at the top
// of a frame by checkResize (the game thread), which rebuilds the screen.

#include "game/tests/GameFixture.h"

#include "sprites/GameKeys.h"

namespace {

class ResizeTest : public GameTest { };

TEST_F(ResizeTest, OnlyTheFirstSetSizeAllocatesLaterOnesAreRecorded)
{
    Golf& g = bind(240, 320, true);
    EXPECT_EQ(g.m_pixels.length(), 240 * 320) << "the first call allocates at once";
    EXPECT_EQ(g.m_minMapScale.load(), 64 * 320);
    const int32_t* buffer = g.m_pixels.data();
    g.setSize(200, 300);
    EXPECT_EQ(g.m_width, 240) << "nothing visible changes yet";
    EXPECT_EQ(g.m_pixels.data(), buffer);
    EXPECT_EQ(g.m_requestedWidth.load(), 200);
    EXPECT_EQ(g.m_requestedHeight.load(), 300);
    EXPECT_EQ(g.m_minMapScale.load(), 64 * 300);
    // Back to the size in use before the game thread looked: the earlier
    // request stays pending.
    g.setSize(240, 320);
    EXPECT_EQ(g.m_requestedWidth.load(), 200);
    EXPECT_EQ(g.m_minMapScale.load(), 64 * 300) << "not even the scale is touched";
    EXPECT_TRUE(g.checkResize());
    EXPECT_EQ(g.m_width, 200);
    EXPECT_EQ(g.m_height, 300);
    EXPECT_EQ(g.m_pixels.length(), 200 * 300);
    EXPECT_FALSE(g.checkResize()) << "applied once";
    // Several requests before the game thread looks: the last one wins.
    g.setSize(100, 100);
    g.setSize(176, 220);
    EXPECT_TRUE(g.checkResize());
    EXPECT_EQ(g.m_width, 176);
    EXPECT_EQ(g.m_height, 220);
}

TEST_F(ResizeTest, TheAimingScreenIsRebuiltForTheNewSize)
{
    Golf& g = start(240, 320, true);
    playHole(0, 0);
    pass();
    ASSERT_EQ(g.m_playKeys->m_parent.get(), &g);
    g.setSize(320, 240);
    pass();
    EXPECT_EQ(g.m_width, 320);
    EXPECT_EQ(g.m_terrainView->m_width, 320);
    EXPECT_EQ(g.m_terrainView->m_horizon, 240 / 4) << "sky rows for the new height";
    EXPECT_EQ(g.m_courseView->m_scale, 64 * 320);
    EXPECT_EQ(g.m_playKeys->m_parent.get(), &g) << "the key bar is back";
    EXPECT_EQ(g.m_playKeys->m_y >> 15, 240 - g.m_playKeys->m_height) << "at the new bottom";
    EXPECT_EQ(g.m_hud->m_parent.get(), &g);
    // A collapsed bar comes back collapsed.
    press('0');
    pass();
    ASSERT_EQ(g.m_keyBarShown, 1);
    g.setSize(240, 320);
    pass();
    EXPECT_EQ(g.m_playKeys->m_width, 48);
    EXPECT_EQ(g.m_playKeys->m_parent.get(), &g);
    EXPECT_FALSE(g.m_hud->hasParent());
}

TEST_F(ResizeTest, TheMainMenuIsPutUpAgainCentredOnTheNewScreen)
{
    Golf& g = start(240, 320, false);
    pass();
    ASSERT_TRUE(g.m_mainMenu->hasParent());
    g.setSize(320, 240);
    pass();
    EXPECT_TRUE(g.m_mainMenu->hasParent());
    EXPECT_EQ(g.m_mainMenu->m_x >> 15, (320 - g.m_mainMenu->m_width) >> 1);
    EXPECT_EQ(g.m_mainMenu->m_y >> 15, (240 - g.m_mainMenu->m_height) >> 1);
}

} // namespace
