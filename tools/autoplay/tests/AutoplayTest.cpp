// The real program played through its keys by the autoplayer: whole rounds
// of every course, one after the other, with each hole's result panel and
// save file and each round's top scores checked against the rules of
// scoring; the same round twice giving the same bytes; the top-score table's
// insertion at the end of a round; penalty strokes; and the tool's printout.

#include "game/Courses.h"
#include "game/SaveBlock.h"
#include "game/tests/TestData.h"
#include "tools/autoplay/Autoplayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Entry {
    int32_t strokes, course;
    bool operator==(const Entry&) const = default;
};
using Table = std::vector<Entry>; // the seven best, best first; strokes 0 is empty

std::ostream& operator<<(std::ostream& o, const Entry& e) { return o << e.strokes << "/c" << e.course; }

Table emptyTable() { return Table(saveblock::kTopScoreEntries, Entry { 0, 0 }); }

std::vector<uint8_t> saveWith(int32_t holesPlayed, int32_t strokes, int32_t course, const Table& table)
{
    std::vector<uint8_t> b = savedRound(holesPlayed, strokes, course);
    for (size_t i = 0; i < table.size(); ++i) {
        size_t at = size_t(saveblock::kTopScores) + 4 * i;
        b[at] = uint8_t(table[i].strokes);
        b[at + 1] = uint8_t(table[i].strokes >> 8);
        b[at + 2] = uint8_t(table[i].course);
        b[at + 3] = uint8_t(table[i].course >> 8);
    }
    return b;
}

Table tableOf(const std::vector<uint8_t>& save)
{
    Table t;
    for (int32_t i = 0; i < saveblock::kTopScoreEntries; ++i)
        t.push_back({ savedWord(save, saveblock::kTopScores + 4 * i), savedWord(save, saveblock::kTopScores + 4 * i + 2) });
    return t;
}

// The table's rule: a round goes before the first entry that is not better
// than it (so of equal totals the later stands above), the last drops out.
Table inserted(Table t, int32_t strokes, int32_t course)
{
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].strokes == 0 || strokes <= t[i].strokes) {
            t.insert(t.begin() + long(i), Entry { strokes, course });
            t.pop_back();
            break;
        }
    return t;
}

std::vector<std::string> linesOf(const Table& t)
{
    std::vector<std::string> lines { "Top Scores" };
    for (const Entry& e : t)
        lines.push_back(e.strokes == 0 ? "--\t--" : std::to_string(e.strokes) + "\t" + courses::name(e.course)->chars());
    return lines;
}

std::string headlineFor(int32_t underPar)
{
    static const char* const names[] = { "Par", "Birdie!", "Eagle!", "Double Eagle!" };
    return underPar >= 0 && underPar <= 3 ? names[underPar] : "Scorecard";
}

std::string signedText(int32_t n) { return (n < 0 ? "-" : "+") + std::to_string(n < 0 ? -n : n); }

