#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The desktop host's settings file, settings.ini in a folder the caller
// chooses (on Linux $XDG_CONFIG_HOME/fernhill, on Windows the user's
// application-data folder). Portable standard C++ alone, so that every host
// reads and writes the same file. It remembers how the player left the
// window; options on the command line win over it. The format:
//
//     # comments and blank lines are kept out of the values
//     [window]
//     scale = 3            the whole zoom factor, 1 to 8
//     fullscreen = yes     yes or no
//     [device]
//     profile = smartphone the emulated device's name
//     [sound]
//     volume = 80          the wave-out volume in percent, 0 to 100
//     [keys]
//     q = escape           a host key sends this device key instead
//
// Every entry may be left out; key names are the input script's ("left",
// "enter", "escape", "f1", a letter or a digit, a code such as "0x86"). A
// line that is none of these, an entry outside its section, a repeated entry
// or a value out of range makes the whole file damaged.
namespace device {

struct Settings {
    std::optional<int> scale; // 1 to kMaxSettingsScale
    std::optional<bool> fullscreen;
    std::optional<std::string> profile; // as written; the host knows which exist
    std::optional<int> volume; // percent, 0 to 100
    // Host key name -> device key name, in the file's order; each host key once.
    std::vector<std::pair<std::string, std::string>> keys;

    bool operator==(const Settings&) const = default;
};

constexpr int kMaxSettingsScale = 8;

// "folder/settings.ini". Paths are std::filesystem's, so that a Windows
// folder with any characters in its name works.
std::filesystem::path settingsPath(const std::filesystem::path& folder);

// Reads settings from the file's text. False when the text is damaged, with
// "line N: reason" in error (settings is then left as it was given).
// isKeyName tells whether a key name means a key.
bool parseSettings(
    const std::string& text, bool (*isKeyName)(const std::string&), Settings& settings, std::string& error);
// The file's text for these settings: every entry that is set, with a
// comment that says what the file is.
std::string formatSettings(const Settings& settings);

enum class SettingsFile { Missing, Read, Damaged };
// Reads the file at path. Missing: there is none (settings untouched).
// Damaged: it cannot be read or parsed, error says why in one line naming
// the file; settings untouched.
SettingsFile readSettings(
    const std::filesystem::path& path, bool (*isKeyName)(const std::string&), Settings& settings, std::string& error);
// Writes the file whole: into path + ".new", then renamed over path, so that
// a run that stops half-way leaves the old file. The folder must exist.
// False with a one-line reason.
bool writeSettings(const std::filesystem::path& path, const Settings& settings, std::string& error);

} // namespace device
