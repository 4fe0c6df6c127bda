#pragma once

#include "game/Golf.h"
#include "game/tests/TestData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace device {
struct HeadlessOptions;
}

// Runs the real program (the shell with its Golf object, on the headless
// device in virtual time) in a forked child, on an input script in the host
// program's format. Probes read the running game whenever every program
// thread is stopped (the headless scheduler's probe) and report named values
// back to the test. A player may also post input from a probe (the device's
// postKey, postChar, postPen), so a test can play the game by what it sees.
class GameReplay {
public:
    // Values a probe reports, in order; a later value of a name wins.
    class Report {
    public:
        void add(const std::string& name, const std::string& value);
        void add(const std::string& name, int64_t value) { add(name, std::to_string(value)); }
        // The last value of the name, "" when none.
        std::string operator[](const std::string& name) const;
        bool has(const std::string& name) const;
        const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

    private:
        std::vector<std::pair<std::string, std::string>> m_entries;
    };
    using Probe = std::function<void(Golf& game, Report& out)>;
    // Called at every stop with the virtual time; returns the next time it
    // wants a call (UINT64_MAX: only the next stop).
    using Player = std::function<uint64_t(Golf& game, uint64_t now, Report& out)>;

    struct Result {
        int exitCode = -1; // the program's exit code; -1 when it did not end normally
        int signal = 0; // the signal that ended it, 0 when it ended normally
        Report report;
    };

    GameReplay(std::string profile, std::string programDir);

    // Adds lines of input script.
    void script(const std::string& text);
    // Runs the probe at the first stop at or after ms (once the game exists).
    void probe(uint64_t ms, Probe probe);
    void player(Player player);
    // Ends the program with SIGALRM when it runs longer than this in real
    // time (0: no limit), so that a program stuck in a loop that never
    // hands over to the device's clock fails instead of hanging the test.
    void realTimeLimit(unsigned seconds) { m_realTimeLimit = seconds; }
    // The device's sound: a wave-out device whose sound the run records in
    // OUT/sound.wav (the default), one whose sound is not kept, or none.
    enum class Sound { Recorded, NotRecorded, NoDevice };
    void sound(Sound sound) { m_sound = sound; }
    // The host's options: where shots go, a log and a sound recording.
    Result run(const std::string& outputDirectory);
    // From a probe or a player: writes the device's screen as it is now to
    // NAME.png in the output directory; false when it could not.
    static bool shot(const std::string& name);
    // Runs the real program in this process on the headless device as
    // `profile` from programDir, and ends the process with the program's
    // exit code; returns false at once when there is no such profile. Shots
    // go to options.outputDirectory.
    static bool runHere(const std::string& profile, const std::string& programDir, device::HeadlessOptions options,
        bool soundDevice = true);

private:
    std::string m_profile;
    std::string m_programDir;
    std::string m_script;
    std::multimap<uint64_t, Probe> m_probes;
    Player m_player;
    unsigned m_realTimeLimit = 0;
    Sound m_sound = Sound::Recorded;
};
