// The seven best rounds: insertion against a simple model of the table, and
// the screen that shows them until one of its keys.

#include "game/tests/GameFixture.h"

#include "game/SaveBlock.h"
#include "sprites/GameKeys.h"

#include <algorithm>
#include <utility>

namespace {

using Table = std::vector<std::pair<int32_t, int32_t>>; // strokes, course; best first

class TopScoresTest : public GameTest {
protected:
    // Writes all the entries and fills those missing from t with zeros, so nothing of an earlier
    // table is left. An entry takes four bytes, strokes at +0 and course at +2; the third one
    // starts at kTopScores + 8.
    void setTable(const Table& t)
    {
        for (int32_t i = 0; i < saveblock::kTopScoreEntries; ++i) {
            auto [strokes, course] = i < int32_t(t.size()) ? t[size_t(i)] : std::make_pair(0, 0);
            m_game->setSavedWord(saveblock::kTopScores + 4 * i, strokes);
            m_game->setSavedWord(saveblock::kTopScores + 4 * i + 2, course);
        }
    }
    Table table()
    {
        Table t;
        for (int32_t i = 0; i < saveblock::kTopScoreEntries; ++i) {
            int32_t strokes = m_game->getSavedWord(saveblock::kTopScores + 4 * i);
            // Zero strokes mark an empty entry. Such entries are dropped, so a table of two rounds
            // compares equal to a list of two pairs.
            if (strokes != 0)
                t.push_back({ strokes, m_game->getSavedWord(saveblock::kTopScores + 4 * i + 2) });
        }
        return t;
    }
    // The lines of the panel on top of the game, a moment after it appears.
    std::vector<std::string> panelLines(Vsprite*& panel)
    {
        std::vector<std::string> lines;
        panel = nullptr;
        // Keeps the last child, the one on top. With no children panel stays null and the list is
        // empty.
        for (Vsprite* c = m_game->m_firstChild.get(); c; c = c->m_next.get())
            panel = c;
        if (panel)
            for (Vsprite* line = panel->m_firstChild.get(); line; line = line->m_next.get())
                lines.push_back(shownText(line));
        return lines;
    }
};

// The table as it should be: the new round before the first entry that is
// not better, the eighth entry gone.
Table model(Table t, int32_t strokes, int32_t course)
{
    // The <= puts a tie above the older round. For 73 the first match in the full table is its
    // third entry, giving 70, 71, 73 (new), 73, 73, 75, 76, with 79 pushed out. If nothing
    // matches, the round goes at the end.
    auto at = std::find_if(t.begin(), t.end(), [&](const auto& e) { return strokes <= e.first; });
    t.insert(at, { strokes, course });
    // A round worse than seven stored ones is added as the eighth and cut off again here, which
    // leaves the table as it was.
    if (t.size() > 7)
        t.resize(7);
    return t;
}

TEST_F(TopScoresTest, ARoundGoesInBeforeTheFirstThatIsNotBetter)
{
    const Table full = { { 70, 0 }, { 71, 1 }, { 73, 2 }, { 73, 0 }, { 75, 1 }, { 76, 2 }, { 79, 0 } };
    struct Case {
        const char* what;
        Table before;
        int32_t strokes, course;
    } cases[] = {
        { "the first of a fresh install", {}, 80, 1 },
        { "an equal total goes above the earlier one", { { 80, 0 } }, 80, 2 },
        { "worse than all but room left", { { 70, 0 }, { 72, 1 } }, 90, 2 },
        { "the best pushes the rest down", full, 60, 1 },
        { "between equal ones, above both", full, 73, 1 },
        { "equal to the seventh pushes it out", full, 79, 2 },
        { "worse than seven stored ones", full, 80, 2 },
    };
    Golf& g = start(240, 320, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTable(c.before);
        g.m_roundStrokes = c.strokes;
        g.m_course = c.course;
        g.insertTopScore();
        EXPECT_EQ(table(), model(c.before, c.strokes, c.course));
    }
    // The tie at the bottom is spelled out without the model. The new 79 goes above the old one,
    // which becomes eighth and falls out; 80 then finds no entry it can go before.
    setTable(full);
    g.m_roundStrokes = 79;
    g.m_course = 2;
    g.insertTopScore();
    EXPECT_EQ(table().back(), std::make_pair(79, 2)) << "the old seventh (79 on course 0) is out";
    g.m_roundStrokes = 80;
    g.insertTopScore();
    EXPECT_EQ(table().back(), std::make_pair(79, 2)) << "nothing changes";
}

TEST_F(TopScoresTest, TheScreenListsTheRoundsWithTheirCoursesAndEmptyLines)
{
    Golf& g = start(240, 320, true);
    // Three rounds leave four empty lines, and course 7 has no name to show.
    setTable({ { 80, 1 }, { 84, 0 }, { 91, 7 } });
    std::vector<std::string> lines;
    Vsprite* panel = nullptr;
    int32_t panelX = -1, panelY = -1, panelWidth = 0;
    // showTopScores returns after a key has ended it, so the panel is read from the clock and
    // Select is pressed last in the same callback.
    testclock::at(testclock::now() + 200, [&] {
        lines = panelLines(panel);
        panelX = panel->m_x;
        panelY = panel->m_y;
        panelWidth = panel->m_width;
        press(gamekey::kSelect);
    });
    g.showTopScores();
    EXPECT_EQ(lines,
        (std::vector<std::string> { "Top Scores", "80\tDesert Palms", "84\tFernhill Classic", "91\t", "--\t--",
            "--\t--", "--\t--", "--\t--" }))
        << "a course outside 0..2 has no name";
    EXPECT_EQ(panelX, 0);
    EXPECT_EQ(panelY, 0);
    // No listed round is on Maritime Moors, yet the panel must have room for that name.
    EXPECT_GE(panelWidth, create<Vtext>(str("\tMaritime Moors"))->m_width);
    // The panel may already be destroyed, so its address is compared and nothing is read through
    // it.
    for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
        EXPECT_NE(c, panel) << "the panel is gone";
}

TEST_F(TopScoresTest, AFreshInstallShowsSevenEmptyLines)
{
    Golf& g = start(176, 220, false);
    std::vector<std::string> lines;
    Vsprite* panel = nullptr;
    testclock::at(testclock::now() + 200, [&] {
        lines = panelLines(panel);
        press(gamekey::kBack);
    });
    g.showTopScores();
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 1; i < 8; ++i)
        EXPECT_EQ(lines[i], "--\t--");
}

