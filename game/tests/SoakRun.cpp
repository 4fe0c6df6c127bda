/*
 * Plays a plan's script in the real program, start after start, and gathers times, the end state
 * and the first fault in one Outcome. run holds the loop: it cuts the script for each start and
 * moves it in time, which needs the end time that runStart reads from the log. During a start a
 * watcher samples the game and reports changes of screen and state; afterwards tally turns that
 * report into times, and the exit, the state and the save file are checked. The program directory
 * lasts over all starts of a run, so each one finds the save file the last one left.
 */
#include "game/tests/SoakRun.h"

#include "course/HoleTable.h"
#include "game/Pictures.h"
#include "game/SaveBlock.h"
#include "game/tests/GameReplay.h"
#include "game/tests/TestData.h"
#include "sprites/Vmenu.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace soak {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// The probe samples the screen this often (virtual milliseconds).
constexpr uint64_t kSampleMs = 50;
// A start after Exit gets the rest of the script from this time on, as the
// title has gone by then.
constexpr uint64_t kRestartInputMs = 2000;

// The course menu is told by elimination: a Vmenu that is none of the four menus the game keeps in
// these members. Another menu added to the game would be named a course menu until it is excluded
// here too.
bool isCourseMenu(Golf& g, Vsprite* s)
{
    return dynamic_cast<Vmenu*>(s) && s != g.m_mainMenu.get() && s != g.m_playKeys.get() && s != g.m_mapKeys.get()
        && s != g.m_clubMenu.get();
}

std::string titleScreen(Golf& g)
{
    // The title shows the about panel below "Loading...".
    if (g.m_loadingText && g.m_loadingText->hasParent())
        return "title";
    // Children are searched before the about panel and the main menu are asked, so help or a
    // course menu wins when one of those is attached as well.
    for (Vsprite* s = g.m_firstChild.get(); s; s = s->m_next.get()) {
        if (s->m_pictureIndex == pictures::kClose)
            return "help";
        if (isCourseMenu(g, s))
            return "course menu";
    }
    if (g.m_aboutPanel && g.m_aboutPanel->hasParent())
        return "about";
    if (g.m_mainMenu && g.m_mainMenu->hasParent())
        return "main menu";
    return "title";
}

// The end of a start as the host's log has it: exit code and virtual time.
bool readLog(const std::string& path, int& exitCode, uint64_t& ms)
{
    // A missing log needs no case of its own: the first read fails and the result is false.
    std::ifstream in(path);
    std::string word;
    bool haveExit = false, haveTime = false;
    // Goes word by word and passes over whatever else the log holds. A value that isn't a number
    // puts the stream in its failed state, which also ends the loop.
    while (in >> word) {
        if (word == "exit")
            haveExit = bool(in >> exitCode);
        else if (word == "time")
            haveTime = bool(in >> ms);
    }
    return haveExit && haveTime;
}

// Why the bytes a start left in the save file are wrong, "" when they are
// right: as before (nothing was saved), or a whole block of the game's.
std::string saveFault(const std::string& dir, const Bytes& before, bool existedBefore)
{
    std::string path = dir + "/" + saveblock::kFileName;
    std::error_code e;
    // symlink_status looks at the name itself, so even a link that leads nowhere counts as a file
    // left behind.
    if (fs::exists(fs::symlink_status(path + ".new", e)))
        return "a temporary save file was left behind";
    fs::file_status status = fs::symlink_status(path, e);
    if (!fs::exists(status))
        return existedBefore ? "the save file is gone" : "";
    if (!fs::is_regular_file(status))
        return "the save file is not a file";
    std::string text = readAll(path);
    Bytes after(text.begin(), text.end());
    // Must come before the size and range checks: a plan may begin with a damaged or odd-sized
    // save, and leaving that untouched is right.
    if (existedBefore && after == before)
        return "";
    // The reads below index without a check and rely on this size.
    if (after.size() != size_t(saveblock::kSize))
        return "the save file holds " + std::to_string(after.size()) + " bytes";
    auto word = [&](int offset) { return after[size_t(offset)] | (after[size_t(offset) + 1] << 8); };
    if (word(saveblock::kHolesPlayed) >= kHolesPerCourse || word(saveblock::kCourse) >= kCourseCount)
        return "the saved round is outside the tables: " + hexOf(after);
    if (word(saveblock::kSettings) > (saveblock::kSoundOffBit | saveblock::kFemaleBit))
        return "the saved settings word has other bits: " + hexOf(after);
    // Bytes the earlier file was too short to hold count as zero. After an 8-byte file, bytes 6
    // and 7 must be kept and 8 and 9 must be 0.
    for (size_t i = 6; i < 10; ++i)
        if (after[i] != (i < before.size() ? before[i] : 0))
            return "the reserved bytes changed: " + hexOf(after);
    return "";
}

