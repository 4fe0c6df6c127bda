// The title screen, the main menu and what it leads to: resume, back, sound,
// help, about, exit and the course and golfer menu.

#include "game/tests/GameFixture.h"

#include "game/Pictures.h"
#include "sprites/GameKeys.h"
#include "sprites/Vfont.h"

#include <filesystem>

namespace {

// Reads a 16-bit value with its low byte first: 0x2c, 0x01 gives 300. The block must hold at least
// offset + 2 bytes. The tests below read the settings at offset 4 and the course at offset 10.
int word(const std::vector<uint8_t>& b, int offset) { return b[size_t(offset)] | (b[size_t(offset) + 1] << 8); }

// Help, About and the course menu wait for input of their own inside a single pass(). Whatever a
// test does or looks at on them is therefore booked with testclock::at before that pass, and one
// of the bookings has to close the screen or the pass does not come back.
class TitleMenuTest : public GameTest {
protected:
    // Start-up up to the main menu: set-up and the title screen's pass.
    Golf& startToMenu(int32_t width, int32_t height, bool pocketPc)
    {
        Golf& g = start(width, height, pocketPc);
        pass();
        return g;
    }
    bool inTree(Vsprite* s)
    {
        // Looks only at the game's direct children. This is stricter than hasParent(), which also
        // holds for a sprite that hangs on some other parent.
        for (Vsprite* c = m_game->m_firstChild.get(); c; c = c->m_next.get())
            if (c == s)
                return true;
        return false;
    }
    // The help text: the tall text sprite on the game while help is up.
    Vtext* helpText()
    {
        for (Vsprite* c = m_game->m_firstChild.get(); c; c = c->m_next.get()) {
            auto* t = dynamic_cast<Vtext*>(c);
            // The text is known by its colour alone, and the first match wins, so another text of
            // the menu colour put directly on the game would be taken for the help text. Null
            // means that help is not up.
            if (t && t->m_color == Golf::kMenuColor)
                return t;
        }
        return nullptr;
    }
    int32_t pictureSpritesOnGame(int32_t picture)
    {
        int32_t n = 0;
        // Adds 1 for each direct child with that picture. A count tells a mark that is missing (0)
        // from one added twice (2), which a plain search would not.
        for (Vsprite* c = m_game->m_firstChild.get(); c; c = c->m_next.get())
            n += c->m_pictureIndex == picture;
        return n;
    }
};

TEST_F(TitleMenuTest, TheTitleShowsLoadingAboveTheAboutPanelWhileTheMusicPlays)
{
    Golf& g = start(240, 320, true);
    int32_t titleRepaints = -1;
    bool loadingShown = false;
    // The first presented frame is the title screen.
    testclock::at(testclock::now(), [] { });
    pass();
    (void)titleRepaints;
    // front() on an empty list is undefined, so the test has to stop here when no sound was
    // played.
    ASSERT_FALSE(m_display->m_sounds.empty());
    EXPECT_EQ(m_display->m_sounds.front(), "music");
    Vsprite& panel = *g.m_aboutPanel;
    int32_t panelTop = 320 - panel.m_height - 32; // 32 higher on a screen taller than 240
    EXPECT_EQ(panel.m_y, panelTop << 15);
    // Positions are fixed-point with 15 fraction bits, sizes are whole pixels. Halving before the
    // shift puts the panel on a whole pixel: one 200 wide would start at 20.
    EXPECT_EQ(panel.m_x, ((240 - panel.m_width) >> 1) << 15);
    Vtext& loading = *g.m_loadingText;
    EXPECT_EQ(textOf(loading), "Loading...");
    loadingShown = (loading.m_y >> 15) + loading.m_height == panelTop;
    EXPECT_TRUE(loadingShown) << "the text ends where the panel begins";
    EXPECT_EQ(g.m_pictures->getPicture(pictures::kTitle), nullptr) << "the title picture was let go";
    EXPECT_EQ(g.m_color, 0) << "the title's background is cleared";
    EXPECT_EQ(g.m_color2, 0);
    EXPECT_GT(m_display->m_repaints, 0);
}

TEST_F(TitleMenuTest, AFreshInstallShowsTheFirstHoleBehindAMenuWithoutResume)
{
    Golf& g = startToMenu(240, 320, true);
    EXPECT_EQ(g.m_state, Golf::kStateTitle);
    EXPECT_TRUE(inTree(g.m_mainMenu.get()));
    EXPECT_TRUE(inTree(g.m_terrainView.get())) << "the hole lies behind the menu";
    std::vector<std::string> items { "New Game", "Sound: on", "Help", "About", "Exit" };
    EXPECT_EQ(menuTexts(*g.m_mainMenu), items);
    EXPECT_EQ(selectedText(*g.m_mainMenu), "New Game");
    EXPECT_EQ(lineOf(*g.m_hudHole), "Hole 1");
    EXPECT_STREQ(g.m_holeFile->chars(), "c0_holes_1-3");
}

TEST_F(TitleMenuTest, ASavedRoundIsOfferedAndResumedWithItsStrokes)
{
    // Five holes played means that index 5 is next: "Hole 6", in the file for holes 4 to 6, with
    // par 5 because 5 % 3 picks the third of 4, 3, 5.
    writeSave(savedRound(5, 24, 1));
    Golf& g = startToMenu(176, 220, false);
    std::vector<std::string> items { "New Game", "Resume", "Sound: on", "Help", "About", "Exit" };
    EXPECT_EQ(menuTexts(*g.m_mainMenu), items);
    EXPECT_EQ(selectedText(*g.m_mainMenu), "Resume");
    // Checked before any key is pressed: the saved round's hole is already loaded behind the menu,
    // and Resume only goes on to play it.
    EXPECT_STREQ(g.m_holeFile->chars(), "c1_holes_4-6");
    press(gamekey::kSelect);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_FALSE(inTree(g.m_mainMenu.get()));
    EXPECT_EQ(g.m_holesPlayed, 5);
    EXPECT_EQ(g.m_roundStrokes, 24);
    EXPECT_EQ(g.m_course, 1);
    EXPECT_EQ(lineOf(*g.m_hudHole), "Hole 6");
    EXPECT_EQ(lineOf(*g.m_hudScore), "Score 24");
    // The last number is the stroke about to be played, so it is 1 before the first stroke of the
    // hole.
    EXPECT_EQ(lineOf(*g.m_hudPar), "Par 5 - 1");
}

TEST_F(TitleMenuTest, HelpAndBackFromTheCourseMenuDoNotAddResume)
{
    Golf& g = startToMenu(240, 320, false);
    // 'N' opens the course menu within the coming pass, so the 'B' that leaves it has to be booked
    // first. The pass after that puts the main menu back, and only then can its keys be read.
    testclock::at(testclock::now() + 500, [&] { press('B'); });
    press('N');
    pass();
    pass();
    EXPECT_EQ(menuKeys(*g.m_mainMenu), "NSHAE") << "not reached from play";
    testclock::at(testclock::now() + 500, [&] { press(gamekey::kSelect); });
    press('H');
    pass();
    pass();
    EXPECT_EQ(menuKeys(*g.m_mainMenu), "NSHAE");
}

TEST_F(TitleMenuTest, ADamagedRoundIsNotResumed)
{
    // Each block breaks one rule and keeps the other: hole 300 is far out of range, hole 18 is one
    // past the last index 17, and course 3 is one past the last course 2. The final 1 in the block
    // switches the sound off.
    for (auto [hole, course] : { std::pair { 300, 1 }, std::pair { 18, 0 }, std::pair { 4, 3 } }) {
        writeSave(savedRound(hole, 50, course, 1));
        Golf& g = startToMenu(240, 320, false);
        EXPECT_EQ(menuKeys(*g.m_mainMenu), "NSHAE") << hole << " " << course;
        EXPECT_EQ(g.m_holesPlayed, 0);
        EXPECT_EQ(g.m_course, 0);
        EXPECT_EQ(g.m_roundStrokes, 0);
        EXPECT_STREQ(g.m_holeFile->chars(), "c0_holes_1-3");
        EXPECT_EQ(g.m_soundOff, 1) << "the settings of the block still count";
        // The save is read at start-up, so this game has to go before the next round of the loop
        // writes another block and starts afresh.
        m_game->removeTree();
        m_game = nullptr;
    }
}

TEST_F(TitleMenuTest, ARoundSavedBeforeItsFirstHoleIsNotOffered)
{
    // With no hole finished there is nothing to resume, yet the block is valid. Course 2 differs
    // from the default 0, so the hole file shows that the course was taken from it.
    writeSave(savedRound(0, 0, 2));
    Golf& g = startToMenu(240, 320, false);
    EXPECT_EQ(menuKeys(*g.m_mainMenu), "NSHAE");
    EXPECT_STREQ(g.m_holeFile->chars(), "c2_holes_1-3") << "but its course is laid out";
}

TEST_F(TitleMenuTest, BackFirstHighlightsExitThenReturnsToTheHole)
{
    Golf& g = startToMenu(240, 320, true);
    press(gamekey::kBack);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateTitle);
    EXPECT_EQ(selectedText(*g.m_mainMenu), "Exit");
    press(gamekey::kBack);
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateAiming) << "the hole behind the menu is played";
    // The exit code stays -1 until the program is told to end, so Back on a highlighted Exit
    // closed the menu and did not choose the item.
    EXPECT_EQ(m_display->m_exitCode, -1);
    // From play the menu always offers Resume.
    press(gamekey::kBack);
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateTitle);
    // The back key only brings the title state back; it takes this further pass to lay out the
    // menu with its items.
    pass();
    EXPECT_EQ(menuKeys(*g.m_mainMenu), "NRSHAE");
    EXPECT_EQ(selectedText(*g.m_mainMenu), "Resume");
}

