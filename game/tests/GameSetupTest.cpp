// Set-up per screen: the font, the key bars (icons on a Pocket PC, text on a
// phone), the panels and the main menu of a fresh install.

#include "game/tests/GameFixture.h"

#include "game/Pictures.h"
#include "sprites/GameKeys.h"
#include "sprites/Vfont.h"
#include "sprites/Vmenu.h"

namespace {

// Starts the game on screens of several sizes, as a Pocket PC or a phone, and checks what start()
// leaves in the Golf object before play. One test body runs over a table of screens whose rows
// carry the expected icon size and font file, so the expected values are written down and not
// worked out the way the game does it. The other tests fix their own screen and look at the main
// menu, the panels, the club menu and the wind arrow. One of them deletes data files before the
// start and then plays on by queued keys, with pass() letting the game act on them.
struct Screen {
    int32_t width, height;
    bool pocketPc;
    int32_t iconSize;
    const char* font;
};

// Joins the game fixture with the table row, so GetParam() gives the screen while start() and the
// menu helpers come from GameTest. Googletest builds a new fixture object for every row, so no
// game carries over from one screen to the next.
class SetUpPerScreenTest : public GameTest, public ::testing::WithParamInterface<Screen> { };

// Loads the font file into a Vfont of its own, and the test compares line heights with the game's
// default font. A failed load is reported with the file name but does not stop the caller:
// ASSERT_TRUE cannot be used in a function that returns a value.
int32_t lineHeightOf(const char* file)
{
    Ref<Vfont> font = create<Vfont>();
    EXPECT_TRUE(font->load(str(file))) << file;
    return font->getLineHeight();
}

TEST_P(SetUpPerScreenTest, FontAndKeyBars)
{
    const Screen& s = GetParam();
    Golf& g = start(s.width, s.height, s.pocketPc);
    // Must stop the test when there is no font, because the next check calls through it.
    ASSERT_TRUE(getDefaultFont());
    EXPECT_EQ(getDefaultFont()->getLineHeight(), lineHeightOf(s.font)) << s.font;
    EXPECT_EQ(isPocketPc(), s.pocketPc);
    EXPECT_EQ(g.m_playKeys->m_iconSize, s.iconSize);
    EXPECT_EQ(g.m_mapKeys->m_iconSize, s.iconSize);
    // The branch goes by icon size, not by pocketPc: the 160 by 160 Pocket PC has size 0 and gets
    // text bars like a phone.
    if (s.iconSize > 0) {
        // The icon bars hold the same keys as the text bars below, but in another order with 9
        // first. That is why the first child checked further down is the menu icon.
        EXPECT_EQ(menuKeys(*g.m_playKeys), "917465");
        EXPECT_EQ(menuKeys(*g.m_mapKeys), "9218346");
        EXPECT_EQ(g.m_playKeys->m_dimOpacity, 0x6000);
        EXPECT_EQ(g.m_mapKeys->m_dimOpacity, 0x7000);
        EXPECT_EQ(g.m_playKeys->m_color, 0) << "icon bars have no background";
        Vsprite* cell = g.m_playKeys->m_firstChild.get();
        EXPECT_EQ(cell->m_width, s.iconSize);
        EXPECT_EQ(cell->m_firstChild->m_pictureIndex, pictures::kKeyMenu);
    } else {
        // A touch screen shows the labels without their key.
        std::vector<std::string> play { "1 Club", "4 Left", "5 Swing", "6 Right", "7 Above", "9 Back" };
        std::vector<std::string> map { "1 In", "3 Out", "2 Up", "8 Down", "4 Left", "6 Right", "9 Back" };
        if (s.pocketPc) {
            // A label is one key character, a blank and the text, so dropping two characters turns
            // "1 Club" into "Club". The loop goes over pointers so that it changes the two lists
            // themselves and not copies.
            for (auto* list : { &play, &map })
                for (std::string& label : *list)
                    label = label.substr(2);
        }
        EXPECT_EQ(menuTexts(*g.m_playKeys), play);
        EXPECT_EQ(menuTexts(*g.m_mapKeys), map);
        EXPECT_EQ(g.m_playKeys->m_color, Golf::kMenuColor);
        EXPECT_EQ(g.m_playKeys->m_depth, -1000) << "in front of everything";
        // The arrows go with their items.
        EXPECT_EQ(g.m_playKeys->m_firstChild->m_next->m_pictureIndex, pictures::kArrowLeft);
    }
}

// The rows lie around the size limits. 240 by 320 comes both as Pocket PC and as phone, so that
// only the platform differs: same font, icons against text. 294 by 294 already has the 72 pixel
// icons but still f13.bin, so font and icon size do not change at the same screen size.
INSTANTIATE_TEST_SUITE_P(Screens, SetUpPerScreenTest,
    ::testing::Values(Screen { 240, 320, true, 48, "f13.bin" }, Screen { 480, 640, true, 72, "f16.bin" },
        Screen { 176, 220, false, 0, "f10.bin" }, Screen { 176, 176, true, 48, "f10.bin" },
        Screen { 320, 240, false, 0, "f13.bin" }, Screen { 240, 320, false, 0, "f13.bin" },
        Screen { 160, 160, true, 0, "f10.bin" }, Screen { 294, 294, true, 72, "f13.bin" },
        Screen { 320, 320, false, 0, "f16.bin" }));

class SetUpTest : public GameTest { };

// Runs on both platforms because the main menu reads the same on each, unlike the key bars and the
// club menu, whose labels lose their key on a Pocket PC. With no resume item in front, "New Game"
// is the first entry and the selected one.
TEST_F(SetUpTest, AFreshInstallMenuOffersNoResume)
{
    for (bool pocketPc : { false, true }) {
        Golf& g = start(240, 320, pocketPc);
        std::vector<std::string> items { "New Game", "Sound: on", "Help", "About", "Exit" };
        EXPECT_EQ(menuTexts(*g.m_mainMenu), items);
        EXPECT_EQ(menuKeys(*g.m_mainMenu), "NSHAE");
        EXPECT_EQ(selectedText(*g.m_mainMenu), "New Game");
        EXPECT_EQ(textOf(*g.m_soundItem), "Sound: on");
        // The loop starts a second game in the same fixture, so the first is taken down here.
        // Nothing may use g after this point.
        m_game->removeTree();
        m_game = nullptr;
    }
}

// No hole has been set up yet, so the lines hold sample text such as "Double Eagle!" and "Hole
// 18:\t+000" together with their digit capacities, not values from play.
TEST_F(SetUpTest, PanelsHoldTheirWidestLines)
{
    Golf& g = start(240, 320, true);
    EXPECT_EQ(lineOf(*g.m_hudHole), "Hole ");
    EXPECT_EQ(g.m_hudHole->m_digitCapacity, 2);
    EXPECT_EQ(textOf(*g.m_hudPar), "Par 3 -");
    EXPECT_EQ(g.m_hudScore->m_digitCapacity, 3);
    EXPECT_EQ(textOf(*g.m_hudDistance), "Yards ");
    EXPECT_EQ(textOf(*g.m_hudClub), "PT-100");
    EXPECT_EQ(textOf(*g.m_hudWind), "Wind ");
    // Positions are fixed point with 15 fraction bits, so 2 pixels are 2 << 15 = 65536. Widths and
    // heights are whole pixels, which is why they are compared unshifted.
    EXPECT_EQ(g.m_hud->m_x, 2 << 15);
    EXPECT_EQ(g.m_hud->m_y, 2 << 15);
    EXPECT_EQ(g.m_hud->m_color, Golf::kMenuColor);
    // The wind arrow sits beside the wind line, drawn once already.
    EXPECT_EQ(g.m_windArrow->m_parent.get(), g.m_hud.get());
    EXPECT_EQ(g.m_windArrow->m_width, 24);
    // Rebuilds the wind line with room for a two-digit number to learn its full width. The arrow
    // starts 10 pixels before that width ends: for a width of 50 it would stand 40 pixels right of
    // the line's own x.
    Ref<Vtext> widest = create<Vtext>(str("Wind "));
    widest->setNumberWidth(2);
    EXPECT_EQ(g.m_windArrow->m_x, g.m_hudWind->m_x + ((widest->m_width - 10) << 15));
    EXPECT_EQ(g.m_windArrow->m_y, g.m_hudWind->m_y - (6 << 15));
    EXPECT_NE(g.m_windArrow->m_user, -1) << "the arrow was drawn";
    EXPECT_GT(g.m_windArrow->m_colorCount, 1) << "the arrow shape was read";

    EXPECT_EQ(textOf(*g.m_resultTitle), "Double Eagle!");
    EXPECT_EQ(textOf(*g.m_resultHole), "Hole 18:\t+000");
    EXPECT_EQ(g.m_resultStrokes->m_digitCapacity, 3);
    EXPECT_EQ(g.m_resultScore->m_digitCapacity, 4);

    EXPECT_GE(g.m_aboutPanel->m_width, 200);
    Vtext* about = static_cast<Vtext*>(g.m_aboutPanel->m_firstChild.get());
    EXPECT_EQ(textOf(*about), "Fernhill Golf 2.03");

    int boxes = 0;
    // The top byte stays 0x80 while the grey falls by 0x40 from box to box: E0, A0, 60, 20. The
    // casts are needed because these values do not fit a positive int32_t.
    const int32_t colors[] = { int32_t(0x80E0E0E0u), int32_t(0x80A0A0A0u), int32_t(0x80606060u),
        int32_t(0x80202020u) };
    // The marker is a child of the same meter, so the walk ends there and does not count it. The
    // boxes stack without a gap, at y 0, 25, 50 and 75.
    for (Vsprite* box = g.m_powerMeter->m_firstChild.get(); box && box != g.m_powerMarker.get();
         box = box->m_next.get(), ++boxes) {
        EXPECT_EQ(box->m_width, 24);
        EXPECT_EQ(box->m_height, 25);
        EXPECT_EQ(box->m_y, (25 * boxes) << 15);
        EXPECT_EQ(box->m_color, colors[boxes]);
    }
    EXPECT_EQ(boxes, 4);
    // An empty club menu counts as 0 and fails here without being read. The 11 entries match the
    // keys 1 to 9, # and *.
    EXPECT_EQ(g.m_clubMenu->m_firstChild ? menuTexts(*g.m_clubMenu).size() : 0u, 11u);
}

TEST_F(SetUpTest, MissingDataFilesLeaveThingsEmptyButThePlayGoesOn)
{
    // The files have to go before start(), which already reads some of them. The result of
    // std::remove is ignored, so a name that is not in the directory does not matter.
    for (const char* name : { "golf0.bin", "f10.bin", "f13.bin", "f16.bin", "arrow", "help.txt", "c0_holes_1-3",
             "music.wav" })
        std::remove((m_dir + "/" + name).c_str());
    Golf& g = start(240, 320, true);
    EXPECT_EQ(g.m_pictures->m_count, 0);
    pass(); // the title and the first hole
    EXPECT_EQ(g.m_state, Golf::kStateTitle);
    // Both keys are queued before the pass, so the help screen finds its closing key waiting.
    press('H'); // help without its text, left at once
    press(gamekey::kSelect);
    pass();
    press('N'); // the course menu, and the first course
    press('1');
    pass();
    EXPECT_EQ(g.m_state, Golf::kStateStartHole);
    pass();
    // The map, zoom and back; the club menu and the putter; a turn; free
    // look and back; a swing.
    const std::vector<std::vector<int32_t>> steps
        = { { '7' }, { '1' }, { '9' }, { '1', '*' }, { '4' }, { '3' }, { gamekey::kBack }, { gamekey::kSelect },
              { gamekey::kSelect } };
    // A step's keys are queued together, so '1' opens the club menu and '*' is there to choose
    // from it. The check after the passes is an ASSERT because every step starts from the screen
    // the one before it left.
    for (const auto& keys : steps) {
        for (int32_t key : keys)
            press(key);
        pass();
        pass();
        ASSERT_FALSE(stoppedByGuard()) << "no screen waited for a key it never got";
    }
    // '*' is the eleventh club key, so its index is 10, the putter.
    EXPECT_EQ(g.m_club, 10);
    EXPECT_EQ(g.m_course, 0);
    EXPECT_EQ(g.m_terrain->pictureAt(100 << 15, 100 << 15), 9) << "flat default ground";
}

// Y grows downwards, so taking off 8 pixels here against 6 on the 240 by 320 screen puts the arrow
// higher.
TEST_F(SetUpTest, TheWindArrowOfASmallScreenSitsTwoPixelsHigher)
{
    Golf& g = start(176, 220, false);
    EXPECT_EQ(g.m_windArrow->m_y, g.m_hudWind->m_y - (8 << 15));
}

// The labels lose the key but the items keep it: menuKeys() still finds all eleven, in the order
// of the labels from "1W-250" to "PT-100".
TEST_F(SetUpTest, ClubLabelsLoseTheirKeyOnAPocketPC)
{
    Golf& g = start(240, 320, true);
    std::vector<std::string> texts = menuTexts(*g.m_clubMenu);
    EXPECT_EQ(texts.front(), "1W-250");
    EXPECT_EQ(texts.back(), "PT-100");
    EXPECT_EQ(menuKeys(*g.m_clubMenu), "123456789#*");
}

} // namespace