// Walks a run's holes in order from (course, hole) with `strokes` already
// played in the round, and checks each result panel and save file, each
// round's top scores against the table's rule from `table`, and where the
// run went on after its last hole.
void checkRounds(const PlayRecord& r, int32_t course, int32_t hole, int32_t strokes, Table table)
{
    size_t topScores = 0;
    int32_t parSoFar = 0;
    for (int32_t h = 0; h < hole; ++h)
        parSoFar += courses::par(h);
    for (const HoleRecord& rec : r.holes) {
        SCOPED_TRACE("course " + std::to_string(course) + " hole " + std::to_string(hole + 1));
        ASSERT_EQ(rec.course, course);
        ASSERT_EQ(rec.hole, hole);
        int32_t n = rec.counted, par = courses::par(hole);
        ASSERT_GT(n, 0);
        strokes += n;
        parSoFar += par;
        EXPECT_EQ(rec.headline, headlineFor(par - n));
        EXPECT_EQ(rec.holeLine, "Hole " + std::to_string(hole + 1) + ":\t" + signedText(n - par));
        EXPECT_EQ(rec.strokesLine, "Strokes:\t " + std::to_string(n)) << "the panel counts what was played";
        EXPECT_EQ(rec.roundLine, "Round:\t" + signedText(strokes - parSoFar));
        EXPECT_EQ(rec.scoreLine, "Score:\t " + std::to_string(strokes));
        bool last = hole == kHolesPerCourse - 1;
        if (last)
            table = inserted(table, strokes, course);
        EXPECT_EQ(savedWord(rec.save, saveblock::kHolesPlayed), last ? 0 : hole + 1);
        EXPECT_EQ(savedWord(rec.save, saveblock::kRoundStrokes), last ? 0 : strokes);
        EXPECT_EQ(savedWord(rec.save, saveblock::kCourse), course);
        EXPECT_EQ(tableOf(rec.save), table);
        if (!last) {
            ++hole;
            continue;
        }
        ASSERT_LT(topScores, r.topScores.size()) << "the top scores after the round";
        const TopScoresRecord& top = r.topScores[topScores++];
        EXPECT_EQ(top.course, course);
        EXPECT_EQ(top.lines, linesOf(table));
        EXPECT_EQ(top.save, rec.save);
        course = (course + 1) % kCourseCount;
        hole = 0;
        strokes = 0;
        parSoFar = 0;
    }
    EXPECT_EQ(topScores, r.topScores.size());
    EXPECT_EQ(r.nextCourse, course) << "the round after";
    EXPECT_EQ(r.nextHole, hole);
}

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_dir.ready())
            GTEST_SKIP() << "the game's data files are not built";
    }

    // Plays from the save file `save` (none when empty) on a fresh program
    // directory of its own.
    PlayRecord play(const std::string& profile, const std::vector<uint8_t>& save, Autoplayer::Options options,
        const std::string& script = "", std::string* savedAfter = nullptr)
    {
        ProgramDirectory dir;
        if (!save.empty())
            dir.write("fernhillgolf", save);
        options.programDirectory = dir.path();
        PlayRecord r = Autoplayer::play(profile, dir.path() + "/out", options, script);
        if (savedAfter)
            *savedAfter = readAll(dir.path() + "/fernhillgolf");
        m_lastOut = readAll(dir.path() + "/out/log.txt") + readAll(dir.path() + "/out/sound.wav");
        for (const auto& e : fs::directory_iterator(dir.path() + "/out"))
            if (e.path().extension() == ".png")
                m_lastOut += e.path().filename().string() + readAll(e.path().string());
        return r;
    }

    ProgramDirectory m_dir;
    std::string m_lastOut; // the log, the sound and the shots of the last run
};

const Table kSeed = { { 30, 2 }, { 70, 1 }, { 90, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } };

TEST_F(AutoplayTest, PlaysARoundOfEachCourseAndTheGameMovesOnToTheNext)
{
    // New Game on the first course; the game itself moves on to the next
    // course after each round, and after the third back to the first.
    Autoplayer::Options o;
    o.course = 0;
    o.holes = 3 * kHolesPerCourse;
    PlayRecord r = play("pocketpc", saveWith(0, 0, 0, kSeed), o);
    ASSERT_TRUE(r.finished) << r.failure;
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.holes.size(), 54u);
    checkRounds(r, 0, 0, 0, kSeed);
    EXPECT_EQ(r.nextCourse, 0);

    // Every swing the player counted has its stroke, and the player's model
    // of a stroke (the game's own rules on a copy of the hole) foresaw where
    // nearly every one would end.
    size_t expected = 0, asPredicted = 0;
    for (const HoleRecord& h : r.holes)
        expected += size_t(h.counted - h.penalties);
    ASSERT_EQ(r.strokes.size(), expected);
    std::string missed;
    for (const StrokeRecord& s : r.strokes)
        if (s.asPredicted())
            ++asPredicted;
        else
            missed += s.text() + "\n";
    EXPECT_GE(asPredicted * 10, r.strokes.size() * 9) << missed;
}