TEST_F(TitleMenuTest, SoundSwitchesAtOnceRewritesTheSaveAndSurvivesARestart)
{
    Golf& g = startToMenu(240, 320, false);
    // A fresh start highlights New Game, and without Resume the sound item is the next one down,
    // so a single step reaches it.
    press(gamekey::kDown); // the menu takes one key a pass
    pass();
    press(gamekey::kSelect);
    pass();
    EXPECT_EQ(g.m_soundOff, 1);
    EXPECT_EQ(textOf(*g.m_soundItem), "Sound: off");
    // Bit 0 of the settings word means sound off. Bit 1 belongs to the golfer, so the mask keeps
    // this check apart from that choice.
    EXPECT_EQ(word(savedBytes(), 4) & 1, 1);
    press(gamekey::kRight); // left and right switch an option too
    pass();
    EXPECT_EQ(textOf(*g.m_soundItem), "Sound: on");
    EXPECT_EQ(word(savedBytes(), 4) & 1, 0);
    // Leaves the sound off in the file. On is the default, so only this setting can show that the
    // restart below really read the save.
    press(gamekey::kSelect);
    pass();
    ASSERT_EQ(word(savedBytes(), 4) & 1, 1);

    m_game->removeTree();
    m_game = nullptr;
    Golf& again = startToMenu(240, 320, false);
    EXPECT_EQ(again.m_soundOff, 1);
    EXPECT_EQ(textOf(*again.m_soundItem), "Sound: off");
    EXPECT_TRUE(m_display->m_sounds.empty()) << "no music with sound off";
}