// The shell commands that replay the plan with the host program.
void keepPlan(const Plan& plan, const Options& options, const std::vector<std::string>& scripts)
{
    const std::string& dir = options.keepDirectory;
    fs::create_directories(dir);
    std::ofstream sh(dir + "/replay.sh");
    // The replay script builds a fresh program directory beside itself and links the game's data
    // into it, leaving out names that begin with fernhill.
    sh << "#!/bin/sh\n# Seed " << plan.seed << " on " << plan.profile << ", save file: " << plan.saveKind
       << "\nset -e\ncd \"$(dirname \"$0\")\"\nrm -rf program && mkdir program\n"
       << "for f in \"$FERNHILL_GAME_DATA\"/*; do case \"$(basename \"$f\")\" in fernhill*) ;; "
       << "*) ln -s \"$f\" program/ ;; esac; done\n";
    if (plan.hasSave) {
        std::ofstream(dir + "/save-before", std::ios::binary)
            .write(reinterpret_cast<const char*>(plan.save.data()), std::streamsize(plan.save.size()));
        sh << "cp save-before program/" << saveblock::kFileName << "\n";
    }
    // Names count from 1 to match outcome.starts, from which runStart names the soak-start logs
    // compared here.
    for (size_t i = 0; i < scripts.size(); ++i) {
        std::string start = "start-" + std::to_string(i + 1);
        std::ofstream(dir + "/" + start + ".txt") << scripts[i];
        // Under set -e a failing start would end the script, hence "|| true"; the cmp after it
        // still stops at the first log that differs. All starts share one program directory, so
        // the save carries over.
        sh << "'" << options.hostProgram << "' --headless --device " << plan.profile
           << " --program-dir program --script " << start << ".txt --log " << start << ".log || true\n"
           << "cmp " << start << ".log soak-" << start << ".log\n";
    }
    sh << "if [ -f soak-save-after ]; then cmp program/" << saveblock::kFileName << " soak-save-after; fi\n"
       << "echo \"the host program played as the soak did\"\n";
    fs::permissions(dir + "/replay.sh", fs::perms::owner_exec, fs::perm_options::add);
}

void fail(Outcome& outcome, const std::string& why)
{
    // Later faults are dropped, as they often follow from the first. Clearing passed also ends the
    // loop in run.
    if (outcome.passed)
        outcome.failure = "start " + std::to_string(outcome.starts) + ": " + why;
    outcome.passed = false;
}

// Reports each change of the screen and of the state, with its time.
GameReplay::Player screenWatcher()
{
    // The captured values live on between calls, hence mutable. Their first values, an empty name
    // and -1, match no real screen or state, so the first sample reports both.
    return [last = std::string(), lastState = int32_t(-1)](
               Golf& g, uint64_t now, GameReplay::Report& out) mutable -> uint64_t {
        std::string screen = screenOf(g);
        if (screen != last) {
            out.add("screen", std::to_string(now) + " " + screen);
            last = screen;
        }
        if (g.m_state != lastState) {
            out.add("state", g.m_state);
            lastState = g.m_state;
        }
        // The return value is the time of the next sample; a screen that comes and goes between
        // two samples isn't seen.
        return now + kSampleMs;
    };
}