TEST_F(AutoplayTest, TheSameRoundTwiceGivesTheSameFramesAndSaveFiles)
{
    // Every frame's pixels hashed, shots along the way, the sound, the log
    // and the save file.
    std::ostringstream shots;
    for (int t = 5000; t <= 300000; t += 15000)
        shots << t << " shot at" << t << "\n";
    Autoplayer::Options o;
    o.hashFrames = true;
    o.course = 1;
    o.holes = kHolesPerCourse;
    std::vector<uint8_t> save = saveWith(0, 0, 0, kSeed);
    std::string saved[2], bytes[2];
    PlayRecord r[2];
    for (int run = 0; run < 2; ++run) {
        r[run] = play("smartphone", save, o, shots.str(), &saved[run]);
        bytes[run] = m_lastOut;
        ASSERT_TRUE(r[run].finished) << r[run].failure;
    }
    EXPECT_EQ(r[0].frames, r[1].frames);
    EXPECT_GT(r[0].frames, 1000u);
    EXPECT_EQ(r[0].frameHash, r[1].frameHash) << "every frame the same";
    EXPECT_EQ(r[0].virtualMs, r[1].virtualMs);
    EXPECT_FALSE(saved[0].empty());
    EXPECT_TRUE(saved[0] == saved[1]) << "the save files";
    EXPECT_NE(bytes[0].find("at5000.png"), std::string::npos);
    EXPECT_TRUE(bytes[0] == bytes[1]) << "the shots, the sound and the log";
    ASSERT_EQ(r[0].holes.size(), r[1].holes.size());
    for (size_t i = 0; i < r[0].holes.size(); ++i)
        EXPECT_EQ(r[0].holes[i].save, r[1].holes[i].save) << "the save file after hole " << i + 1;
}

TEST_F(AutoplayTest, ARoundEndsInTheTopScoresBeforeTheFirstThatIsNotBetter)
{
    // The last hole of a round of course 1 resumed with 60 strokes: once on
    // an empty table to learn its total, then with tables holding it.
    Autoplayer::Options o;
    o.resume = true;
    o.holes = 1;
    auto last = [&](const Table& table) {
        PlayRecord r = play("pocketpc", saveWith(kHolesPerCourse - 1, 60, 1, table), o);
        EXPECT_TRUE(r.finished) << r.failure;
        checkRounds(r, 1, kHolesPerCourse - 1, 60, table);
        EXPECT_EQ(r.nextCourse, 2);
        return r;
    };
    PlayRecord first = last(emptyTable());
    ASSERT_EQ(first.topScores.size(), 1u);
    int32_t total = tableOf(first.topScores[0].save)[0].strokes;
    ASSERT_GT(total, 60);
    EXPECT_EQ(first.topScores[0].lines[1], std::to_string(total) + "\tDesert Palms");
    EXPECT_EQ(first.topScores[0].lines[2], "--\t--");

    // Equal to the seventh: the new round takes its place, the old seventh drops out.
    Table full;
    for (int32_t i = 0; i < 6; ++i)
        full.push_back({ total - 6 + i, i % 3 });
    full.push_back({ total, 0 });
    PlayRecord seventh = last(full);
    ASSERT_EQ(seventh.topScores.size(), 1u);
    Table after = tableOf(seventh.topScores[0].save);
    EXPECT_EQ(after.back(), (Entry { total, 1 })) << "the later round of equal totals";
    EXPECT_EQ(after[5], full[5]);

    // Equal to one in the middle: the later one above it, the rest moved down.
    Table middle = { { total - 1, 2 }, { total, 0 }, { total + 4, 2 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } };
    PlayRecord between = last(middle);
    ASSERT_EQ(between.topScores.size(), 1u);
    Table expected = { { total - 1, 2 }, { total, 1 }, { total, 0 }, { total + 4, 2 }, { 0, 0 }, { 0, 0 }, { 0, 0 } };
    EXPECT_EQ(tableOf(between.topScores[0].save), expected);
}

