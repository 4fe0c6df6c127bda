/*
 * Turns a line-based text recipe into samples, and the samples into the bytes of a WAV file.
 * render first parses the whole recipe into a list of voices, a melody line giving one voice per
 * note, and then adds each voice into a shared mix. Length, gain and clamping are applied to the
 * finished mix. Samples stay floating point until wavFile rounds them to 8 or 16 bits.
 */
#include "tools/wavsynth/Synth.h"

#include "hostio/Wav.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace wavsynth {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One tone or noise burst, with times in seconds and frequencies in hertz. A negative freqTo or
// lowpassTo means no glide; a zero decay, vibratoHz or lowpass turns that effect off.
struct Voice {
    std::string wave = "sine";
    double at = 0, dur = 0, freq = 440, freqTo = -1, amp = 0.5;
    double attack = 0.002, decay = 0, release = 0.01;
    double vibratoHz = 0, vibratoCents = 0;
    double lowpass = 0, lowpassTo = -1;
    uint32_t seed = 1;
};

// The level at t seconds into the voice, as the product of attack, decay and release factors.
double envelope(const Voice& v, double t)
{
    double e = 1.0;
    if (v.attack > 0 && t < v.attack)
        e = t / v.attack;
    // Decay is a time constant: that many seconds after the attack the level is down to 1/e, about
    // 0.37.
    if (v.decay > 0)
        e *= std::exp(-std::max(0.0, t - v.attack) / v.decay);
    // The release lies inside dur and does not lengthen the voice. With a release of 0.01, the
    // factor is 0.5 when 0.005 seconds are left.
    double left = v.dur - t;
    if (v.release > 0 && left < v.release)
        e *= std::max(0.0, left / v.release);
    return e;
}

// Adds the voice to what is already in mix, so overlapping voices sum. The mix grows when the
// voice ends beyond it and never shrinks here.
void play(const Voice& v, std::vector<double>& mix)
{
    size_t first = static_cast<size_t>(std::lround(v.at * kRate));
    size_t count = static_cast<size_t>(std::lround(v.dur * kRate));
    if (mix.size() < first + count)
        mix.resize(first + count, 0.0);
    // The xorshift generator below would stay at zero forever from a zero state, so seed 0 gets a
    // fixed start. The multiplier is odd, so a nonzero seed cannot wrap to zero.
    uint32_t noise = v.seed ? v.seed * 2654435761u : 0x12345u;
    double phase = 0, filtered = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate, p = v.dur > 0 ? t / v.dur : 0;
        // The glide covers equal ratios in equal times: from 400 to 100 Hz it passes 200 Hz
        // halfway.
        double f = v.freqTo >= 0 ? v.freq * std::pow(v.freqTo / v.freq, p) : v.freq;
        if (v.vibratoHz > 0)
            f *= std::pow(2.0, v.vibratoCents / 1200 * std::sin(2 * kPi * v.vibratoHz * t));
        // Phase is summed in cycles, not computed from t, so a changing frequency causes no jumps.
        // The wave shapes below rely on it staying within 0 to 1.
        phase += f / kRate;
        phase -= std::floor(phase);
        double s;
        if (v.wave == "square")
            s = phase < 0.5 ? 0.8 : -0.8;
        else if (v.wave == "triangle")
            s = 4 * std::fabs(phase - 0.5) - 1;
        else if (v.wave == "saw")
            s = 2 * phase - 1;
        else if (v.wave == "noise") {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // The upper 24 bits, divided by 2^23, map to -1 up to just under 1.
            s = (noise >> 8) / 8388608.0 - 1.0;
        } else
            s = std::sin(2 * kPi * phase);
        if (v.lowpass > 0) {
            double cut = v.lowpassTo >= 0 ? v.lowpass * std::pow(v.lowpassTo / v.lowpass, p) : v.lowpass;
            // A one-pole low-pass: k is the share of the gap to the input closed per sample. The
            // cutoff is capped at 0.45 of the sample rate.
            double k = 1 - std::exp(-2 * kPi * std::min(cut, kRate * 0.45) / kRate);
            filtered += (s - filtered) * k;
            s = filtered;
        }
        mix[first + i] += s * v.amp * envelope(v, t);
    }
}

