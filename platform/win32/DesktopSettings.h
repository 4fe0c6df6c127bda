#pragma once

#include "platform/Settings.h"

#include <filesystem>
#include <string>

// The desktop window's settings on Windows: the same settings.ini as the
// Linux window's (platform/Settings.h), in "Fernhill Golf" of the user's
// application data (%APPDATA%). The window keeps its zoom ([window] scale),
// fullscreen, the sound's volume and the key remapping in it; the device
// profile is the Linux window's alone and is written back as it was read.
// Main thread.
namespace desktop {

// %APPDATA%\Fernhill Golf\settings.ini; empty when there is no APPDATA.
std::filesystem::path settingsFile();

// The settings in the file at path. A missing file gives none set and is
// written so; a damaged one is reported in one line on the standard error
// and written anew without its entries, so that the next start does not
// trip on it.
device::Settings loadSettings(const std::filesystem::path& path);
// Writes the settings whole (making the folder); a failure is one line on
// the standard error and play goes on.
void saveSettings(const std::filesystem::path& path, const device::Settings& settings);

} // namespace desktop
