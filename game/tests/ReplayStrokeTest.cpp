// Strokes in the real program on the headless device, played by a player
// that reads the game between frames and presses keys: a drive from the tee
// (the swing, the flight with its trail, the map during flight), the next
// shot where the ball rests, a putt into the cup, the result panel, the save
// and the next hole; and the last hole of a round, the top scores and the
// next course. Before each putt the player puts the ball beside the cup (a
// test's shortcut past the strokes between). With FERNHILL_SHOTS set, the
// pictures taken on the way go to that folder (scripts/screenshots.sh).

#include "game/tests/GameReplay.h"

#include "game/SaveBlock.h"
#include "platform/HostInput.h"
#include "platform/MediaFiles.h"
#include "platform/Platform.h"
#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

void pressKey(int virtualKey)
{
    device::postKey(virtualKey, true);
    device::postKey(virtualKey, false);
}

int marksInView(Golf& g)
{
    int n = 0;
    for (int32_t i = 0; i < g.m_marks.length(); ++i)
        n += g.m_marks[i] && g.m_marks[i]->m_parent.get() == g.m_terrainView.get();
    return n;
}

// Puts the ball a pixel from the cup on the side of the tee and sets the
// shot up there (the ball at rest, as after a stroke).
void besideTheCup(Golf& g)
{
    int32_t x = g.m_flag->m_worldX + (g.m_ballSprite->m_worldX > g.m_flag->m_worldX ? fx::kOne : -fx::kOne);
    int32_t z = g.m_flag->m_worldZ;
    g.m_ballSprite->setWorld(x, g.m_terrain->heightAt(x, z), z);
    g.setUpShotAtPin();
}

void reportResult(Golf& g, GameReplay::Report& out, const std::string& dir)
{
    out.add("title", shownText(g.m_resultTitle.get()));
    out.add("hole", shownText(g.m_resultHole.get()));
    out.add("strokes", shownText(g.m_resultStrokes.get()));
    out.add("round", shownText(g.m_resultRound.get()));
    out.add("score", shownText(g.m_resultScore.get()));
    out.add("panel", g.m_resultPanel->hasParent() ? "1" : "0");
    std::string bytes = readAll(dir + "/" + saveblock::kFileName);
    out.add("save", hexOf(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

// The player's steps: each waits for what the game shows, then acts.
struct Steps {
    int step = 0;
    int count = 0;
    uint64_t since = 0;
};

// Once the result panel has been drawn: its picture and texts, then select
// and the next step.
void takeResult(Golf& g, Steps& s, const char* shot, GameReplay::Report& out, const std::string& dir)
{
    if (++s.count < 30)
        return;
    GameReplay::shot(shot);
    reportResult(g, out, dir);
    pressKey(VK_RETURN);
    s.count = 0;
    ++s.step;
}

class ReplayStrokeTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!m_dir.ready())
            GTEST_SKIP() << "the game's data files are not built";
        const char* shots = std::getenv("FERNHILL_SHOTS");
        m_out = (shots && *shots ? std::string(shots) : m_dir.path()) + "/" + GetParam();
        fs::create_directories(m_out);
    }
    // The putt that follows besideTheCup: the meter to 4 %, then select.
    // The first key waits half a second, until the screen has been built
    // (which flushes the keys).
    static bool putt(Golf& g, uint64_t now, Steps& s, int first)
    {
        if (s.step == first && g.m_state == Golf::kStateAiming && now > s.since + 500) {
            pressKey('5');
            ++s.step;
        } else if (s.step == first + 1 && g.m_state == Golf::kStateSwingMeter && g.m_power >= (4 << 16)) {
            pressKey(VK_RETURN);
            ++s.step;
        } else if (s.step == first + 2 && g.m_state == Golf::kStateHoleResult) {
            ++s.step;
            return true;
        }
        return false;
    }
    void expectShot(const std::string& name)
    {
        int w = 0, h = 0;
        std::vector<uint32_t> rgb;
        EXPECT_TRUE(device::readPng(m_out + "/" + name + ".png", w, h, rgb)) << name;
        EXPECT_GT(w * h, 0) << name;
    }
    ProgramDirectory m_dir;
    std::string m_out;
};

