// Random play: the generator's plans (the same for a seed, every kind of
// input, every device, scripts the host reads), a start again after Exit,
// and the short slice of the soak that CI runs: 20 seeds over every device,
// each ending cleanly, together reaching the deep screens of the game. The
// 1,000 runs are game_soak (scripts/soak.sh). A seed that fails there
// becomes a run of its own here, beside the fix.

#include "game/tests/SoakRun.h"
#include "game/tests/TestData.h"

#include "platform/Profiles.h"
#include "platform/Script.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Random play reaches the top scores in about one run of twelve; seeds 21 to
// 40 reach them, and every other screen the slice asks for, with the device's
// input as it is (the system keeps the press of the back and soft keys, and
// a keypad phone has no pen).
constexpr uint64_t kSliceFirstSeed = 21;
constexpr uint64_t kSliceRuns = 20;

std::string commandWord(const soak::Line& line) { return line.command.substr(0, line.command.find(' ')); }

TEST(SoakPlanTest, ASeedAlwaysGivesTheSamePlanAndSeedsDiffer)
{
    soak::Plan a = soak::makePlan(77), b = soak::makePlan(77), c = soak::makePlan(78);
    EXPECT_EQ(soak::scriptText(a.lines), soak::scriptText(b.lines));
    EXPECT_EQ(a.save, b.save);
    EXPECT_EQ(a.profile, b.profile);
    EXPECT_NE(soak::scriptText(a.lines), soak::scriptText(c.lines));
}

TEST(SoakPlanTest, PlansCoverEveryDeviceEveryKindOfInputAndEverySaveFile)
{
    std::set<std::string> profiles, commands, saves;
    int longIdles = 0, offScreen = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        soak::Plan plan = soak::makePlan(seed);
        profiles.insert(plan.profile);
        saves.insert(plan.saveKind);
        EXPECT_EQ(plan.hasSave, plan.saveKind != "none");
        if (plan.saveKind == "round" || plan.saveKind == "damaged") {
            EXPECT_EQ(plan.save.size(), 40u);
        }
        // The host reads every script, in time order.
        std::vector<device::ScriptEvent> events;
        std::string error;
        ASSERT_TRUE(device::parseScript(soak::scriptText(plan.lines), events, error))
            << "seed " << seed << ": " << error;
        ASSERT_EQ(events.size(), plan.lines.size()) << "seed " << seed << ": no line is lost to a comment";
        for (size_t i = 0; i < plan.lines.size(); ++i) {
            commands.insert(commandWord(plan.lines[i]));
            if (i > 0 && plan.lines[i].ms - plan.lines[i - 1].ms >= 5000)
                ++longIdles;
            if (events[i].kind == device::ScriptEvent::Tap
                && (events[i].a < 0 || events[i].b < 0 || events[i].a >= plan.screenWidth
                    || events[i].b >= plan.screenHeight))
                ++offScreen;
        }
        EXPECT_GE(plan.endMs, 3u * 60000) << "seed " << seed;
        EXPECT_LE(plan.endMs, 12u * 60000 + 120000) << "seed " << seed;
    }
    EXPECT_EQ(profiles.size(), device::profiles().size());
    EXPECT_EQ(commands,
        (std::set<std::string> {
            "key", "down", "up", "char", "text", "tap", "pen-down", "pen-move", "pen-up", "activate", "resize" }));
    EXPECT_EQ(saves, (std::set<std::string> { "none", "round", "damaged", "odd size" }));
    EXPECT_GT(longIdles, 100);
    EXPECT_GT(offScreen, 10) << "some taps miss the screen";
}

TEST(SoakPlanTest, TheRestOfAScriptStartsAgainAtItsNewTime)
{
    std::vector<soak::Line> lines = { { 100, "key enter" }, { 2500, "char 0x45" }, { 4000, "key 1" } };
    EXPECT_EQ(soak::scriptText(lines), "100 key enter\n2500 char 0x45\n4000 key 1\n");
    EXPECT_EQ(soak::scriptText(lines, 2500, 2000 - 2500), "3500 key 1\n");
}

class SoakRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramDirectory probe;
        if (!probe.ready())
            GTEST_SKIP() << "the game's data files are not built";
    }
};

// Exit from the main menu ends the first start; the second gets the rest
// of the script and plays a round.
TEST_F(SoakRunTest, AfterExitTheProgramStartsAgainWithTheRestOfTheScript)
{
    soak::Plan plan;
    plan.seed = 0;
    plan.profile = "smartphone";
    plan.saveKind = "none";
    // E(xit), then N(ew game) and the first course; the map and back.
    plan.lines = { { 2500, "char 0x45" }, { 3600, "char 0x4e" }, { 4000, "key enter" }, { 7000, "key 7" },
        { 8000, "key back" } };
    plan.endMs = 8000;
    soak::Outcome o = soak::run(plan);
    EXPECT_TRUE(o.passed) << o.failure;
    EXPECT_EQ(o.starts, 2);
    EXPECT_GT(o.screenMs["aiming"], 0u);
    EXPECT_GT(o.screenMs["map"], 0u);
    EXPECT_EQ(o.finalScreen, "aiming");
    EXPECT_EQ(o.saveSize, 40) << "the round's start was saved";
}

// The slice: every run ends cleanly, and the runs together get past the
// title into rounds, strokes, results and the top scores.
TEST_F(SoakRunTest, TwentySeedsOverEveryDeviceEndCleanlyAndReachTheDeepScreens)
{
    std::map<std::string, int> reached;
    std::set<std::string> profiles;
    uint64_t playedMs = 0, titleMs = 0;
    for (uint64_t seed = kSliceFirstSeed; seed < kSliceFirstSeed + kSliceRuns; ++seed) {
        soak::Outcome o = soak::run(soak::makePlan(seed));
        EXPECT_TRUE(o.passed) << "seed " << seed << " on " << o.profile << ": " << o.failure
                              << "\n  replay: " << soak::replayCommand(seed);
        EXPECT_TRUE(soak::isTableState(o.finalState)) << "seed " << seed;
        EXPECT_TRUE(o.saveSize == 40 || (o.saveSize == -1 && o.saveKind == "none") || o.saveKind == "odd size"
            || o.saveKind == "damaged")
            << "seed " << seed << ": " << o.saveSize << " bytes";
        profiles.insert(o.profile);
        for (const auto& [screen, ms] : o.screenMs) {
            ++reached[screen];
            playedMs += ms;
        }
        titleMs += o.screenMs["title"] + o.screenMs["main menu"];
    }
    EXPECT_EQ(profiles.size(), device::profiles().size());
    for (const char* deep : { "main menu", "course menu", "aiming", "club menu", "map", "free look", "swing meter",
             "flight", "putt", "hole result" })
        EXPECT_GE(reached[deep], 5) << deep << " is reached by a quarter of the runs";
    EXPECT_GE(reached["top scores"], 1) << "a resumed round's last hole ends in the top scores";
    EXPECT_LT(titleMs * 4, playedMs) << "runs spend most of their time past the title and the main menu";
}

} // namespace