// Time on each screen, from one change to the next and the last one until
// the end; the state and screen at the end.
void tally(const GameReplay::Report& report, uint64_t endMs, Outcome& outcome)
{
    // Relies on the entries being in time order. With "0 title", "1500 main menu" and an end at
    // 4000, the title gets 1500 ms and the main menu 2500.
    uint64_t previousMs = 0;
    std::string previous;
    for (const auto& [name, value] : report.entries()) {
        if (name == "state") {
            outcome.finalState = std::stoi(value);
        } else if (name == "screen") {
            // Only the first space divides time from name, since names such as "main menu" hold
            // spaces themselves.
            size_t space = value.find(' ');
            uint64_t at = std::stoull(value.substr(0, space));
            if (!previous.empty())
                outcome.screenMs[previous] += at - previousMs;
            previous = value.substr(space + 1);
            previousMs = at;
        }
    }
    // Without a readable log endMs can be 0, and the unsigned difference would wrap to a huge
    // time.
    if (!previous.empty() && endMs > previousMs)
        outcome.screenMs[previous] += endMs - previousMs;
    outcome.finalScreen = previous;
}

// Why a start did not end as it should, "" when it did.
std::string endFault(const GameReplay::Result& result, bool logged, int exitCode, unsigned limitSeconds)
{
    // The real-time limit shows up as SIGALRM, so it is told apart before the general signal case;
    // exit code 4 likewise comes before the other codes.
    if (result.signal == SIGALRM)
        return "no end within " + std::to_string(limitSeconds) + " s of real time (a hang)";
    if (result.signal != 0)
        return "ended by signal " + std::to_string(result.signal) + " (" + strsignal(result.signal) + ")";
    if (result.exitCode == 4)
        return "the program did not end after its window closed";
    if (result.exitCode != 0 || !logged || exitCode != 0)
        return "exit code " + std::to_string(result.exitCode) + " (a sanitizer report, or an error)";
    return "";
}

// One start of the program on the script; false when it did not end (its
// end time then unknown). Faults go into the outcome.
bool runStart(const Plan& plan, const Options& options, const ProgramDirectory& dir, const std::string& script,
    Outcome& outcome, uint64_t& endMs)
{
    // Both are taken before the run, because the game may replace the file during it.
    bool existed = fs::exists(dir.path() + "/" + saveblock::kFileName);
    Bytes before = dir.file(saveblock::kFileName);
    GameReplay replay(plan.profile, dir.path());
    replay.realTimeLimit(options.realTimeLimitSeconds);
    replay.script(script);
    replay.player(screenWatcher());
    std::string out = dir.path() + "/out";
    std::error_code e;
    // Clears the last start's output, so that its log can't be taken for this one's if the program
    // dies before writing any.
    fs::remove_all(out, e);
    GameReplay::Result result = replay.run(out);

    int exitCode = -1;
    bool logged = readLog(out + "/log.txt", exitCode, endMs);
    std::string fault = endFault(result, logged, exitCode, options.realTimeLimitSeconds);
    if (!fault.empty())
        fail(outcome, fault);
    tally(result.report, endMs, outcome);
    // finalState begins at -1, so a first start that never reported a state fails here too.
    if (!isTableState(outcome.finalState))
        fail(outcome, "the game ended in state " + std::to_string(outcome.finalState) + ", outside its table");
    fault = saveFault(dir.path(), before, existed);
    if (!fault.empty())
        fail(outcome, fault);
    outcome.virtualMs += endMs;
    if (!options.keepDirectory.empty()) {
        fs::create_directories(options.keepDirectory);
        // The error_code form keeps a missing log, as after a crash, from throwing.
        fs::copy_file(out + "/log.txt",
            options.keepDirectory + "/soak-start-" + std::to_string(outcome.starts) + ".log",
            fs::copy_options::overwrite_existing, e);
    }
    // Tells whether the end time is known, not whether the start passed; faults travel in the
    // outcome.
    return logged;
}

} // namespace