TEST_F(AutoplayTest, PenaltyStrokesAreCountedAndTheHoleIsPlayedOut)
{
    // The first stroke of hole 1 out of bounds (the map with "Out of bounds"
    // comes up, the player leaves it for the replay), of hole 2 into the
    // water (the ball is replayed from the tee).
    Autoplayer::Options o;
    o.holes = 2;
    o.detours = { { 0, 0, stroke::Outcome::OutOfBounds }, { 0, 1, stroke::Outcome::InWater } };
    PlayRecord r = play("pocketpc", {}, o);
    ASSERT_TRUE(r.finished) << r.failure;
    ASSERT_EQ(r.holes.size(), 2u);
    EXPECT_EQ(r.holes[0].penalties, 1) << "the map's edge in reach of the first tee";
    EXPECT_EQ(r.holes[1].penalties, 1) << "a pond in reach of the second tee";
    checkRounds(r, 0, 0, 0, emptyTable());
}

#ifdef FERNHILL_AUTOPLAY_TOOL
TEST_F(AutoplayTest, TheToolPrintsEveryHoleBesideParAndTheRound)
{
    std::string out = m_dir.path() + "/tool.txt";
    std::string command = std::string("'") + FERNHILL_AUTOPLAY_TOOL + "' --data '" + gameDataDirectory()
        + "' --course 2 --holes 2 > '" + out + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(out);
    std::istringstream lines(readAll(out));
    std::vector<std::string> text;
    for (std::string line; std::getline(lines, line);)
        text.push_back(line);
    ASSERT_GE(text.size(), 6u) << readAll(out);
    EXPECT_EQ(text[0], "Maritime Moors (course 2)");
    EXPECT_EQ(text[1], "  hole  par  strokes  round  result");
    int total = 0, parTotal = 0;
    for (int i = 0; i < 2; ++i) {
        const std::string& line = text[size_t(2 + i)];
        int hole = 0, par = 0, strokes = 0, used = 0;
        char round[16] = { 0 };
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %15s %n", &hole, &par, &strokes, round, &used), 4) << line;
        EXPECT_EQ(hole, i + 1);
        EXPECT_EQ(par, courses::par(i));
        total += strokes;
        parTotal += par;
        EXPECT_EQ(std::string(round), total == parTotal ? "0" : signedText(total - parTotal));
        EXPECT_EQ(line.substr(size_t(used)), headlineFor(par - strokes));
    }
    EXPECT_EQ(text[4], "  Maritime Moors: " + std::to_string(total) + " strokes, par " + std::to_string(parTotal) + " ("
            + (total == parTotal ? "0" : signedText(total - parTotal)) + ")");
}

#ifdef FERNHILL_FRAMES_PROGRAM
TEST_F(AutoplayTest, TheRecordedKeysReplayThePlayFrameForFrame)
{
    // The keys the tool writes down, replayed as an input script, give the
    // same frames as the play itself: their number and the hash of every
    // frame's pixels, which the script's second line gives.
    const struct {
        const char* device;
        int course, holes;
    } kCases[] = { { "pocketpc", 1, 2 }, { "smartphone", 2, 1 } };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.device);
        std::string script = m_dir.path() + "/keys.txt", log = m_dir.path() + "/frames.txt";
        std::string command = std::string("'") + FERNHILL_AUTOPLAY_TOOL + "' --data '" + gameDataDirectory()
            + "' --device " + c.device + " --course " + std::to_string(c.course) + " --holes "
            + std::to_string(c.holes) + " --record-script '" + script + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::istringstream keys(readAll(script));
        std::string comment, played;
        std::getline(keys, comment);
        std::getline(keys, played);
        ASSERT_EQ(played.rfind("# frames ", 0), 0u) << played;
        command = std::string("'") + FERNHILL_FRAMES_PROGRAM + "' --data '" + gameDataDirectory() + "' --device "
            + c.device + " --script '" + script + "' --out '" + log + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string frames = readAll(log);
        ASSERT_FALSE(frames.empty());
        size_t last = frames.rfind("frames ");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ("# " + frames.substr(last), played + "\n");
    }
}
#endif
#endif

} // namespace
