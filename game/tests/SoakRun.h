#pragma once

#include "game/Golf.h"
#include "game/tests/SoakScript.h"

#include <cstdint>
#include <map>
#include <string>

// One run of random play: the real program (replay harness, headless device)
// in a program directory of its own that starts with the plan's save file,
// fed the plan's script. When the player chooses Exit before the script's
// end, the program is started again on the same directory with the rest of
// the script, as a player would start it again.
//
// Every start must end by its window closing or by Exit: no crash, no
// sanitizer report, no hang (in virtual time: the host stops a program that
// does not end after its window closed; in real time: a limit per start),
// with the game in a state of its state table, no temporary save file left
// and a save file that is either as the start found it or 40 bytes whose
// round and settings words are in range and whose reserved bytes are kept.
namespace soak {

struct Options {
    unsigned realTimeLimitSeconds = 300; // per start of the program
    int maxStarts = 100;
    // When set, the plan is written there for a replay with the host
    // program: the save file before, each start's script and the commands
    // (replay.sh); hostProgram names the host program in them.
    std::string keepDirectory;
    std::string hostProgram = "fernhill";
};

struct Outcome {
    uint64_t seed = 0;
    std::string profile;
    std::string saveKind;
    bool passed = true;
    std::string failure; // the first fault seen, with the start it was in
    uint64_t virtualMs = 0; // play time over every start
    int starts = 0;
    std::map<std::string, uint64_t> screenMs; // time on each screen
    int32_t finalState = -1;
    std::string finalScreen;
    int saveSize = -1; // the save file's bytes at the end; -1: none
};

Outcome run(const Plan& plan, const Options& options = {});

// What the game shows, by its state and the sprites on it: "title", "main
// menu", "course menu", "help", "about", "aiming", "club menu", "map", "free
// look", "swing meter", "swing", "putt", "flight", "flight map", "water",
// "hole result", "hole set-up", "new view", or "state N" outside the table.
std::string screenOf(Golf& game);
// The states of the game's state table (0 to 14 but 3 and 7).
bool isTableState(int32_t state);
// The command that replays a seed with the soak program.
std::string replayCommand(uint64_t seed);

} // namespace soak
