#pragma once

#include <string>
#include <vector>

// The list of the game's data files that the build writes beside them,
// "fernhill.manifest": one line per file, its SHA-256 sum in 64 lowercase
// hexadecimal digits, two spaces and its name, as `sha256sum` prints them
// (so `sha256sum -c fernhill.manifest` checks a data folder by hand too).
// The host program reads it to tell a folder that holds the game's files from
// one that does not, to name a missing or damaged file before the game
// starts, and to know which files an installed game's program directory
// links to.
//
// Names are plain file names: letters, digits, '.', '_' and '-', not starting
// with '.', at most 64 characters, none starting with "fernhill" (the
// program, its icon and the save file "fernhillgolf" are never data files).
// A damaged list (a bad line, a bad name, a name twice, more than
// kManifestMaxFiles lines, no line at all) is refused as a whole.
namespace device {

constexpr const char* kManifestName = "fernhill.manifest";
constexpr size_t kManifestMaxFiles = 1000;

struct DataFile {
    std::string name;
    std::string sha256;
};

struct DataManifest {
    std::vector<DataFile> files;
    // The longest name's length (for the path limit of the game's files).
    size_t longestName() const;
};

// False with "line N: reason" in error.
bool parseManifest(const std::string& text, DataManifest& manifest, std::string& error);
// Reads folder/fernhill.manifest. False with a one-line reason naming the
// file; `missing` tells a folder without a list from one with a bad list.
bool readManifest(const std::string& folder, DataManifest& manifest, std::string& error, bool* missing = nullptr);
// Every listed file is in the folder with its sum. False with a one-line
// reason naming the first file that is missing or damaged.
bool verifyDataFiles(const std::string& folder, const DataManifest& manifest, std::string& error);

} // namespace device