// "C5", "F#4", "Bb3" to a frequency; false for an unknown name.
bool noteFrequency(const std::string& name, double& hz)
{
    // Semitones relative to the A of the same octave.
    static const std::map<char, int> steps
        = { { 'C', -9 }, { 'D', -7 }, { 'E', -5 }, { 'F', -4 }, { 'G', -2 }, { 'A', 0 }, { 'B', 2 } };
    if (name.size() < 2 || !steps.count(char(std::toupper(name[0]))))
        return false;
    int semis = steps.at(char(std::toupper(name[0])));
    size_t i = 1;
    if (name[i] == '#')
        semis += 1, ++i;
    else if (name[i] == 'b')
        semis -= 1, ++i;
    // Also refuses a name that ends after its accidental, such as "C#".
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return false;
    int octave = std::stoi(name.substr(i));
    // C5 is -9 + 12 = 3 semitones above A4, about 523.25 Hz.
    hz = 440.0 * std::pow(2.0, (semis + (octave - 4) * 12) / 12.0);
    return true;
}

bool number(std::istringstream& in, double& v) { return static_cast<bool>(in >> v); }

// Reads keys in any order until the line ends; a repeated key overrides the earlier value. The
// error text has no line number, which render adds.
bool parseVoice(std::istringstream& in, Voice& v, std::string& error)
{
    std::string key;
    while (in >> key) {
        bool ok = true;
        if (key == "at")
            ok = number(in, v.at);
        else if (key == "dur")
            ok = number(in, v.dur);
        else if (key == "freq")
            ok = number(in, v.freq);
        else if (key == "to")
            ok = number(in, v.freqTo);
        else if (key == "amp")
            ok = number(in, v.amp);
        else if (key == "attack")
            ok = number(in, v.attack);
        else if (key == "decay")
            ok = number(in, v.decay);
        else if (key == "release")
            ok = number(in, v.release);
        else if (key == "vibrato")
            ok = number(in, v.vibratoHz) && number(in, v.vibratoCents);
        else if (key == "lowpass") {
            ok = number(in, v.lowpass);
            // The word after the cutoff may be "to" or the next key. In "lowpass 800 amp 0.3" the
            // stream steps back so that the loop reads "amp" again. A failed stream ignores a
            // seek, hence the clear first.
            std::streampos mark = in.tellg();
            std::string next;
            if (in >> next && next == "to")
                ok = ok && number(in, v.lowpassTo);
            else
                in.clear(), in.seekg(mark);
        } else if (key == "seed") {
            double s = 0;
            ok = number(in, s);
            v.seed = static_cast<uint32_t>(s);
        } else {
            error = "unknown word '" + key + "'";
            return false;
        }
        if (!ok) {
            error = "'" + key + "' needs a number";
            return false;
        }
    }
    // Checked after all keys are read. The default dur is 0, so a voice that never sets it is
    // refused here.
    if (v.dur <= 0 || v.dur > 30 || v.at < 0 || v.freq <= 0) {
        error = "a voice needs 0 < dur <= 30, at >= 0 and freq > 0";
        return false;
    }
    return true;
}

// A comment starts with '#' at the start of a word, so sharp notes such as
// F#4 stay intact.
std::string stripComment(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

bool isWave(const std::string& w)
{
    return w == "sine" || w == "square" || w == "triangle" || w == "saw" || w == "noise";
}

} // namespace