// Labels keep their font's size on scaled buttons, so each one must sit in
// the middle of its button as the screen shows it, also after a relabel.
TEST_F(TitleMenuTest, ButtonLabelsAreCentredOnTheScreen)
{
    for (auto [width, height] : { std::pair { 240, 320 }, std::pair { 480, 640 } }) {
        Golf& g = startToMenu(width, height, true);
        // A failed ASSERT returns from this lambda only, not from the test, and it needs the
        // lambda to return nothing.
        auto expectCentred = [](Vsprite& button, const char* when) {
            // The text is drawn from its absolute position at its own size.
            Vsprite& label = *button.m_firstChild;
            // 0x8000 is a scale of 1 in fixed point. On a button that is not enlarged the label
            // would scale the same way, and the check would prove little.
            ASSERT_GT(button.m_absScale, 0x8000) << "the buttons are scaled up";
            int32_t left = label.m_absX >> 15, top = label.m_absY >> 15;
            // Both sides are twice the centre, which avoids losing half a pixel to a division. The
            // allowed 2 is therefore one pixel across, and the 4 below is two pixels down.
            EXPECT_NEAR(2 * left + label.m_width, button.m_left + button.m_right, 2)
                << when << ": " << textOf(static_cast<Vtext&>(label));
            EXPECT_NEAR(2 * top + label.m_height, button.m_top + button.m_bottom, 4) << when;
        };
        for (Vsprite* button = g.m_mainMenu->m_firstChild.get(); button; button = button->m_next.get())
            expectCentred(*button, "laid out");
        Vsprite& last = *g.m_mainMenu->m_firstChild->m_next;
        // The new text has 14 characters where "Sound: on" has 9, so a label that kept its old
        // left edge would end up well off the centre.
        g.setTextCentred(static_cast<Vtext*>(last.m_firstChild.get()), str("Player: Female"));
        g.render();
        expectCentred(last, "relabelled");
        m_game->removeTree();
        m_game = nullptr;
    }
}

