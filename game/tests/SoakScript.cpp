#include "game/tests/SoakScript.h"

#include "course/HoleTable.h"
#include "platform/Profiles.h"

#include <algorithm>
#include <cstdio>

namespace soak {
namespace {

struct Weighted {
    const char* what;
    int weight;
};

// Keys by name. "letter", "f-key" and "code" stand for a random one of
// their kind. Select and the digits of the aiming screen and the map come
// often; the back keys, which lead to Exit, seldom.
const Weighted kKeys[] = {
    { "enter", 14 },
    { "5", 5 },
    { "space", 2 },
    { "f1", 1 },
    { "up", 5 },
    { "down", 6 },
    { "left", 6 },
    { "right", 6 },
    { "1", 4 },
    { "2", 3 },
    { "3", 4 },
    { "4", 3 },
    { "6", 3 },
    { "7", 4 },
    { "8", 3 },
    { "0", 3 },
    { "back", 3 },
    { "escape", 1 },
    { "f2", 2 },
    { "f8", 1 },
    { "f9", 1 },
    { "f23", 1 },
    { "tab", 1 },
    { "shift", 1 },
    { "ctrl", 1 },
    { "slash", 1 },
    { "letter", 3 },
    { "f-key", 1 },
    { "code", 1 },
};

// Characters: the menu letters (New game, Resume, Sound, Help, About, the
// golfer, Back; Exit seldom), the keypad's "9", "*" and "#", any digit or
// any code.
const Weighted kChars[] = {
    { "N", 4 },
    { "R", 2 },
    { "S", 2 },
    { "H", 1 },
    { "A", 1 },
    { "P", 2 },
    { "B", 1 },
    { "E", 1 },
    { "9", 3 },
    { "*", 2 },
    { "#", 2 },
    { "digit", 2 },
    { "code", 1 },
};

enum Gesture { KeyPress, Character, Hold, Tap, Drag, LonePen, Text, Activation, Resize, Idle, Burst, Stroke };
const std::vector<int> kGestureWeights = { 55, 12, 5, 10, 6, 1, 1, 2, 2, 3, 2, 20 }; // in Gesture order

// The swing meter fills in about 2.1 s with a club and 3.2 s with the
// putter; a press after it is full pulls the shot. Strokes stop it well
// into a club's meter (a full shot), or anywhere (part shots and putts),
// then leave the ball time to fly before other input comes.
constexpr int64_t kFullSwingFirstMs = 1300;
constexpr int64_t kFullSwingLastMs = 2100;
constexpr int64_t kPartSwingFirstMs = 150;
constexpr int64_t kPartSwingLastMs = 3100;
constexpr int64_t kLongestFlightWaitMs = 7000;

template<size_t N> std::vector<int> weightsOf(const Weighted (&table)[N])
{
    std::vector<int> w;
    for (const Weighted& e : table)
        w.push_back(e.weight);
    return w;
}

std::string hexCode(int code)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02x", code);
    return buffer;
}

class Writer {
public:
    Writer(Random& random, Plan& plan)
        : m_random(random)
        , m_plan(plan)
    {
    }

    void at(uint64_t ms, const std::string& command) { m_plan.lines.push_back({ ms, command }); }

    std::string keyName()
    {
        static const std::vector<int> weights = weightsOf(kKeys);
        std::string k = kKeys[m_random.pick(weights)].what;
        if (k == "letter")
            return std::string(1, char('a' + m_random.between(0, 25)));
        if (k == "f-key")
            return "f" + std::to_string(m_random.between(1, 24));
        if (k == "code")
            return std::to_string(m_random.between(1, 255));
        return k;
    }

    // Characters go as codes: "#" would start a comment, and a lone digit
    // would be read as that digit's character.
    std::string charCode()
    {
        static const std::vector<int> weights = weightsOf(kChars);
        std::string c = kChars[m_random.pick(weights)].what;
        if (c == "digit")
            return hexCode(int('0' + m_random.between(0, 9)));
        if (c == "code")
            return hexCode(int(m_random.between(0, 255)));
        return hexCode(static_cast<unsigned char>(c[0]));
    }