TEST_P(ReplayStrokeTest, ADriveThePuttTheResultAndTheNextHole)
{
    GameReplay replay(GetParam(), m_dir.path());
    replay.script("2500 key enter\n3000 key 1\n90000 close"); // New Game, the first course
    auto s = std::make_shared<Steps>();
    std::string dir = m_dir.path();
    replay.player([s, dir](Golf& g, uint64_t now, GameReplay::Report& out) -> uint64_t {
        switch (s->step) {
        case 0: // the first tee: "5" swings
            if (now > 4500 && g.m_state == Golf::kStateAiming) {
                pressKey('5');
                s->step = 1;
            }
            break;
        case 1: // the meter: stopped at 70 %
            if (g.m_state == Golf::kStateSwingMeter && g.m_power >= (70 << 16)) {
                GameReplay::shot("swing-meter");
                pressKey(VK_RETURN);
                s->step = 2;
            }
            break;
        case 2:
            if (g.m_state == Golf::kStateSwing && g.m_golfer->m_pictureIndex == g.m_golferBase + 6) {
                GameReplay::shot("swing");
                s->step = 3;
            }
            break;
        case 3: // in the air with its trail: a picture, then "7" for the map
            if (g.m_state == Golf::kStateFlight && marksInView(g) >= 7) {
                GameReplay::shot("flight");
                out.add("trail", marksInView(g));
                out.add("strokesInFlight", g.m_holeStrokes);
                pressKey('7');
                s->step = 4;
                s->since = now;
            }
            break;
        case 4: // once the map has been wiped in
            if (g.m_state == Golf::kStateFlightMap && now > s->since + 1000) {
                GameReplay::shot("flight-map");
                out.add("mapDuringFlight", g.m_courseView->hasParent() ? "1" : "0");
                s->step = 5;
                s->since = 0;
            }
            break;
        case 5: // at rest: the next shot is set up where the ball lies
            if (g.m_state == Golf::kStateAiming && s->since == 0)
                s->since = now; // the aiming screen is being built
            if (g.m_state == Golf::kStateAiming && now > s->since + 500) {
                out.add("restHud", shownText(g.m_hudPar.get()));
                out.add("restAtBall", g.m_golfer->m_worldX == g.m_ballSprite->m_worldX ? "1" : "0");
                out.add("restMoved", g.m_ballSprite->m_worldZ < g.m_lastLie->m_z ? "1" : "0");
                besideTheCup(g);
                s->step = 6;
                s->since = now;
            }
            break;
        case 9:
            takeResult(g, *s, "result", out, dir);
            break;
        case 10:
            if (g.m_state == Golf::kStateAiming) {
                out.add("next", shownText(g.m_hudHole.get()) + "|" + shownText(g.m_hudPar.get()));
                out.add("nextPanel", g.m_resultPanel->hasParent() ? "1" : "0");
                device::postClose();
                s->step = 11;
            }
            break;
        default:
            if (putt(g, now, *s, 6))
                s->count = 0;
            break;
        }
        return UINT64_MAX;
    });
    GameReplay::Result r = replay.run(m_out);
    const GameReplay::Report& o = r.report;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(o["strokesInFlight"], "1");
    EXPECT_EQ(o["trail"], "7");
    EXPECT_EQ(o["mapDuringFlight"], "1");
    EXPECT_EQ(o["restHud"], "Par 4 - 2");
    EXPECT_EQ(o["restAtBall"], "1");
    EXPECT_EQ(o["restMoved"], "1") << "up the first hole";
    EXPECT_EQ(o["title"], "Eagle!");
    EXPECT_EQ(o["hole"], "Hole 1:\t-2");
    EXPECT_EQ(o["strokes"], "Strokes:\t 2");
    EXPECT_EQ(o["round"], "Round:\t-2");
    EXPECT_EQ(o["score"], "Score:\t 2");
    EXPECT_EQ(o["panel"], "1");
    // Word 0 the next hole, word 2 the strokes so far, word 10 the course.
    std::vector<uint8_t> saved = savedRound(1, 2, 0);
    EXPECT_EQ(o["save"], hexOf(saved));
    EXPECT_EQ(o["next"], "Hole 2|Par 3 - 1");
    EXPECT_EQ(o["nextPanel"], "0");
    for (const char* shot : { "swing-meter", "swing", "flight", "flight-map", "result" })
        expectShot(shot);
}

