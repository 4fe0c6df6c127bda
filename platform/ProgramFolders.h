#pragma once

#include "platform/HostOptions.h"
#include "platform/UserFolders.h"

#include <string>

// Where the game's program directory is, chosen once at start-up. The game
// reads its data files from the program directory and writes its save file
// there; the host picks the directory so that both land where they belong:
//
//   --program-dir DIR   DIR, as it is (development and tests).
//   --data-dir DIR      the data in DIR, the save file in the user's data
//                       folder, which becomes the program directory with
//                       links to the data (platform/UserProgramFolder.h).
//   neither             the host program's own folder when the data files lie
//                       beside it (the build tree, or a program without data
//                       files such as the shell's demonstration); else the
//                       installed layout: data in ../share/games/fernhill
//                       beside the program's games/ folder, handled as
//                       --data-dir.
//
// A folder with a data list (platform/DataManifest.h) has every listed file
// checked first; the data folder of --data-dir and of an install must have
// one.
namespace device {

// A path on the device has at most 259 characters (260 with its end).
constexpr size_t kDevicePathLimit = 260;
constexpr const char* kInstalledDataFolder = "/../share/games/fernhill";

struct ProgramFolders {
    std::string programDir; // the game's program directory
    std::string dataDir; // where the data files lie; "" for a folder without a data list
    bool userFolder = false; // programDir is the user's folder of links to dataDir
};

// ownPath: the host program's own file, an absolute path. False with one
// line for the user (a folder that is missing or lacks the game's files, a
// missing or damaged data file, a user folder that cannot be made, a program
// directory whose data or save file paths would not fit the device's 259
// characters).
bool findProgramFolders(const HostOptions& options, const std::string& ownPath, const Environment& env,
    ProgramFolders& folders, std::string& error);

} // namespace device
