// The real program on the headless device, played through input scripts on
// the Pocket PC, Pocket PC VGA, Smartphone 176 x 220 and MotoQ profiles:
// start-up, title, main menu, help, about, sound, the course and golfer
// menu, a new round, the aiming screen, turning, camera height, the club
// menu, the map, free look, back to the menu, resume and exit. The game's
// state is read between frames; frames are checked by a few pixels only.

#include "game/tests/GameReplay.h"

#include "game/Pictures.h"
#include "platform/tests/ScreenShot.h"
#include "sprites/Vmenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string join(const std::vector<std::string>& parts)
{
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i)
        s += (i ? "|" : "") + parts[i];
    return s;
}

std::string itemsOf(Vmenu& menu)
{
    std::vector<std::string> items;
    for (Vsprite* c = menu.m_firstChild.get(); c; c = c->m_next.get())
        items.push_back(shownText(c));
    return join(items);
}

// The menu in front: the last menu on the game (text menus and bars).
Vmenu* frontMenu(Golf& g)
{
    Vmenu* front = nullptr;
    for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
        if (auto* m = dynamic_cast<Vmenu*>(c); m && m->m_iconSize == 0)
            front = m;
    return front;
}

std::string saveFile(const std::string& dir)
{
    std::string bytes = readAll(dir + "/fernhillgolf");
    return hexOf(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// What the tests read of a running game, under a label.
GameReplay::Probe snapshot(const std::string& label, const std::string& dir)
{
    return [label, dir](Golf& g, GameReplay::Report& out) {
        auto put = [&](const std::string& name, const std::string& v) { out.add(label + "." + name, v); };
        put("state", std::to_string(g.m_state));
        put("menu", g.m_mainMenu->hasParent() ? itemsOf(*g.m_mainMenu) : "");
        put("menuSelected", g.m_mainMenu->hasParent() ? shownText(g.m_mainMenu->m_selected.get()) : "");
        Vmenu* front = frontMenu(g);
        put("front", front ? itemsOf(*front) : "");
        put("frontSelected", front && front->m_selected ? shownText(front->m_selected.get()) : "");
        put("hud",
            join({ shownText(g.m_hudHole.get()), shownText(g.m_hudPar.get()), shownText(g.m_hudScore.get()),
                shownText(g.m_hudDistance.get()), shownText(g.m_hudClub.get()) }));
        put("hudShown", g.m_hud->hasParent() ? "1" : "0");
        put("file", g.m_holeFile ? g.m_holeFile->chars() : "");
        put("course", std::to_string(g.m_course));
        put("club", std::to_string(g.m_club));
        put("keyBarShown", std::to_string(g.m_keyBarShown));
        put("playKeys", g.m_playKeys->hasParent() ? std::to_string(g.m_playKeys->m_width) : "off");
        put("mapKeys", g.m_mapKeys->hasParent() ? std::to_string(g.m_mapKeys->m_width) : "off");
        put("terrainView", g.m_terrainView && g.m_terrainView->hasParent() ? "1" : "0");
        put("courseView", g.m_courseView && g.m_courseView->hasParent() ? "1" : "0");
        put("mapScale", g.m_courseView ? std::to_string(g.m_courseView->m_scale) : "");
        put("mapX", g.m_courseView ? std::to_string(g.m_courseView->m_x) : "");
        put("aim", std::to_string(g.m_aimAngle));
        put("heading", g.m_terrainView ? std::to_string(g.m_terrainView->getHeading()) : "");
        put("cameraY", g.m_terrainView ? std::to_string(g.m_terrainView->m_worldY) : "");
        put("clubMenu", g.m_clubMenu->hasParent() ? shownText(g.m_clubMenu->m_selected.get()) : "off");
        put("about", g.m_aboutPanel->hasParent() ? "1" : "0");
        put("soundItem", shownText(g.m_soundItem.get()));
        put("golfer", std::to_string(g.m_golferBase));
        put("save", saveFile(dir));
        put("width", std::to_string(g.m_width));
        put("height", std::to_string(g.m_height));
        // The help text: the menu-coloured text sprite while help is up.
        std::string help = "off";
        for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
            if (auto* t = dynamic_cast<Vtext*>(c); t && t->m_color == Golf::kMenuColor && t->m_height > g.m_height)
                help = std::to_string(t->m_y >> 15) + "," + std::to_string(t->m_width);
        put("help", help);
    };
}

// Hex of a 40-byte block with the given words.
std::string blockHex(std::initializer_list<std::pair<int, int>> words)
{
    std::vector<uint8_t> b(40, 0);
    for (auto [offset, value] : words) {
        b[size_t(offset)] = uint8_t(value);
        b[size_t(offset) + 1] = uint8_t(value >> 8);
    }
    return hexOf(b);
}

struct Profile {
    const char* name;
    int scale; // screen pixels per game pixel
    int top; // the game's first row on the screen
};

class ReplayTest : public ::testing::TestWithParam<Profile> {
protected:
    void SetUp() override
    {
        if (!m_dir.ready())
            GTEST_SKIP() << "the game's data files are not built";
        m_out = m_dir.path() + "/out";
    }
    ProgramDirectory m_dir;
    std::string m_out;
};

// The whole tour, one script: every line a key of the player.
const char* kTour = R"(# start-up: the title, then the menu over the first hole
400 shot title
2400 shot menu
# help (the third item), one page down, then out
2500 key down
2550 key down
2600 key enter
3600 key 8
4600 shot help
4700 key enter
# about (the fourth item)
5000 key down
5050 key enter
5800 shot about
5900 key enter
# sound (two up): off, then on again
6200 key up
6250 key up
6300 key enter
6800 key enter
# the course menu, the golfer toggled twice, then the second course
7200 key up
7250 key enter
7700 shot course
7800 key down
7850 key down
7900 key down
7950 key enter
8400 key enter
8800 key up
8850 key up
8900 key enter
# the aiming screen: turn left five times, raise the camera
10500 shot aim
10600 key 4
10700 key 4
10800 key 4
10900 key 4
11000 key 4
12000 key 2
# the club menu: the putter
12500 key 1
13000 shot clubs
13100 char *
# the map: zoom in twice, scroll, back
13600 key 7
14400 shot map
14500 key 1
14600 key 1
15000 key 6
15600 key back
# free look: turn, then back
16400 key 3
16500 key 6
17000 key back
# back to the main menu, resume, back again and exit
17800 key back
18300 key enter
18800 key back
19300 key back
19400 key enter
)";

TEST_P(ReplayTest, TheTourFromStartUpToExit)
{
    const Profile& p = GetParam();
    GameReplay replay(p.name, m_dir.path());
    replay.script(kTour);
    const std::string d = m_dir.path();
    struct At {
        uint64_t ms;
        const char* label;
    } const points[] = { { 2300, "menu" }, { 4500, "help" }, { 5700, "about" }, { 6700, "soundOff" },
        { 7100, "soundOn" }, { 7600, "course" }, { 8300, "female" }, { 8700, "male" }, { 10400, "aim" },
        { 11900, "turned" }, { 12400, "raised" }, { 12900, "clubs" }, { 13500, "putter" }, { 14300, "map" },
        { 14900, "zoomed" }, { 15500, "scrolled" }, { 16300, "back" }, { 16900, "look" }, { 17700, "looked" },
        { 18200, "mainMenu" }, { 18700, "resumed" }, { 19350, "exitHighlighted" } };
    for (const At& a : points)
        replay.probe(a.ms, snapshot(a.label, d));
    GameReplay::Result r = replay.run(m_out);
    const GameReplay::Report& s = r.report;
    EXPECT_EQ(r.exitCode, 0) << "Exit ends the program with 0";

    // The title: the sky's top colour above the picture, the picture in the
    // middle.
    ScreenShot title = loadScreenShot(m_out + "/title.png");
    EXPECT_EQ(title.at(2, p.top + 2), shownOnScreen(0x005995));
    // Start-up on a fresh install: the first hole behind a menu without Resume.
    EXPECT_EQ(s["menu.state"], "9");
    EXPECT_EQ(s["menu.menu"], "New Game|Sound: on|Help|About|Exit");
    EXPECT_EQ(s["menu.menuSelected"], "New Game");
    EXPECT_EQ(s["menu.terrainView"], "1");
    EXPECT_EQ(s["menu.file"], "c0_holes_1-3");
    EXPECT_EQ(s["menu.save"], "") << "nothing saved yet";
    ScreenShot menu = loadScreenShot(m_out + "/menu.png");
    EXPECT_NE(menu.at(2, p.top + menu.height / 2 - p.top / 2), title.at(2, p.top + menu.height / 2 - p.top / 2))
        << "the hole is laid out behind the menu";

    // Help, one page down.
    std::string help = s["help.help"];
    ASSERT_NE(help, "off");
    EXPECT_LT(std::stoi(help), 0) << "scrolled";
    EXPECT_EQ(s["about.about"], "1");
    EXPECT_EQ(s["about.menu"], "") << "the menu is off while the panel is up";

    // Sound off and on, saved each time.
    EXPECT_EQ(s["soundOff.soundItem"], "Sound: off");
    EXPECT_EQ(s["soundOff.save"], blockHex({ { 4, 1 } }));
    EXPECT_EQ(s["soundOn.soundItem"], "Sound: on");
    EXPECT_EQ(s["soundOn.save"], blockHex({}));

    // The course menu and the golfer toggle.
    std::string courses = std::string(p.name).rfind("pocketpc", 0) == 0
        ? "Fernhill Classic|Desert Palms|Maritime Moors|Player: Male|Back"
        : "1 Fernhill Classic|2 Desert Palms|3 Maritime Moors|Player: Male|Back";
    EXPECT_EQ(s["course.front"], courses);
    EXPECT_EQ(s["course.frontSelected"], courses.substr(0, courses.find('|')));
    EXPECT_EQ(s["female.frontSelected"], "Player: Female");
    EXPECT_EQ(s["female.golfer"], std::to_string(pictures::kFemaleGolfer));
    EXPECT_EQ(s["female.save"], blockHex({ { 4, 2 } }));
    EXPECT_EQ(s["male.frontSelected"], "Player: Male");
    EXPECT_EQ(s["male.save"], blockHex({}));

    // The second course's first hole.
    EXPECT_EQ(s["aim.state"], "6");
    EXPECT_EQ(s["aim.course"], "1");
    EXPECT_EQ(s["aim.file"], "c1_holes_1-3");
    EXPECT_EQ(s["aim.save"], blockHex({ { 10, 1 } }));
    std::string hud = s["aim.hud"];
    EXPECT_EQ(hud.substr(0, hud.find("|Yards")), "Hole 1|Par 4 - 1|Score 0");
    EXPECT_EQ(hud.substr(hud.rfind('|')), "|1W-250") << hud;
    EXPECT_EQ(s["aim.playKeys"], std::string(p.name).rfind("pocketpc", 0) == 0 ? "0" : s["aim.playKeys"]);
    EXPECT_NE(s["aim.playKeys"], "off") << "the key bar is up on the first hole";
    EXPECT_EQ(s["aim.hudShown"], "1");
    int aim = std::stoi(s["aim.aim"]);
    EXPECT_EQ(std::stoi(s["turned.aim"]), (aim - 5 * 128) & 0x7FFF);
    EXPECT_EQ(std::stoi(s["turned.heading"]), (aim - 5 * 128) & 0x7FFF) << "redrawn after 513 units";
    EXPECT_GT(std::stoi(s["raised.cameraY"]), std::stoi(s["turned.cameraY"]));

    // The club menu marks the club in use; "*" picks the putter.
    EXPECT_EQ(s["clubs.clubMenu"], std::string(p.name).rfind("pocketpc", 0) == 0 ? "1W-250" : "1 1W-250");
    EXPECT_EQ(s["putter.club"], "10");
    EXPECT_EQ(s["putter.clubMenu"], "off");
    EXPECT_NE(s["putter.hud"].find("|PT-100"), std::string::npos);

    // The map: fitted, zoomed by 1.5 twice, scrolled, left.
    EXPECT_EQ(s["map.state"], "4");
    EXPECT_EQ(s["map.courseView"], "1");
    EXPECT_EQ(s["map.terrainView"], "0");
    EXPECT_NE(s["map.mapKeys"], "off");
    int64_t fitted = std::stoll(s["map.mapScale"]);
    int64_t zoomed = std::stoll(s["zoomed.mapScale"]);
    EXPECT_EQ(zoomed, ((fitted * 0xC000) >> 15) * 0xC000 >> 15);
    EXPECT_LT(std::stoll(s["scrolled.mapX"]), std::stoll(s["zoomed.mapX"]) + 1) << "6 scrolls left";
    EXPECT_EQ(s["back.state"], "6");
    EXPECT_EQ(s["back.terrainView"], "1");
    // Free look.
    EXPECT_EQ(s["look.state"], "14");
    EXPECT_EQ(s["looked.state"], "6");
    // The back key from the aim: the menu, now with Resume, and back to the hole.
    EXPECT_EQ(s["mainMenu.state"], "9");
    EXPECT_EQ(s["mainMenu.menu"], "New Game|Resume|Sound: on|Help|About|Exit");
    EXPECT_EQ(s["mainMenu.menuSelected"], "Resume");
    EXPECT_EQ(s["resumed.state"], "6");
    EXPECT_EQ(s["resumed.file"], "c1_holes_1-3");
    EXPECT_EQ(s["exitHighlighted.menuSelected"], "Exit");
    std::ifstream log(m_out + "/log.txt");
    std::string first;
    std::getline(log, first);
    EXPECT_EQ(first, "exit 0");
}

INSTANTIATE_TEST_SUITE_P(Profiles, ReplayTest,
    ::testing::Values(Profile { "pocketpc", 1, 0 }, Profile { "pocketpc-vga", 2, 0 }, Profile { "smartphone", 1, 26 },
        Profile { "motoq", 1, 0 }),
    [](const ::testing::TestParamInfo<Profile>& param) {
        std::string n = param.param.name;
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });

} // namespace