    // A pen position: mostly on the screen, sometimes just off it.
    std::string position()
    {
        int w = m_plan.screenWidth, h = m_plan.screenHeight;
        bool off = m_random.percent(8);
        int64_t x = off ? m_random.between(-20, w + 20) : m_random.between(0, w - 1);
        int64_t y = off ? m_random.between(-20, h + 20) : m_random.between(0, h - 1);
        return std::to_string(x) + " " + std::to_string(y);
    }

    // One gesture starting at t; returns when it ends.
    uint64_t gesture(uint64_t t)
    {
        switch (Gesture(m_random.pick(kGestureWeights))) {
        case KeyPress:
            at(t, "key " + keyName());
            return t;
        case Character:
            at(t, "char " + charCode());
            return t;
        case Hold: {
            std::string k = keyName();
            at(t, "down " + k);
            at(t + uint64_t(m_random.between(100, 3000)), "up " + k); // other input may come meanwhile
            return t;
        }
        case Tap:
            at(t, "tap " + position());
            return t;
        case Drag: {
            int x = int(m_random.between(0, m_plan.screenWidth - 1));
            int y = int(m_random.between(0, m_plan.screenHeight - 1));
            at(t, "pen-down " + std::to_string(x) + " " + std::to_string(y));
            for (int64_t n = m_random.between(1, 12); n > 0; --n) {
                t += uint64_t(m_random.between(10, 80));
                x += int(m_random.between(-30, 30));
                y += int(m_random.between(-30, 30));
                at(t, "pen-move " + std::to_string(x) + " " + std::to_string(y));
            }
            t += uint64_t(m_random.between(10, 400));
            at(t, "pen-up " + std::to_string(x) + " " + std::to_string(y));
            return t;
        }
        case LonePen:
            at(t, (m_random.percent(50) ? "pen-down " : "pen-up ") + position());
            return t;
        case Text: {
            static const char kAlphabet[] = "NRSHAPBnrshapb0123456789* .,:?";
            std::string text;
            for (int64_t n = m_random.between(1, 8); n > 0; --n)
                text += kAlphabet[m_random.between(0, int64_t(sizeof kAlphabet) - 2)];
            if (text.find_first_not_of(' ') == std::string::npos)
                text = "N";
            at(t, "text " + text);
            return t;
        }
        case Activation:
            at(t, "activate 0");
            t += uint64_t(m_random.between(50, 5000));
            at(t, "activate 1");
            return t;
        case Resize:
            at(t, "resize");
            return t;
        case Idle:
            return t + uint64_t(m_random.between(5000, 120000));
        case Burst:
            // Keys and characters faster than the game takes them: more
            // than its queue holds within a few milliseconds.
            for (int64_t n = m_random.between(5, 30); n > 0; --n) {
                at(t, m_random.percent(70) ? "key " + keyName() : "char " + charCode());
                t += uint64_t(m_random.between(0, 2));
            }
            return t;
        case Stroke: {
            at(t, "key enter");
            bool full = m_random.percent(50);
            t += uint64_t(full ? m_random.between(kFullSwingFirstMs, kFullSwingLastMs)
                               : m_random.between(kPartSwingFirstMs, kPartSwingLastMs));
            at(t, "key enter");
            return t + uint64_t(m_random.between(0, kLongestFlightWaitMs));
        }
        }
        return t;
    }

