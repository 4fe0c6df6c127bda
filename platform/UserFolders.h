#pragma once

#include <functional>
#include <string>

// Where an installed game keeps the user's files, by the desktop's base
// directory rules. The environment is passed in so that tests can give their
// own; hostEnvironment() reads the process's.
namespace device {

// An environment variable's value, "" when it is not set.
using Environment = std::function<std::string(const std::string& name)>;
Environment hostEnvironment();

// The user's data folder of the game: $XDG_DATA_HOME/fernhill when that is an
// absolute path, else $HOME/.local/share/fernhill, else the same below the
// home folder of the user's account; "" when there is none. (SDL's
// preference path for the application "fernhill" is the same folder.)
std::string userDataFolder(const Environment& env);

// The folder of the window's settings: $XDG_CONFIG_HOME/fernhill when that
// is an absolute path, else $HOME/.config/fernhill (or below the account's
// home folder); "" when there is none.
std::string userConfigFolder(const Environment& env);

// The user's pictures folder: $XDG_PICTURES_DIR, else what `xdg-user-dir
// PICTURES` answers (askXdgUserDir runs it; "" when it cannot). A folder that
// is the home folder itself (the answer when none is set), or not an absolute
// path, does not count; then the user's data folder. "" when there is none.
std::string picturesFolder(const Environment& env, const std::function<std::string()>& askXdgUserDir);
// Makes the folder and those above it (mode 0755 less the umask). False with
// a one-line reason naming the part that could not be made.
bool makeFolders(const std::string& folder, std::string& error);

// Runs `xdg-user-dir PICTURES`; its first line, "" when it fails.
std::string askXdgUserDirPictures();

} // namespace device
