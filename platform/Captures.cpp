/*
 * Saves a picture under a name not yet taken: it makes the folder, lets captureName try names
 * against the disk, then writes the PNG.
 */
#include "platform/Captures.h"

#include "platform/MediaFiles.h"
#include "platform/UserFolders.h"

#include <sys/stat.h>

namespace device {
namespace {

// lstat looks at a link itself, so a link whose target is gone still counts as a taken name.
bool pathExists(const std::string& path)
{
    struct stat st { };
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

std::string writeCapture(const std::string& folder, const std::string& kind, int width, int height,
    const std::vector<uint32_t>& rgb, std::string& error)
{
    if (folder.empty()) {
        error = "there is no pictures folder or data folder to write it to";
        return "";
    }
    if (!makeFolders(folder, error))
        return "";
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    std::string path = captureName(folder, local, kind, pathExists);
    if (!writePng(path, width, height, rgb)) {
        error = "cannot write " + path;
        return "";
    }
    return path;
}

} // namespace device