// A picture library cut short in its first part reads on in the second out
// of step, where the records are no pictures: the library must end at the
// first of them, so that the main menu is still laid out on the screen with
// every label whole and apart from the others. The lengths are cuts that
// once left the player without a menu.
TEST_F(TitleMenuTest, ALibraryCutInItsFirstPartStillShowsTheMenuOnTheScreen)
{
    constexpr int32_t kWidth = 240, kHeight = 320;
    // Read once before the loop, because the loop replaces the file in the program directory. Each
    // cut is then taken from the full bytes and not from the cut before it.
    std::vector<uint8_t> whole = m_program->file("golf0.bin");
    // The longest cut must fit within the file, or begin() + length would run past its end.
    ASSERT_GT(whole.size(), 24576u);
    for (size_t length : { 23808u, 24320u, 24576u }) {
        // The link goes first, so the built file stays as it is.
        std::filesystem::remove(m_dir + "/golf0.bin");
        m_program->write("golf0.bin", std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
        Golf& g = startToMenu(kWidth, kHeight, true);
        g.render();
        Vmenu& menu = *g.m_mainMenu;
        ASSERT_TRUE(inTree(&menu)) << length;
        EXPECT_EQ(menuTexts(menu), (std::vector<std::string> { "New Game", "Sound: on", "Help", "About", "Exit" }))
            << length;
        int32_t previousBottom = 0;
        for (Vsprite* item = menu.m_firstChild.get(); item; item = item->m_next.get()) {
            // An item is either a text itself or a button whose first child is the text, and the
            // cut may decide which. The label is measured in both cases.
            Vsprite* label = dynamic_cast<Vtext*>(item) ? item : item->m_firstChild.get();
            ASSERT_NE(label, nullptr) << length;
            std::string text = shownText(label);
            EXPECT_GE(label->m_left, 0) << length << " " << text;
            // Starting from 0, the first label is held to the top of the screen and each later one
            // to the bottom of its neighbour. This needs the items in order from top to bottom.
            EXPECT_GE(label->m_top, previousBottom) << length << " " << text << ": below the one before";
            EXPECT_LE(label->m_right, kWidth) << length << " " << text;
            EXPECT_LE(label->m_bottom, kHeight) << length << " " << text;
            // An empty label would pass the four edge checks above, so its width is checked as
            // well.
            EXPECT_GT(label->m_right - label->m_left, 0) << length << " " << text;
            previousBottom = label->m_bottom;
        }
    }
}

TEST_F(TitleMenuTest, ExitEndsTheProgramWithZero)
{
    startToMenu(240, 320, true);
    press('E');
    pass();
    EXPECT_EQ(m_display->m_exitCode, 0);
}

TEST_F(TitleMenuTest, AboutStaysUntilAnActionKey)
{
    Golf& g = startToMenu(240, 320, true);
    bool upAfterDirection = false, menuHidden = false;
    uint32_t t = testclock::now();
    // Down gets 50 ms to take effect before the state is noted. The Select that follows closes the
    // panel and lets pass() return; the flags carry what was seen to the checks after it.
    testclock::at(t + 50, [&] { press(gamekey::kDown); });
    testclock::at(t + 100, [&] {
        upAfterDirection = g.m_aboutPanel->hasParent();
        menuHidden = !g.m_mainMenu->hasParent();
        press(gamekey::kSelect);
    });
    press('A');
    pass();
    EXPECT_TRUE(upAfterDirection) << "a direction key is no action key";
    EXPECT_TRUE(menuHidden);
    EXPECT_FALSE(g.m_aboutPanel->hasParent());
    EXPECT_EQ(g.m_aboutPanel->m_color, Golf::kMenuColor);
    pass();
    EXPECT_TRUE(g.m_mainMenu->hasParent()) << "the menu returns at the next pass";
}

struct HelpScreen {
    int32_t width, height;
    bool pocketPc;
    int32_t textWidth; // without the margin
};

class HelpTest : public TitleMenuTest, public ::testing::WithParamInterface<HelpScreen> { };

TEST_P(HelpTest, ScrollsByKeysPenAndDrag)
{
    const HelpScreen& s = GetParam();
    Golf& g = startToMenu(s.width, s.height, s.pocketPc);
    int32_t line = getDefaultFont()->getLineHeight();
    // A page is one line less than fits, so a line of the old page stays in sight. With a 12-pixel
    // line and 320 pixels, 26 lines fit and a page moves 25 of them, 300 pixels.
    int32_t page = (s.height / line - 1) * line;
    struct Seen {
        // y starts at 1, a place the first page is never expected to have, so a look that finds no
        // help text fails instead of passing as the top.
        int32_t y = 1, width = 0, height = 0, x = 0;
        bool up = false, down = false;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        Seen v;
        if (Vtext* t = helpText()) {
            v.y = t->m_y >> 15;
            v.x = t->m_x >> 15;
            v.width = t->m_width;
            v.height = t->m_height;
        }
        v.up = pictureSpritesOnGame(pictures::kArrowUp) == 1;
        v.down = pictureSpritesOnGame(pictures::kArrowDown) == 1;
        // Added even when there is no help text, so the indices in seen keep matching the numbered
        // steps.
        seen.push_back(v);
    };
    // The marks stand in the 12 pixels to the right of the text: from x 228 on a screen 240 wide,
    // and from 40 + 228 = 268 on one 320 wide.
    int32_t markX = (s.width - s.textWidth - 12) / 2 + s.textWidth;
    // Every change of the page is shown with a wipe (a strip every 10 ms),
    // so the steps are a second apart.
    uint32_t t = testclock::now() + 1000;
    testclock::at(t, look); // 0: the first page
    testclock::at(t + 10, [&] { press('8'); });
    testclock::at(t + 1000, look); // 1: one page down
    testclock::at(t + 1010, [&] { drag(0, 7); });
    testclock::at(t + 2000, look); // 2: dragged down by 7
    // The text stands at 7 - page, so a full page up would bring it to 7, below the top of the
    // screen. The step shows that it is held at 0.
    testclock::at(t + 2010, [&] { tap(markX + 4, 64 + 4); }); // the up arrow
    testclock::at(t + 3000, look); // 3: back at the top (not above it)
    // Far more than the length of the text, so where it stops is set by the limit and not by the
    // drag.
    testclock::at(t + 3010, [&] { drag(0, -100000); });
    testclock::at(t + 4000, look); // 4: dragged to the end
    testclock::at(t + 4010, [&] { tap(markX - 20, s.height - 10 - 20); }); // inside the down arrow's area
    testclock::at(t + 5000, look); // 5: no further than the end
    testclock::at(t + 5010, [&] { tap(markX + 2, 8); }); // the close mark
    // Pressed last but handled first: the booked steps run as the clock moves on inside the pass,
    // which ends once the close mark is tapped.
    press('H');
    pass();

    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].width, s.textWidth + 12);
    EXPECT_EQ(seen[0].x, (s.width - s.textWidth - 12) / 2);
    EXPECT_EQ(seen[0].y, 0);
    ASSERT_GT(seen[0].height, s.height) << "the help text is longer than a screen";
    EXPECT_FALSE(seen[0].up);
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[1].y, -page);
    EXPECT_TRUE(seen[1].up);
    EXPECT_EQ(seen[2].y, -page + 7);
    EXPECT_EQ(seen[3].y, 0) << "up stops at the top";
    // At the end the text's last row meets the bottom of the screen: a text 1000 high on a screen
    // of 320 stops at -680.
    EXPECT_EQ(seen[4].y, s.height - seen[0].height) << "a drag stops at the end";
    EXPECT_FALSE(seen[4].down);
    EXPECT_EQ(seen[5].y, seen[4].y) << "down at the end does nothing";
    EXPECT_EQ(helpText(), nullptr) << "the close mark ended help";
    EXPECT_EQ(pictureSpritesOnGame(pictures::kClose), 0);
    EXPECT_EQ(g.m_state, Golf::kStateTitle);
}