TEST_P(ReplayStrokeTest, TheLastHoleEntersTheRoundAmongTheBestAndTheNextRoundIsOnTheNextCourse)
{
    // Hole 18 of the third course with 70 strokes so far, and seven best
    // rounds whose seventh is the 71 this round will make.
    std::vector<uint8_t> save = savedRound(17, 70, 2);
    const int table[7][2] = { { 60, 0 }, { 62, 1 }, { 65, 2 }, { 68, 0 }, { 69, 1 }, { 70, 2 }, { 71, 0 } };
    for (int i = 0; i < 7; ++i) {
        save[size_t(12 + 4 * i)] = uint8_t(table[i][0]);
        save[size_t(14 + 4 * i)] = uint8_t(table[i][1]);
    }
    m_dir.write(saveblock::kFileName, save);
    GameReplay replay(GetParam(), m_dir.path());
    replay.script("3000 key enter\n90000 close"); // Resume
    auto s = std::make_shared<Steps>();
    std::string dir = m_dir.path();
    replay.player([s, dir](Golf& g, uint64_t now, GameReplay::Report& out) -> uint64_t {
        switch (s->step) {
        case 0:
            if (now > 3500 && g.m_state == Golf::kStateAiming) {
                out.add("resumed", shownText(g.m_hudHole.get()) + "|" + shownText(g.m_hudScore.get()));
                besideTheCup(g);
                s->step = 1;
                s->since = now;
            }
            break;
        case 4:
            takeResult(g, *s, "result-last", out, dir);
            break;
        case 5: // the top scores: their lines, then select
            for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
                if (shownText(c->m_firstChild.get()) == "Top Scores" && ++s->count == 30) {
                    GameReplay::shot("top-scores");
                    std::string lines;
                    for (Vsprite* line = c->m_firstChild.get(); line; line = line->m_next.get())
                        lines += shownText(line) + "|";
                    out.add("top", lines);
                    out.add("topAt", std::to_string(c->m_x) + "," + std::to_string(c->m_y));
                    pressKey(VK_RETURN);
                    s->step = 6;
                }
            break;
        case 6:
            if (g.m_state == Golf::kStateAiming) {
                out.add("nextRound", std::to_string(g.m_course) + "|" + (g.m_holeFile ? g.m_holeFile->chars() : "")
                        + "|" + shownText(g.m_hudHole.get()) + "|" + shownText(g.m_hudScore.get()));
                device::postClose();
                s->step = 7;
            }
            break;
        default:
            if (putt(g, now, *s, 1))
                s->count = 0;
            break;
        }
        return UINT64_MAX;
    });
    GameReplay::Result r = replay.run(m_out);
    const GameReplay::Report& o = r.report;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(o["resumed"], "Hole 18|Score 70");
    EXPECT_EQ(o["title"], "Scorecard") << "a hole in one on a par 5 is four under";
    EXPECT_EQ(o["hole"], "Hole 18:\t-4");
    EXPECT_EQ(o["round"], "Round:\t-1");
    EXPECT_EQ(o["score"], "Score:\t 71");
    // Words 0 and 2 cleared; the course stays (a restart begins a new round
    // there); the 71 above the old seventh, which has dropped out.
    std::vector<uint8_t> expected = savedRound(0, 0, 2);
    const int after[7][2] = { { 60, 0 }, { 62, 1 }, { 65, 2 }, { 68, 0 }, { 69, 1 }, { 70, 2 }, { 71, 2 } };
    for (int i = 0; i < 7; ++i) {
        expected[size_t(12 + 4 * i)] = uint8_t(after[i][0]);
        expected[size_t(14 + 4 * i)] = uint8_t(after[i][1]);
    }
    EXPECT_EQ(o["save"], hexOf(expected));
    EXPECT_EQ(o["top"],
        "Top Scores|60\tFernhill Classic|62\tDesert Palms|65\tMaritime Moors|68\tFernhill Classic|69\tDesert "
        "Palms|70\tMaritime Moors|71\tMaritime Moors|");
    EXPECT_EQ(o["topAt"], "0,0");
    EXPECT_EQ(o["nextRound"], "0|c0_holes_1-3|Hole 1|Score 0") << "after course 2, course 0";
    for (const char* shot : { "result-last", "top-scores" })
        expectShot(shot);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ReplayStrokeTest, ::testing::Values("pocketpc", "smartphone"));

} // namespace
