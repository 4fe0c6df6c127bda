// The play screen on the keypad phones, the real program on the headless
// device: the game is as large as the screen below the phone's title bar, and
// the key bars, the club menu and the power meter lie wholly inside it, the
// golfer from the top of its picture, so the player sees all of them.

#include "game/tests/GameReplay.h"

#include "platform/Profiles.h"
#include "sprites/Vmenu.h"

#include <gtest/gtest.h>

namespace {

// A sprite's bounds of the last layout as "left,top,right,bottom", or "off".
std::string boundsOf(Vsprite* s)
{
    if (!s || !s->hasParent())
        return "off";
    return std::to_string(s->m_left) + "," + std::to_string(s->m_top) + "," + std::to_string(s->m_right) + ","
        + std::to_string(s->m_bottom);
}

GameReplay::Probe bounds(const std::string& label, const std::vector<std::string>& names)
{
    return [label, names](Golf& g, GameReplay::Report& out) {
        out.add("size", std::to_string(g.m_width) + "x" + std::to_string(g.m_height));
        for (const std::string& n : names) {
            Vsprite* s = n == "golfer" ? g.m_golfer.get()
                : n == "playKeys"      ? g.m_playKeys.get()
                : n == "clubMenu"      ? g.m_clubMenu.get()
                : n == "mapKeys"       ? g.m_mapKeys.get()
                                       : g.m_powerMeter.get();
            out.add(label + "." + n, boundsOf(s));
        }
    };
}

const char* kPlay = R"(# a new round on the first course, then the club menu, the map and the
# swing meter (5 swings: the key bar is a menu that Enter would choose from)
2500 key enter
3000 key enter
6100 key 1
6700 key enter
7000 key 7
7900 key back
8500 key 5
9000 key 5
)";

class ReplayPhoneScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!m_dir.ready())
            GTEST_SKIP() << "the game's data files are not built";
    }
    ProgramDirectory m_dir;
};

} // namespace

TEST_P(ReplayPhoneScreenTest, EveryPartOfThePlayScreenIsOnTheScreen)
{
    const device::Profile& p = *device::findProfile(GetParam());
    GameReplay replay(p.name, m_dir.path());
    replay.script(kPlay);
    replay.probe(6000, bounds("aim", { "golfer", "playKeys" }));
    replay.probe(6600, bounds("clubs", { "clubMenu" }));
    replay.probe(7800, bounds("map", { "mapKeys" }));
    replay.probe(8700, bounds("swing", { "meter", "golfer" }));
    GameReplay::Result r = replay.run(m_dir.path() + "/out");
    const GameReplay::Report& s = r.report;
    EXPECT_EQ(r.exitCode, 0);

    // The game's size: the window between the title bar and the screen's
    // bottom (the start-up's stretch covers the soft-key bar).
    const int width = p.windowRect.right - p.windowRect.left, height = p.screenHeight - p.windowRect.top;
    ASSERT_EQ(s["size"], std::to_string(width) + "x" + std::to_string(height));
    struct Bounds {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    auto read = [&](const char* name) {
        Bounds b;
        EXPECT_EQ(std::sscanf(s[name].c_str(), "%d,%d,%d,%d", &b.left, &b.top, &b.right, &b.bottom), 4)
            << name << ": " << s[name];
        return b;
    };
    for (const char* name : { "aim.playKeys", "clubs.clubMenu", "map.mapKeys", "swing.meter" }) {
        Bounds b = read(name);
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height && b.left < b.right
            && b.top < b.bottom)
            << name << ": " << s[name] << " in " << width << " x " << height;
    }
    // The golfer stands at the ball, whose place the view's projection
    // decides (its feet may lie below the game); its head and club are seen.
    for (const char* name : { "aim.golfer", "swing.golfer" }) {
        Bounds b = read(name);
        EXPECT_TRUE(b.top >= 0 && b.top < height - 64 && b.left < width && b.right > 0)
            << name << ": " << s[name] << " in " << width << " x " << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ReplayPhoneScreenTest, ::testing::Values("smartphone", "smartphone-qvga", "motoq"),
    [](const ::testing::TestParamInfo<const char*>& param) {
        std::string n = param.param;
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });
