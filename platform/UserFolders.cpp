/*
 * Finds the folders where the game keeps its data, settings and pictures, and makes them when
 * needed. The lookups read variables through the Environment they are given and fall back step by
 * step, from a variable to the home folder to an empty string when nothing fits. They only work
 * out a path; makeFolders is the part that touches the disk.
 */
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace device {
namespace {

// Stops at one character, so that "/" stays the root and does not become empty.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string homeFolder(const Environment& env)
{
    std::string home = env("HOME");
    if (!home.empty() && home[0] == '/')
        return withoutTrailingSlashes(home);
    // Without a usable HOME, the account's entry in the password database decides.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return withoutTrailingSlashes(pw->pw_dir);
    return "";
}

// The game's folder below a base directory: $variable when that is an
// absolute path (relative values are to be ignored, as the base directory
// rules say), else the home folder's default below it.
std::string gameFolder(const Environment& env, const char* variable, const char* belowHome)
{
    std::string base = env(variable);
    if (!base.empty() && base[0] == '/')
        return withoutTrailingSlashes(base) + "/fernhill";
    std::string home = homeFolder(env);
    return home.empty() ? "" : home + "/" + belowHome + "/fernhill";
}

} // namespace

Environment hostEnvironment()
{
    // An unset variable and an empty one look the same to the callers.
    return [](const std::string& name) {
        const char* v = std::getenv(name.c_str());
        return std::string(v ? v : "");
    };
}

std::string userDataFolder(const Environment& env) { return gameFolder(env, "XDG_DATA_HOME", ".local/share"); }

std::string userConfigFolder(const Environment& env) { return gameFolder(env, "XDG_CONFIG_HOME", ".config"); }

std::string picturesFolder(const Environment& env, const std::function<std::string()>& askXdgUserDir)
{
    std::string home = homeFolder(env);
    auto usable = [&](std::string dir) {
        // homeFolder strips its slashes as well, so "/home/u/" is recognised as the home folder
        // "/home/u".
        dir = withoutTrailingSlashes(dir);
        return !dir.empty() && dir[0] == '/' && dir != home ? dir : std::string();
    };
    std::string dir = usable(env("XDG_PICTURES_DIR"));
    // The helper is asked only when the variable gives nothing usable; an empty function is
    // allowed and skips this step.
    if (dir.empty() && askXdgUserDir)
        dir = usable(askXdgUserDir());
    return dir.empty() ? userDataFolder(env) : dir;
}

bool makeFolders(const std::string& folder, std::string& error)
{
    // Makes each part from the top: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the
    // leading slash.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    // EEXIST above also covers a plain file of that name, so the end result is checked here; a
    // link to a folder passes.
    struct stat st { };
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = folder + " is not a folder";
        return false;
    }
    return true;
}

std::string askXdgUserDirPictures()
{
    std::FILE* p = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!p)
        return "";
    char line[4096];
    std::string out;
    if (std::fgets(line, sizeof line, p))
        out = line;
    // The status is known only after the pipe is closed; a missing program makes the shell return
    // non-zero, and whatever was read is dropped.
    int status = ::pclose(p);
    if (status != 0)
        return "";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace device
