#include "platform/UserProgramFolder.h"

#include "platform/UserFolders.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace device {
namespace {

std::string linkTarget(const std::string& path)
{
    char buffer[4096];
    ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (n < 0)
        return "";
    return std::string(buffer, size_t(n));
}

bool placeLink(const std::string& folder, const std::string& name, const std::string& target, std::string& error)
{
    std::string path = folder + "/" + name;
    if (linkTarget(path) == target)
        return true;
    std::string temporary = folder + "/.link-" + std::to_string(::getpid()) + "-" + name;
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot link " + path + " to " + target + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// A link that is not listed any more (a newer install with fewer files, or
// another install of the game) would show old data: links that dangle or
// lead into a folder of the game's data (one with a manifest) go.
bool staleLink(const std::string& path)
{
    struct stat st { };
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    std::string target = linkTarget(path);
    if (::stat(path.c_str(), &st) != 0)
        return true;
    size_t slash = target.find_last_of('/');
    std::string dataFolder = slash == std::string::npos ? "." : target.substr(0, slash);
    if (!target.empty() && target[0] != '/')
        dataFolder = path.substr(0, path.find_last_of('/') + 1) + dataFolder;
    return ::stat((dataFolder + "/" + kManifestName).c_str(), &st) == 0;
}

void removeStaleLinks(const std::string& folder, const std::set<std::string>& listed)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // The save file and its temporary file are never touched, whatever they are.
        if (listed.count(name) || name.rfind("fernhill", 0) == 0)
            continue;
        std::string path = folder + "/" + name;
        if (staleLink(path))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

bool prepareUserProgramFolder(
    const std::string& folder, const std::string& dataFolder, const DataManifest& manifest, std::string& error)
{
    if (!makeFolders(folder, error))
        return false;
    std::set<std::string> listed;
    for (const DataFile& f : manifest.files) {
        listed.insert(f.name);
        if (!placeLink(folder, f.name, dataFolder + "/" + f.name, error))
            return false;
    }
    removeStaleLinks(folder, listed);
    return true;
}

} // namespace device
