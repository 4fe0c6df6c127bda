/*
 * Finds, reads and writes the settings file. An empty path from settingsFile() is carried through
 * as "no file": loading then gives the defaults and saving does nothing, so callers need no check
 * of their own.
 */
#include "platform/win32/DesktopSettings.h"

#include "platform/KeyNames.h"

#include <cstdio>
#include <cstdlib>

namespace desktop {
namespace {

constexpr wchar_t kFolder[] = L"Fernhill Golf";

void report(const std::string& line)
{
    std::fprintf(stderr, "fernhill: %s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace

std::filesystem::path settingsFile()
{
    const wchar_t* appData = _wgetenv(L"APPDATA");
    // An empty APPDATA counts as none, or the path would become relative to the current directory.
    if (!appData || !*appData)
        return {};
    return device::settingsPath(std::filesystem::path(appData) / kFolder);
}

device::Settings loadSettings(const std::filesystem::path& path)
{
    device::Settings settings;
    if (path.empty())
        return settings;
    std::string error;
    switch (device::readSettings(path, device::isKeyName, settings, error)) {
    case device::SettingsFile::Read:
        break;
    case device::SettingsFile::Missing:
        // Written at once, so that the player finds the file to edit.
        saveSettings(path, settings);
        break;
    case device::SettingsFile::Damaged: {
        report(error + "; starting from the defaults");
        // A folder or the like in the file's place is left alone.
        std::error_code ec;
        // With an error code the test does not throw; a failed test counts as no regular file, so
        // nothing is written.
        if (std::filesystem::is_regular_file(path, ec))
            saveSettings(path, settings);
        break;
    }
    }
    return settings;
}

void saveSettings(const std::filesystem::path& path, const device::Settings& settings)
{
    if (path.empty())
        return;
    std::error_code ignored;
    // A folder that already exists is no error here; of the whole save, only a failed write is
    // reported.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    if (!device::writeSettings(path, settings, error))
        report(error);
}

} // namespace desktop