// The text takes the screen's width less 12 on the two narrow screens, 228 of 240 and 164 of 176.
// On the wide one it stays at 228 and is centred, starting at 40.
INSTANTIATE_TEST_SUITE_P(Screens, HelpTest,
    ::testing::Values(HelpScreen { 240, 320, true, 228 }, HelpScreen { 176, 220, false, 164 },
        HelpScreen { 320, 240, false, 228 }));

class CourseMenuTest : public TitleMenuTest { };

TEST_F(CourseMenuTest, TheGolferToggleRewritesTheSaveEachTime)
{
    Golf& g = startToMenu(176, 220, false);
    Ref<Vmenu> shown;
    std::vector<std::string> labels, items;
    std::vector<int> flags;
    auto look = [&] {
        for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
            if (auto* m = dynamic_cast<Vmenu*>(c))
                shown = m;
        labels.push_back(shown ? selectedText(*shown) : "");
        // -1 stands for no save file, since 0 is a real settings word: sound on and the male
        // golfer.
        flags.push_back(saveExists() ? word(savedBytes(), 4) : -1);
    };
    uint32_t t = testclock::now();
    testclock::at(t + 40, [&] {
        look();
        items = menuTexts(*shown);
    });
    testclock::at(t + 50, [&] { press('P'); });
    testclock::at(t + 100, look);
    testclock::at(t + 150, [&] { press('P'); });
    testclock::at(t + 200, look);
    testclock::at(t + 250, [&] { press('P'); });
    testclock::at(t + 300, look);
    testclock::at(t + 350, [&] { press('B'); });
    // With no saved round New Game is highlighted, so Select opens the course menu. The three
    // toggles booked above leave the female golfer chosen, which the checks on the picture can
    // tell from the male one at the start.
    press(gamekey::kSelect); // New Game
    pass();
    std::vector<std::string> expected { "1 Fernhill Classic", "2 Desert Palms", "3 Maritime Moors", "Player: Male",
        "Back" };
    EXPECT_EQ(items, expected);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0], "1 Fernhill Classic") << "the course of the round is highlighted";
    EXPECT_EQ(labels[1], "Player: Female");
    EXPECT_EQ(labels[2], "Player: Male");
    EXPECT_EQ(labels[3], "Player: Female");
    EXPECT_EQ(flags[0], -1) << "nothing saved before the toggle";
    EXPECT_EQ(flags[1], 2);
    EXPECT_EQ(flags[2], 0);
    EXPECT_EQ(flags[3], 2);
    EXPECT_EQ(g.m_golferBase, pictures::kFemaleGolfer);
    EXPECT_EQ(g.m_golfer->m_pictureIndex, pictures::kFemaleGolfer) << "the golfer on the tee changed too";
    EXPECT_EQ(g.m_state, Golf::kStateTitle) << "Back returns to the main menu";
    pass();
    EXPECT_TRUE(g.m_mainMenu->hasParent());
}

