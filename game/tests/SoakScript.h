#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Random play for the headless host, from a seed: an input script of keys of
// every kind, characters, pen taps, drags and releases, activation changes,
// resizes and long idle gaps, and the save file the program directory starts
// with. The same seed gives the same plan on every machine (the generator is
// its own, not the standard library's distributions).
//
// The keys are biased towards what takes play deeper (select, the digits of
// the aiming screen and the map, the menu letters), and away from Exit, so
// that runs spend their time in rounds rather than on the title screen.
// Strokes (select, then select again with the meter well filled) carry the
// ball on to the green and the hole; saved rounds are often on their last
// hole, so that a resumed round can reach the top scores.
namespace soak {

// A small, fast generator with a 64-bit state (splitmix64).
class Random {
public:
    explicit Random(uint64_t seed)
        : m_state(seed)
    {
    }
    uint64_t next();
    // A number in [low, high].
    int64_t between(int64_t low, int64_t high);
    // True with the given chance in percent.
    bool percent(int chance) { return between(0, 99) < chance; }
    // An index into weights, chosen with the chance of its weight.
    size_t pick(const std::vector<int>& weights);

private:
    uint64_t m_state;
};

// One line of script: the time in virtual milliseconds and the command with
// its arguments, as the host's script format has them ("key enter").
struct Line {
    uint64_t ms;
    std::string command;
};

struct Plan {
    uint64_t seed = 0;
    std::string profile; // a device profile of the host
    int screenWidth = 0; // the profile's screen, for pen positions
    int screenHeight = 0;
    // The save file before the first start; absent for a fresh install.
    bool hasSave = false;
    std::vector<uint8_t> save;
    std::string saveKind; // "none", "round", "damaged", "odd size"
    std::vector<Line> lines; // in time order
    uint64_t endMs = 0; // the last line's time
};

// The plan of a seed. Seed n plays on the host's device profile n mod
// their number (in the order --list-devices shows them), so consecutive
// seeds cover every device.
Plan makePlan(uint64_t seed);

// The script text of the lines after fromMs (all of them when 0), their
// times moved by shift milliseconds (which may be negative).
std::string scriptText(const std::vector<Line>& lines, uint64_t fromMs = 0, int64_t shift = 0);

} // namespace soak