bool isTableState(int32_t state) { return state >= 0 && state <= 14 && state != 3 && state != 7; }

// Most states stand for one screen. Aiming, the title and the hole result each cover several,
// which the attached sprites tell apart.
std::string screenOf(Golf& g)
{
    switch (g.m_state) {
    case Golf::kStateFlight:
        return "flight";
    case Golf::kStateNewView:
        return "new view";
    case Golf::kStateStartHole:
        return "hole set-up";
    case Golf::kStateMap:
        return "map";
    case Golf::kStateWater:
        return "water";
    case Golf::kStateAiming:
        return g.m_clubMenu && g.m_clubMenu->hasParent() ? "club menu" : "aiming";
    case Golf::kStateFlightMap:
        return "flight map";
    case Golf::kStateTitle:
        return titleScreen(g);
    case Golf::kStateHoleResult:
        // The top scores follow a round's last result in the same state.
        for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
            if (c->m_firstChild && shownText(c->m_firstChild.get()) == "Top Scores")
                return "top scores";
        return "hole result";
    case Golf::kStateSwingMeter:
        return "swing meter";
    case Golf::kStateSwing:
        return "swing";
    case Golf::kStatePutt:
        return "putt";
    case Golf::kStateFreeLook:
        return "free look";
    default:
        return "state " + std::to_string(g.m_state);
    }
}

std::string replayCommand(uint64_t seed)
{
    // Without the variable the bare program name is given, to be found on the search path.
    const char* build = std::getenv("FERNHILL_BUILD_DIR");
    std::string program = build ? std::string(build) + "/game/game_soak" : "game_soak";
    return program + " --seed " + std::to_string(seed);
}

Outcome run(const Plan& plan, const Options& options)
{
    Outcome outcome;
    outcome.seed = plan.seed;
    outcome.profile = plan.profile;
    outcome.saveKind = plan.saveKind;
    ProgramDirectory dir;
    // No start has been counted yet, so this failure reads "start 0: ...".
    if (!dir.ready()) {
        fail(outcome, "the game's data files are not built");
        return outcome;
    }
    if (plan.hasSave)
        dir.write(saveblock::kFileName, plan.save);

    std::vector<std::string> scripts;
    uint64_t playedTo = 0; // plan time the starts so far got through
    int64_t shift = 0; // a start's time less the plan's
    while (outcome.passed && outcome.starts < options.maxStarts) {
        // Counted before the run, so that fault texts and log names carry this start's number.
        ++outcome.starts;
        scripts.push_back(scriptText(plan.lines, playedTo, shift));
        uint64_t endMs = 0;
        bool ended = runStart(plan, options, dir, scripts.back(), outcome, endMs);
        // The player chose Exit: start again with the rest of the script.
        uint64_t planMs = uint64_t(int64_t(endMs) - shift);
        // The script's last line stands at plan.endMs, so a start that reached it has played
        // everything. Without an end time there is no telling where the script should go on.
        if (!ended || planMs >= plan.endMs)
            break;
        playedTo = planMs;
        // Puts the moment of Exit at 2000 ms of the next start. After an exit at 50000 the shift
        // is -48000, so a line planned for 51000 comes at 3000; if that start ends at 12000, the
        // plan has got to 60000.
        shift = int64_t(kRestartInputMs) - int64_t(planMs);
    }
    std::string save = dir.path() + "/" + saveblock::kFileName;
    outcome.saveSize = fs::is_regular_file(save) ? int(fs::file_size(save)) : -1;
    // Also reached after a failed start, so a failing plan can be replayed.
    if (!options.keepDirectory.empty()) {
        keepPlan(plan, options, scripts);
        std::error_code e;
        if (outcome.saveSize >= 0)
            fs::copy_file(save, options.keepDirectory + "/soak-save-after", fs::copy_options::overwrite_existing, e);
    }
    return outcome;
}

} // namespace soak
