/*
 * Turns what a run saw into text entries of a replay report and rebuilds the records from them.
 * The report functions join a record's values with '|' under an entry name, and
 * PlayRecord::fromReport splits each value and fills the fields by position, so both sides must
 * keep the same field order. Save files travel as hex digits, which keeps their bytes clear of the
 * separator.
 */
#include "tools/autoplay/PlayRecord.h"

#include "game/Clubs.h"
#include "game/tests/TestData.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> fields(const std::string& value)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(value);
    while (std::getline(in, field, '|'))
        out.push_back(field);
    // getline gives nothing after a final separator, so the empty last field is added here: "0|"
    // yields "0" and "". Without it an entry with an empty end would fall short of the field count
    // fromReport asks for.
    if (!value.empty() && value.back() == '|')
        out.push_back("");
    return out;
}

std::vector<uint8_t> bytesOf(const std::string& hex)
{
    std::vector<uint8_t> out;
    // Two digits make a byte, and an odd digit at the end is dropped: "1f0" gives the single byte
    // 31.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

// Text that doesn't start with a number reads as 0.
int32_t number(const std::string& s) { return int32_t(std::strtol(s.c_str(), nullptr, 10)); }

} // namespace

void reportHole(GameReplay::Report& out, const HoleRecord& h)
{
    std::ostringstream s;
    // The panel's texts go in unescaped, so they must hold no '|': one would shift the fields
    // after it, the save among them.
    s << h.course << '|' << h.hole << '|' << h.par << '|' << h.counted << '|' << h.penalties << '|' << h.headline
      << '|' << h.holeLine << '|' << h.strokesLine << '|' << h.roundLine << '|' << h.scoreLine << '|' << hexOf(h.save);
    out.add("hole", s.str());
}

void reportTopScores(GameReplay::Report& out, const TopScoresRecord& t)
{
    // The lines come last because their number varies; the reader takes everything from the third
    // field on as lines.
    std::string s = std::to_string(t.course) + '|' + hexOf(t.save);
    for (const std::string& line : t.lines)
        s += '|' + line;
    out.add("top", s);
}

void reportStroke(GameReplay::Report& out, const StrokeRecord& s)
{
    std::ostringstream o;
    o << s.course << '|' << s.hole << '|' << s.number << '|' << s.club << '|' << s.power << '|' << s.aim << '|'
      << s.windSpeed << '|' << s.windDir << '|' << s.predicted << '|' << s.predictedX << '|' << s.predictedZ << '|'
      << s.outcome << '|' << s.x << '|' << s.z;
    out.add("stroke", o.str());
}

// Places must match to the last fixed-point unit, with no tolerance. A stroke predicted "endless"
// and seen as "flying" doesn't count as predicted, since the words differ.
bool StrokeRecord::asPredicted() const
{
    if (predicted != outcome)
        return false;
    // After a penalty the ball is back where it was played from.
    return outcome == "water" || outcome == "out" || (x == predictedX && z == predictedZ);
}

std::string StrokeRecord::text() const
{
    char line[200];
    // The hole is shown from 1, and the shift turns the meter's value into 1/200 steps: 6553600 >>
    // 15 is 200. Text beyond 199 characters is cut off.
    std::snprintf(line, sizeof line, "c%d h%d s%d %s power %d aim %d wind %d/%d predicted %s %.1f,%.1f game %s %.1f,%.1f",
        course, hole + 1, number, clubs::label(club)->skipKeyPrefix()->chars(), power >> 15, aim, windSpeed, windDir,
        predicted.c_str(), predictedX / 32768.0, predictedZ / 32768.0, outcome.c_str(), x / 32768.0, z / 32768.0);
    return line;
}

// Holes, top scores and strokes are appended in report order, while for single values the last
// entry wins. Entries with an unknown name or too few fields are skipped, and exitCode keeps its
// -1 because no entry sets it.
PlayRecord PlayRecord::fromReport(const GameReplay::Report& report)
{
    PlayRecord r;
    for (const auto& [name, value] : report.entries()) {
        std::vector<std::string> f = fields(value);
        if (name == "hole" && f.size() >= 11) {
            HoleRecord h;
            h.course = number(f[0]);
            h.hole = number(f[1]);
            h.par = number(f[2]);
            h.counted = number(f[3]);
            h.penalties = number(f[4]);
            h.headline = f[5];
            h.holeLine = f[6];
            h.strokesLine = f[7];
            h.roundLine = f[8];
            h.scoreLine = f[9];
            h.save = bytesOf(f[10]);
            r.holes.push_back(h);
        } else if (name == "top" && f.size() >= 2) {
            TopScoresRecord t;
            t.course = number(f[0]);
            t.save = bytesOf(f[1]);
            t.lines.assign(f.begin() + 2, f.end());
            r.topScores.push_back(t);
        } else if (name == "stroke" && f.size() >= 14) {
            StrokeRecord s;
            s.course = number(f[0]);
            s.hole = number(f[1]);
            s.number = number(f[2]);
            s.club = number(f[3]);
            s.power = number(f[4]);
            s.aim = number(f[5]);
            s.windSpeed = number(f[6]);
            s.windDir = number(f[7]);
            s.predicted = f[8];
            s.predictedX = number(f[9]);
            s.predictedZ = number(f[10]);
            s.outcome = f[11];
            s.x = number(f[12]);
            s.z = number(f[13]);
            r.strokes.push_back(s);
        } else if (name == "next" && f.size() >= 2) {
            r.nextCourse = number(f[0]);
            r.nextHole = number(f[1]);
        } else if (name == "finished") {
            r.finished = value == "1";
        } else if (name == "failure") {
            r.failure = value;
        } else if (name == "frames") {
            // Parsed as 64 bits, since number() would cut the counters to 32.
            r.frames = std::strtoull(value.c_str(), nullptr, 10);
        } else if (name == "virtualMs") {
            r.virtualMs = std::strtoull(value.c_str(), nullptr, 10);
        } else if (name == "planningMs") {
            r.planningMs = std::strtoull(value.c_str(), nullptr, 10);
        } else if (name == "frameHash") {
            r.frameHash = std::strtoull(value.c_str(), nullptr, 16);
        } else if (name == "input") {
            // Taken whole from the value, not from the split fields, so a '|' in the script
            // survives.
            r.input = value;
        }
    }
    return r;
}

int32_t savedWord(const std::vector<uint8_t>& save, int32_t offset)
{
    // Both bytes must lie inside: in a save of 4 bytes offset 2 is the last that reads. A word is
    // 0 to 65535, so -1 can't be mistaken for one.
    if (offset < 0 || size_t(offset) + 1 >= save.size())
        return -1;
    return save[size_t(offset)] | (save[size_t(offset) + 1] << 8);
}
