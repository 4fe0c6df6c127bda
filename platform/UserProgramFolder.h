#pragma once

#include "platform/DataManifest.h"

#include <string>

// The program directory of an installed game. The game reads every data file
// from its program directory and writes its save file "fernhillgolf" there
// (beside it as "fernhillgolf.new", then renamed over it). An installed game's
// data lie read-only in the install's data folder, and its save file belongs
// in the user's data folder; so the user's data folder becomes the program
// directory, and each data file there is a symbolic link into the data
// folder. The save file is an ordinary file beside the links, written by the
// game as always.
namespace device {

// Makes `folder` (created when missing) the program directory for the data
// in `dataFolder` (an absolute path) that the manifest lists: every listed
// name becomes a link to dataFolder/NAME, replacing whatever had that name
// (each link is made under a temporary name and renamed into place, so two
// starts at once never see a half-made folder). Unlisted links that dangle or
// lead into a folder of the game's data (a newer install with fewer files,
// another install) are removed. Nothing else is touched: the save file, its
// temporary file and the user's own files stay as they are. False with a
// one-line reason.
bool prepareUserProgramFolder(
    const std::string& folder, const std::string& dataFolder, const DataManifest& manifest, std::string& error);

} // namespace device
