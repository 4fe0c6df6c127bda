// Scoring a hole: the result panel's headline by strokes against par, the
// hole, strokes, round and score lines, the round's count, and the save
// file written after every hole and at the round's end.

#include "game/tests/GameFixture.h"

#include "game/Courses.h"
#include "game/SaveBlock.h"

#include <numeric>

namespace {

// Follows the m_next links from the first child to the end and returns null for a parent without
// children. The end of the chain is the sprite in front of its siblings, which is what the
// headline test asks about.
Vsprite* lastChild(Vsprite& parent)
{
    Vsprite* last = nullptr;
    for (Vsprite* c = parent.m_firstChild.get(); c; c = c->m_next.get())
        last = c;
    return last;
}

class ScoringTest : public GameTest {
protected:
    // Closes the hole being played in the given strokes.
    void finish(int32_t strokes)
    {
        // The count is set directly, so no ball has to be played; holeFinished scores the hole
        // from it.
        m_game->m_holeStrokes = strokes;
        m_game->holeFinished();
    }
    // Low byte first, with no bounds check: callers assert the 40-byte size before they read
    // words.
    int word(const std::vector<uint8_t>& bytes, int offset) { return bytes[offset] | (bytes[offset + 1] << 8); }
};

TEST_F(ScoringTest, TheHeadlineNamesTheStrokesAgainstPar)
{
    struct Case {
        int32_t hole; // index: par 4, 3, 5 for 0, 1, 2
        int32_t strokes;
        const char* headline;
        const char* holeLine;
    } cases[] = {
        { 1, 1, "Eagle!", "Hole 2:\t-2" }, // a hole in one on a par 3
        { 0, 1, "Double Eagle!", "Hole 1:\t-3" }, // on a par 4
        { 2, 1, "Scorecard", "Hole 3:\t-4" }, // on a par 5: four under
        { 6, 3, "Birdie!", "Hole 7:\t-1" },
        { 3, 4, "Par", "Hole 4:\t+0" },
        { 4, 4, "Scorecard", "Hole 5:\t+1" }, // a bogey
        { 5, 9, "Scorecard", "Hole 6:\t+4" },
    };
    Golf& g = onHole(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        // The number of holes played doubles as the index of the hole being closed, so setting it
        // lets the rows jump about the course. In the row { 6, 3 }, index 6 is shown as hole 7,
        // and 3 strokes on its par 4 give -1.
        g.m_holesPlayed = c.hole;
        g.m_roundStrokes = 0;
        finish(c.strokes);
        EXPECT_EQ(g.m_state, Golf::kStateHoleResult);
        EXPECT_EQ(textOf(*g.m_resultTitle), c.headline);
        EXPECT_EQ(textOf(*g.m_resultHole), c.holeLine);
        EXPECT_EQ(lineOf(*g.m_resultStrokes), "Strokes:\t " + std::to_string(c.strokes));
        // The headline stands centred at the panel's top.
        Vtext& title = *g.m_resultTitle;
        // m_x carries 15 fraction bits, so the shift brings it to the whole pixels that the widths
        // are in.
        EXPECT_EQ(title.m_x >> 15, (g.m_resultPanel->m_width - title.m_width) / 2);
        EXPECT_EQ(title.m_y, 0);
        EXPECT_EQ(g.m_resultPanel->m_parent.get(), &g);
        EXPECT_EQ(lastChild(g), g.m_resultPanel.get()) << "on top of everything";
        EXPECT_EQ(m_display->m_sounds.back(), "music");
    }
}

TEST_F(ScoringTest, TheRoundLineCarriesItsSign)
{
    struct Case {
        int32_t strokes[3];
        const char* round;
        const char* score;
    } cases[] = {
        { { 4, 3, 5 }, "Round:\t+0", "Score:\t 12" },
        { { 5, 4, 6 }, "Round:\t+3", "Score:\t 15" },
        { { 3, 2, 4 }, "Round:\t-3", "Score:\t 9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        // Each row goes back to the first hole, since the row before left the game on its fourth.
        Golf& g = onHole(0, 0);
        g.m_roundStrokes = 0;
        // Nothing sets the hole between these calls: holeFinished itself has to move on and add
        // up. Pars 4, 3 and 5 make 12, so 5 + 4 + 6 = 15 strokes read as +3.
        for (int32_t strokes : c.strokes)
            finish(strokes);
        EXPECT_EQ(textOf(*g.m_resultRound), c.round);
        EXPECT_EQ(lineOf(*g.m_resultScore), c.score);
        EXPECT_EQ(g.m_roundStrokes, std::accumulate(std::begin(c.strokes), std::end(c.strokes), 0));
        EXPECT_EQ(g.m_holesPlayed, 3);
    }
}

TEST_F(ScoringTest, EveryHoleIsSavedWithTheNextHoleTheStrokesSoFarAndTheCourse)
{
    Golf& g = onHole(1, 0);
    int32_t total = 0;
    for (int32_t hole = 0; hole < 5; ++hole) {
        // Gives 4, 5, 6, 4, 5, so the running total differs from any single hole's count and from
        // a multiple of it.
        int32_t strokes = 4 + hole % 3;
        total += strokes;
        finish(strokes);
        std::vector<uint8_t> saved = savedBytes();
        ASSERT_EQ(saved.size(), 40u);
        EXPECT_EQ(word(saved, saveblock::kHolesPlayed), hole + 1);
        EXPECT_EQ(word(saved, saveblock::kRoundStrokes), total);
        EXPECT_EQ(word(saved, saveblock::kCourse), 1);
        EXPECT_EQ(word(saved, saveblock::kTopScores), 0) << "no round is over";
    }
    // Hole 5 of course 1 closed with 24 strokes in all: 5, 24, 1.
    EXPECT_EQ(total, 24);
    // Comparing the whole block also covers the bytes that the word checks above don't read.
    EXPECT_EQ(hexOf(savedBytes()), hexOf(savedRound(5, 24, 1)));
    EXPECT_EQ(g.m_roundStrokes, 24);
}

TEST_F(ScoringTest, TheLastHoleClearsTheRoundInTheSaveAndEntersItsTotal)
{
    // Index 17 is the last hole. With 80 strokes before it and 6 on it the round totals 86, which
    // is 14 over a par of 72.
    Golf& g = onHole(2, 17);
    g.m_roundStrokes = 80;
    finish(6);
    // The counters are already back at zero while the panel still shows 86, so its text must not
    // be read from them afterwards.
    EXPECT_EQ(g.m_holesPlayed, 0);
    EXPECT_EQ(g.m_roundStrokes, 0);
    EXPECT_EQ(lineOf(*g.m_resultScore), "Score:\t 86") << "the panel shows the round's total";
    EXPECT_EQ(textOf(*g.m_resultRound), "Round:\t+14");
    std::vector<uint8_t> saved = savedBytes();
    ASSERT_EQ(saved.size(), 40u);
    EXPECT_EQ(word(saved, saveblock::kHolesPlayed), 0);
    EXPECT_EQ(word(saved, saveblock::kRoundStrokes), 0);
    EXPECT_EQ(word(saved, saveblock::kCourse), 2) << "a restart begins a new round on the same course";
    EXPECT_EQ(word(saved, saveblock::kTopScores), 86) << "the round's total is the best one";
    // A top score entry is two words, the total and then the course; the word after them belongs
    // to the next entry, which stays empty.
    EXPECT_EQ(word(saved, saveblock::kTopScores + 2), 2);
    EXPECT_EQ(word(saved, saveblock::kTopScores + 4), 0);
}

} // namespace