    uint64_t gap()
    {
        int64_t r = m_random.between(0, 99);
        if (r < 65)
            return uint64_t(m_random.between(20, 250));
        if (r < 92)
            return uint64_t(m_random.between(250, 1500));
        return uint64_t(m_random.between(1500, 6000));
    }

private:
    Random& m_random;
    Plan& m_plan;
};

void putWord(std::vector<uint8_t>& b, size_t offset, int64_t value)
{
    b[offset] = uint8_t(value);
    b[offset + 1] = uint8_t(value >> 8);
}

// A save file as a player might have it: a round in progress, settings,
// top scores (best first) and reserved bytes; or one damaged in a random
// way, or cut short or grown.
void makeSave(Random& random, Plan& plan)
{
    int64_t kind = random.between(0, 99);
    plan.hasSave = kind >= 30;
    std::vector<uint8_t> b(40, 0);
    if (kind < 30) {
        plan.saveKind = "none";
    } else if (kind < 70) {
        plan.saveKind = "round";
        // Often on the last hole, so that a resumed round can end in the
        // top scores within a run.
        int64_t hole = random.percent(40) ? kHolesPerCourse - 1 : random.between(0, kHolesPerCourse - 1);
        putWord(b, 0, hole);
        putWord(b, 2, hole * random.between(3, 6));
        putWord(b, 4, random.between(0, 3));
        for (size_t i = 6; i < 10; ++i)
            b[i] = uint8_t(random.between(0, 255));
        putWord(b, 10, random.between(0, 2));
        int64_t total = random.between(60, 80);
        for (int64_t i = 0, entries = random.between(0, 7); i < entries; ++i) {
            putWord(b, size_t(12 + 4 * i), total);
            putWord(b, size_t(14 + 4 * i), random.between(0, 2));
            total += random.between(0, 9);
        }
    } else if (kind < 85) {
        plan.saveKind = "damaged";
        for (uint8_t& byte : b)
            byte = uint8_t(random.between(0, 255));
    } else {
        plan.saveKind = "odd size";
        b.resize(size_t(random.percent(50) ? random.between(0, 39) : random.between(41, 80)));
        for (uint8_t& byte : b)
            byte = uint8_t(random.percent(70) ? 0 : random.between(0, 255));
    }
    if (plan.hasSave)
        plan.save = b;
}

} // namespace

uint64_t Random::next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int64_t Random::between(int64_t low, int64_t high)
{
    if (high <= low)
        return low;
    return low + int64_t(next() % uint64_t(high - low + 1));
}

size_t Random::pick(const std::vector<int>& weights)
{
    int64_t total = 0;
    for (int w : weights)
        total += w;
    int64_t r = between(0, total - 1);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i])
            return i;
        r -= weights[i];
    }
    return weights.size() - 1;
}

Plan makePlan(uint64_t seed)
{
    const std::vector<device::Profile>& profiles = device::profiles();
    const device::Profile& profile = profiles[seed % profiles.size()];
    Plan plan;
    plan.seed = seed;
    plan.profile = profile.name;
    plan.screenWidth = profile.screenWidth;
    plan.screenHeight = profile.screenHeight;
    Random random(seed * 0x2545F4914F6CDD1Dull + 1);
    makeSave(random, plan);

    // Three to twelve minutes of play, input from the end of the title on
    // (some of it while the title still shows).
    uint64_t end = uint64_t(random.between(3 * 60000, 12 * 60000));
    Writer writer(random, plan);
    for (uint64_t t = uint64_t(random.between(1200, 2600)); t < end; t += writer.gap())
        t = writer.gesture(t);
    std::stable_sort(plan.lines.begin(), plan.lines.end(), [](const Line& a, const Line& b) { return a.ms < b.ms; });
    // The play lasts to its end even when an idle gap went past the last
    // input: the host closes the window after the last line.
    plan.endMs = std::max(end, plan.lines.empty() ? end : plan.lines.back().ms);
    writer.at(plan.endMs, "activate 1");
    return plan;
}

std::string scriptText(const std::vector<Line>& lines, uint64_t fromMs, int64_t shift)
{
    std::string text;
    for (const Line& line : lines) {
        if (fromMs != 0 && line.ms <= fromMs)
            continue;
        text += std::to_string(int64_t(line.ms) + shift) + " " + line.command + "\n";
    }
    return text;
}

} // namespace soak
