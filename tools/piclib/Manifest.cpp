/*
 * Turns the text of a picture list into entries sorted by picture number, stopping at the first
 * fault with a single message. Loading a file only fetches its text; the parser does the rest. It
 * checks each line field by field and stores it in a map keyed by number, so lines may come in any
 * order. Once the text is used up, a walk over the sorted map proves that the numbers have no gap.
 */
#include "tools/piclib/Manifest.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace piclib {

namespace {

bool parseInt(const std::string& word, int& value)
{
    // Nine characters at most keep std::stoi inside a 32-bit int (999999999 is the largest), so it
    // cannot throw for range.
    if (word.empty() || word.size() > 9)
        return false;
    size_t start = word[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits and would make std::stoi throw.
    if (start == word.size())
        return false;
    for (size_t i = start; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9')
            return false;
    value = std::stoi(word);
    return true;
}

bool parseHotSpot(const std::string& word, HotSpot& spot)
{
    if (word == "mid") {
        spot.kind = HotSpot::Middle;
        return true;
    }
    if (word == "max") {
        spot.kind = HotSpot::Last;
        return true;
    }
    // A number such as -1 parses, but the range test refuses it.
    spot.kind = HotSpot::Pixels;
    return parseInt(word, spot.pixels) && spot.pixels >= 0;
}

} // namespace

bool parseManifest(
    const std::string& text, const std::string& fileName, std::vector<ManifestEntry>& entries, std::string& error)
{
    std::map<int, ManifestEntry> byNumber;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // The cut comes before the split into words, so a '#' inside a file name also ends the
        // line.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;)
            fields.push_back(w);
        if (fields.empty())
            continue;
        if (fields.size() != 5)
            return fail("expected <number> <type> <image-file> <hotX> <hotY>, found " + std::to_string(fields.size())
                + " fields");
        ManifestEntry e;
        e.line = lineNumber;
        if (!parseInt(fields[0], e.number) || e.number < 0)
            return fail("picture number '" + fields[0] + "' is not a number 0 or above");
        if (fields[1] != "j" && fields[1] != "r")
            return fail("type '" + fields[1] + "' is neither j nor r");
        e.type = fields[1][0];
        e.image = fields[2];
        if (!parseHotSpot(fields[3], e.hotX))
            return fail("hot spot x '" + fields[3] + "' is not a pixel count, mid or max");
        if (!parseHotSpot(fields[4], e.hotY))
            return fail("hot spot y '" + fields[4] + "' is not a pixel count, mid or max");
        // On a duplicate, emplace keeps the first entry, so at still gives the line where the
        // number first appeared.
        auto [at, added] = byNumber.emplace(e.number, e);
        if (!added)
            return fail("picture " + std::to_string(e.number) + " is listed again (first on line "
                + std::to_string(at->second.line) + ")");
    }
    entries.clear();
    int expected = 0;
    // With 0 and 2 listed, the second step meets 2 while expecting 1 and reports picture 1.
    for (auto& [number, entry] : byNumber) {
        if (number != expected) {
            error = fileName + ": picture " + std::to_string(expected) + " is missing (numbers must run from 0 to "
                + std::to_string(byNumber.rbegin()->first) + " without gaps)";
            return false;
        }
        entries.push_back(entry);
        ++expected;
    }
    if (entries.empty()) {
        error = fileName + ": no pictures listed";
        return false;
    }
    return true;
}

bool readManifest(const std::string& path, std::vector<ManifestEntry>& entries, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parseManifest(text.str(), path, entries, error);
}

} // namespace piclib