// Nothing is mixed until every line has parsed, so a failed call leaves no samples in out.
bool render(const std::string& recipe, Sound& out, std::string& error)
{
    out = Sound {};
    std::vector<Voice> voices;
    double gain = 1.0, length = -1;
    std::istringstream lines(recipe);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in an error matches the recipe text.
        ++lineNumber;
        line = stripComment(line);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        if (word == "bits") {
            if (!(in >> out.bits) || (out.bits != 8 && out.bits != 16))
                return fail("bits must be 8 or 16");
        } else if (word == "gain") {
            if (!number(in, gain))
                return fail("gain needs a number");
        } else if (word == "length") {
            if (!number(in, length) || length <= 0 || length > 30)
                return fail("length must be 0..30 seconds");
        } else if (isWave(word)) {
            Voice v;
            v.wave = word;
            std::string why;
            if (!parseVoice(in, v, why))
                return fail(why);
            voices.push_back(v);
        } else if (word == "melody") {
            Voice base;
            if (!(in >> base.wave) || !isWave(base.wave))
                return fail("melody needs a wave");
            double tempo = 120;
            std::string key;
            // A melody's own default release, set before the keys are read so that "release" can
            // override it.
            base.release = 0.03;
            while (in >> key && key != "notes") {
                bool ok = true;
                if (key == "at")
                    ok = number(in, base.at);
                else if (key == "tempo")
                    ok = number(in, tempo) && tempo > 0;
                else if (key == "amp")
                    ok = number(in, base.amp);
                else if (key == "decay")
                    ok = number(in, base.decay);
                else if (key == "release")
                    ok = number(in, base.release);
                else if (key == "lowpass")
                    ok = number(in, base.lowpass);
                else
                    return fail("unknown word '" + key + "'");
                if (!ok)
                    return fail("'" + key + "' needs a number");
            }
            // At tempo 120 a beat is 0.5 seconds, so "C5:1.5" lasts 0.75.
            double t = base.at, beat = 60.0 / tempo;
            std::string note;
            while (in >> note) {
                size_t colon = note.find(':');
                if (colon == std::string::npos)
                    return fail("a note is NAME:BEATS");
                // atof gives 0 for text that is not a number, which the range check then refuses.
                double beats = std::atof(note.substr(colon + 1).c_str());
                if (beats <= 0 || beats > 64)
                    return fail("bad length in '" + note + "'");
                std::string name = note.substr(0, colon);
                // "R" is a rest: it adds no voice, but the time below still moves on.
                if (name != "R") {
                    Voice v = base;
                    if (!noteFrequency(name, v.freq))
                        return fail("unknown note '" + name + "'");
                    v.at = t;
                    v.dur = beats * beat;
                    voices.push_back(v);
                }
                t += beats * beat;
            }
        } else {
            return fail("unknown instruction '" + word + "'");
        }
    }
    if (voices.empty()) {
        error = "the recipe has no voice";
        return false;
    }
    for (const Voice& v : voices)
        play(v, out.samples);
    // Cuts the mix or pads it with silence. Without a length line the sound ends with its last
    // voice.
    if (length > 0)
        out.samples.resize(static_cast<size_t>(std::lround(length * kRate)), 0.0);
    // Summed voices can exceed full scale, so the clamp comes after the gain.
    for (double& s : out.samples)
        s = std::clamp(s * gain, -1.0, 1.0);
    return true;
}

std::vector<uint8_t> wavFile(const Sound& sound)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(sound.samples.size() * size_t(sound.bits / 8));
    for (double s : sound.samples) {
        if (sound.bits == 8) {
            // 8-bit WAV samples are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes
            // 255.
            bytes.push_back(uint8_t(std::clamp<long>(std::lround(128 + s * 127), 0, 255)));
        } else {
            // The mask keeps the two's complement low 16 bits: -1.0 becomes -32767, or 0x8001,
            // stored low byte first as 01 80.
            uint32_t v = uint32_t(std::clamp<long>(std::lround(s * 32767), -32768, 32767)) & 0xFFFF;
            bytes.push_back(uint8_t(v & 255));
            bytes.push_back(uint8_t(v >> 8));
        }
    }
    return hostio::wavFile(kRate, sound.bits, bytes);
}

} // namespace wavsynth
