/*
 * Reads and writes the desktop window's settings as a small ini text. Reading runs from
 * readSettings, which fetches a bounded amount of the file, through parseSettings, which splits it
 * into lines, to takeEntry, which checks one entry and stores it. The entries gather in a local
 * Settings that replaces the caller's only when the whole text is good. Writing runs the other
 * way: formatSettings makes the text, and writeSettings puts it in a temporary file and renames
 * that into place.
 */
#include "platform/Settings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace device {
namespace {

// A few entries take a few hundred bytes; more is not a settings file.
constexpr size_t kMaxBytes = 64 * 1024;

// A path as UTF-8 text, for messages.
std::string shown(const std::filesystem::path& path)
{
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Strips '\r' too, because std::getline leaves it at the end of each line of a file with Windows
// line ends.
std::string trimmed(const std::string& s)
{
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return "";
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Changes ASCII letters alone, so the result does not depend on the locale.
std::string lowered(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// A whole decimal number from low to high, or nothing.
std::optional<int> number(const std::string& text, int low, int high)
{
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that is no digit, so "3x" gives 3 with end before
    // the x and is refused by the end check. Empty text and values too large for an int come back
    // as an error in ec.
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        return std::nullopt;
    return v;
}

std::optional<bool> yesNo(const std::string& text)
{
    std::string v = lowered(text);
    if (v == "yes" || v == "true" || v == "on" || v == "1")
        return true;
    if (v == "no" || v == "false" || v == "off" || v == "0")
        return false;
    return std::nullopt;
}

// One entry of a section into s; "" when it was taken, else the reason.
std::string takeEntry(const std::string& section, const std::string& name, const std::string& value,
    bool (*isKeyName)(const std::string&), Settings& s)
{
    // Fills one optional field. The field being set already is what marks a repeated entry, and it
    // is tested first, so a second "scale" is reported as such even when its value is bad too.
    auto once = [&](auto& field, auto parsed, const char* expected) -> std::string {
        if (field)
            return "'" + name + "' is given twice";
        if (!parsed)
            return "'" + name + "' takes " + expected + ", not '" + value + "'";
        field = parsed;
        return "";
    };
    if (section == "window" && name == "scale")
        return once(s.scale, number(value, 1, kMaxSettingsScale), "a whole number from 1 to 8");
    if (section == "window" && name == "fullscreen")
        return once(s.fullscreen, yesNo(value), "yes or no");
    if (section == "device" && name == "profile")
        return once(s.profile, value.empty() ? std::nullopt : std::optional<std::string>(value), "a device's name");
    if (section == "sound" && name == "volume")
        return once(s.volume, number(value, 0, 100), "a whole number from 0 to 100");
    if (section == "keys") {
        // Both sides must name a key: the name is the host key, the value the device key it sends.
        if (!isKeyName(name))
            return "no key '" + name + "'";
        if (!isKeyName(value))
            return "no key '" + value + "'";
        for (const auto& [from, to] : s.keys)
            if (lowered(from) == lowered(name))
                return "the key '" + name + "' is given twice";
        s.keys.emplace_back(name, value);
        return "";
    }
    // No section line has come yet; an unknown section never gets this far, since parseSettings
    // stops at its line.
    if (section.empty())
        return "'" + name + "' stands before any section";
    return "no setting '" + name + "' in [" + section + "]";
}

} // namespace

std::filesystem::path settingsPath(const std::filesystem::path& folder) { return folder / "settings.ini"; }

bool parseSettings(
    const std::string& text, bool (*isKeyName)(const std::string&), Settings& settings, std::string& error)
{
    Settings s;
    std::string section;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines count too, so the number in the message matches what an editor
    // shows.
    for (int lineNumber = 1; std::getline(in, raw); ++lineNumber) {
        std::string line = trimmed(raw);
        // A comment is recognised only at the start of a line: "scale = 3 # big" has the value "3
        // # big" and is refused.
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        std::string reason;
        if (line.front() == '[') {
            // "[window]" has 8 characters, so substr(1, 6) gives "window". A line without the
            // closing bracket yields "", which the next test rejects as an unknown section; that
            // includes a lone "[".
            section = line.back() == ']' ? lowered(trimmed(line.substr(1, line.size() - 2))) : "";
            if (section != "window" && section != "device" && section != "sound" && section != "keys")
                reason = "no section " + line;
        } else if (size_t equals = line.find('='); equals == std::string::npos) {
            reason = "not a section, nor a name = value";
        } else {
            std::string name = trimmed(line.substr(0, equals));
            // Splits at the first '=', so a value may contain more of them. Key names keep their
            // case for the messages and for writing back; other names are matched in lower case.
            reason = takeEntry(section, section == "keys" ? name : lowered(name), trimmed(line.substr(equals + 1)),
                isKeyName, s);
        }
        if (!reason.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
    }
    // Reached only when no line was refused; until here the caller's settings have not been
    // touched.
    settings = std::move(s);
    return true;
}

std::string formatSettings(const Settings& s)
{
    std::ostringstream out;
    out << "# Fernhill Golf: the desktop window's settings, written by the game.\n"
           "# Options on the command line win over them.\n";
    // A section is written only when one of its entries is set. The test is for presence, not
    // value, so a fullscreen of false is still written as "no".
    if (s.scale || s.fullscreen) {
        out << "\n[window]\n";
        if (s.scale)
            out << "scale = " << *s.scale << "\n";
        if (s.fullscreen)
            out << "fullscreen = " << (*s.fullscreen ? "yes" : "no") << "\n";
    }
    if (s.profile)
        out << "\n[device]\nprofile = " << *s.profile << "\n";
    if (s.volume)
        out << "\n[sound]\nvolume = " << *s.volume << "\n";
    // Written even without any keys, so that a player who opens the file finds the section and an
    // example to follow.
    out << "\n[keys]\n# a host key = the device key it sends, for example: q = escape\n";
    for (const auto& [from, to] : s.keys)
        out << from << " = " << to << "\n";
    return out.str();
}

SettingsFile readSettings(
    const std::filesystem::path& path, bool (*isKeyName)(const std::string&), Settings& settings, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // Only a path that does not exist counts as missing. Other failures of status, such as a
    // folder without access, leave a type that is no regular file, so the file is not opened and
    // is reported as unreadable.
    if (status.type() == fs::file_type::not_found)
        return SettingsFile::Missing;
    std::ifstream in;
    if (fs::is_regular_file(status))
        in.open(path, std::ios::binary);
    // One byte more than the most: a larger file is seen as such.
    std::string text(kMaxBytes + 1, '\0');
    // A file shorter than the buffer sets eofbit and failbit here, which is normal; hence the test
    // below asks bad() and not fail(), and gcount gives the true length.
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(in.is_open() ? size_t(in.gcount()) : 0);
    if (!in.is_open() || in.bad()) {
        error = shown(path) + ": cannot be read";
        return SettingsFile::Damaged;
    }
    if (text.size() > kMaxBytes) {
        error = shown(path) + ": is larger than a settings file can be";
        return SettingsFile::Damaged;
    }
    std::string reason;
    if (!parseSettings(text, isKeyName, settings, reason)) {
        error = shown(path) + ": " + reason;
        return SettingsFile::Damaged;
    }
    return SettingsFile::Read;
}

bool writeSettings(const std::filesystem::path& path, const Settings& settings, std::string& error)
{
    std::filesystem::path temporary = path;
    temporary += ".new";
    {
        // Binary mode keeps "\n" as it is on every host. The block ends before the rename because
        // Windows does not rename a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << formatSettings(settings);
        // Pushes the buffered text out now, so that a full disk shows in the stream's state and
        // the old file is kept.
        out.flush();
        if (!out) {
            error = shown(temporary) + ": cannot be written";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // Some file systems refuse to rename over a file: remove it first
        // (a file alone, never a folder in the way).
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) {
            std::filesystem::remove(path, ignored);
            // Overwrites ec, so the outcome of this second attempt decides whether the write
            // counts as failed.
            std::filesystem::rename(temporary, path, ec);
        }
    }
    if (ec) {
        error = shown(path) + ": cannot be written: " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace device