TEST_F(TopScoresTest, OnlyItsKeysPutTheScreenAway)
{
    // Both groups matter: '5' ends the screen while '1' and '9' do not, so a test for any digit
    // would fail here.
    struct Case {
        int32_t key;
        bool ends;
    } cases[] = { { gamekey::kSelect, true }, { gamekey::kSoftKey2, true }, { gamekey::kBack, true },
        { gamekey::kEnter, true }, { '5', true }, { gamekey::kSpace, true }, { gamekey::kLeft, false },
        { gamekey::kDown, false }, { '1', false }, { '9', false }, { '#', false } };
    Golf& g = start(240, 320, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        uint32_t begin = testclock::now();
        // The key; after a key that is not one of them, select a second
        // later as the way out.
        testclock::at(begin + 100, [&] { press(c.key); });
        // Scheduled just for keys that should not end the screen. After one that does, this Select
        // would still be waiting when the next case begins.
        if (!c.ends)
            testclock::at(begin + 1100, [&] { press(gamekey::kSelect); });
        g.showTopScores();
        uint32_t took = testclock::now() - begin;
        // The key comes at 100 ms, so an ending key returns well before 200. For the others 1100
        // or more shows that the wait lasted until Select.
        if (c.ends)
            EXPECT_LT(took, 200u);
        else
            EXPECT_GE(took, 1100u);
    }
}

} // namespace
