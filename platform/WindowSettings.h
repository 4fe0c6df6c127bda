#pragma once

#include "platform/HostOptions.h"
#include "platform/Settings.h"
#include "platform/UserFolders.h"

#include <string>

// The window host's settings file on a Linux desktop
// ($XDG_CONFIG_HOME/fernhill/settings.ini, platform/Settings.h): read at the
// start and applied where the command line left an option out.
namespace device {

struct WindowSettings {
    std::string path; // "" when there is no folder for it
    Settings settings; // as they stand, the device in use among them
    bool writeNow = false; // missing, damaged or for another device: written at once
};

// Reads the file and applies it to options: the device, the zoom factor
// and fullscreen unless the command line named them. A damaged file (one
// the format refuses, or naming a device there is none of) is said in one
// line on standard error and counts as none.
WindowSettings loadWindowSettings(const Environment& env, HostOptions& options);

} // namespace device