TEST_F(CourseMenuTest, ChoosingACourseStartsARoundAtItsFirstHole)
{
    // The old round has holes, strokes and another course than the one chosen below, so the zeros
    // and the 2 checked later must come from the choice and not from defaults.
    writeSave(savedRound(7, 30, 0));
    Golf& g = startToMenu(240, 320, true);
    std::vector<std::string> items;
    std::string highlighted;
    // The look and the '3' share one booking, so the menu is read just before the key closes it.
    // The key still works although the touch layout no longer shows it.
    testclock::at(testclock::now() + 40, [&] {
        for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
            if (auto* m = dynamic_cast<Vmenu*>(c)) {
                items = menuTexts(*m);
                highlighted = selectedText(*m);
            }
        press('3');
    });
    // Resume is highlighted when a round is saved, so Select would go on with it; the letter picks
    // New Game directly.
    press('N');
    pass();
    std::vector<std::string> expected { "Fernhill Classic", "Desert Palms", "Maritime Moors", "Player: Male", "Back" };
    EXPECT_EQ(items, expected) << "a touch screen drops the keys of the course labels";
    EXPECT_EQ(highlighted, "Fernhill Classic");
    EXPECT_EQ(g.m_state, Golf::kStateStartHole);
    EXPECT_EQ(g.m_course, 2);
    EXPECT_EQ(g.m_holesPlayed, 0);
    EXPECT_EQ(g.m_roundStrokes, 0);
    // Read before the pass that starts the hole: choosing the course has already replaced the old
    // round in the file.
    std::vector<uint8_t> b = savedBytes();
    EXPECT_EQ(word(b, 0), 0);
    EXPECT_EQ(word(b, 2), 0);
    EXPECT_EQ(word(b, 10), 2);
    EXPECT_FALSE(g.m_mainMenu->hasParent());
    pass(); // state 2 starts the hole
    EXPECT_EQ(g.m_state, Golf::kStateAiming);
    EXPECT_STREQ(g.m_holeFile->chars(), "c2_holes_1-3");
    EXPECT_EQ(lineOf(*g.m_hudScore), "Score 0");
}

} // namespace
