/*
 * Settles which folder is the program directory and which holds the data. The sources are tried in
 * a fixed order: --program-dir, --data-dir, the program's own folder, the installed data folder.
 * The first that applies decides, and when it fails its checks the search ends with an error, not
 * with the next source. The result is filled in only after those checks, so after a failure it
 * holds empty defaults.
 */
#include "platform/ProgramFolders.h"

#include "platform/DataManifest.h"
#include "platform/UserProgramFolder.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace device {
namespace {

bool isFolder(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string absolute(const std::string& path)
{
    char buffer[PATH_MAX];
    // A path that cannot be resolved, such as a folder not made yet, comes back as given.
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// The folder's data list, when it has one, and every file it names.
bool checkFolder(const std::string& folder, bool listRequired, DataManifest& manifest, bool& listed, std::string& error)
{
    // Tells a folder without a list, which passes when none is required, from a list that cannot
    // be read, which fails either way.
    bool missing = false;
    listed = readManifest(folder, manifest, error, &missing);
    if (!listed && missing && !listRequired)
        return true;
    if (!listed && missing)
        error = folder + " does not hold the game's data files (no " + kManifestName + ")";
    return listed && verifyDataFiles(folder, manifest, error);
}

// The game appends a data file's name, and ".new" for the save file's
// temporary copy, to its program directory: the longest of those paths must
// fit the device's buffer, or the game would cut it (and read and write
// elsewhere) or fail to save.
bool fitsDevicePaths(const std::string& folder, const DataManifest* manifest, const std::string& what, std::string& error)
{
    // 16 characters, the least allowed for even without a list.
    size_t name = sizeof "fernhillgolf.new" - 1;
    if (manifest)
        name = std::max(name, manifest->longestName());
    // The 1 is the slash. With a 16-character name a folder of 242 characters gives 259 and fits;
    // 243 gives 260 and is refused.
    size_t longest = folder.size() + 1 + name;
    if (longest < kDevicePathLimit)
        return true;
    error = what + folder + " is too long for the device's paths (" + std::to_string(longest)
        + " characters with a file name, at most " + std::to_string(kDevicePathLimit - 1) + ")";
    return false;
}

bool useUserFolder(const std::string& dataFolder, const Environment& env, ProgramFolders& out, std::string& error)
{
    if (!isFolder(dataFolder)) {
        error = "no data folder " + dataFolder;
        return false;
    }
    DataManifest manifest;
    bool listed = false;
    // Resolved so that the comparison with the user's folder below sees through links and relative
    // spellings.
    std::string data = absolute(dataFolder);
    if (!checkFolder(data, true, manifest, listed, error))
        return false;
    std::string user = userDataFolder(env);
    if (user.empty()) {
        error = "no folder for the save file: neither XDG_DATA_HOME nor HOME is set";
        return false;
    }
    if (!fitsDevicePaths(user, &manifest, "the user's data folder ", error))
        return false;
    // Links in place of the data files themselves would lose them.
    if (absolute(user) == data) {
        error = "the user's data folder " + user + " is the game's data folder itself";
        return false;
    }
    // Comes after the checks, so a refused data folder never gets as far as preparing the user's
    // folder.
    if (!prepareUserProgramFolder(user, data, manifest, error))
        return false;
    out.programDir = user;
    out.dataDir = data;
    out.userFolder = true;
    return true;
}

} // namespace

bool findProgramFolders(const HostOptions& options, const std::string& ownPath, const Environment& env,
    ProgramFolders& out, std::string& error)
{
    out = ProgramFolders {};
    DataManifest manifest;
    bool listed = false;
    if (!options.programDir.empty()) {
        if (!isFolder(options.programDir)) {
            error = "no program directory " + options.programDir;
            return false;
        }
        if (!checkFolder(options.programDir, false, manifest, listed, error)
            || !fitsDevicePaths(options.programDir, listed ? &manifest : nullptr, "the program directory ", error))
            return false;
        out.programDir = options.programDir;
        out.dataDir = listed ? options.programDir : "";
        return true;
    }
    if (!options.dataDir.empty())
        return useUserFolder(options.dataDir, env, out, error);
    size_t slash = ownPath.find_last_of('/');
    // "/usr/games/x" gives "/usr/games", "/x" gives "/", and a bare name gives the current folder.
    std::string own = slash == std::string::npos ? "." : slash == 0 ? "/" : ownPath.substr(0, slash);
    bool missing = false;
    // A list that is present but unreadable also enters here, so that checkFolder reports it
    // instead of the installed data quietly taking over.
    if (readManifest(own, manifest, error, &missing) || !missing) {
        if (!checkFolder(own, false, manifest, listed, error)
            || !fitsDevicePaths(own, listed ? &manifest : nullptr, "the program directory ", error))
            return false;
        out.programDir = own;
        out.dataDir = own;
        return true;
    }
    std::string installed = own + kInstalledDataFolder;
    if (isFolder(installed))
        return useUserFolder(installed, env, out, error);
    // Neither a list nor installed data: the program runs from its own folder, and dataDir stays
    // empty to say so.
    out.programDir = own;
    return true;
}

} // namespace device
