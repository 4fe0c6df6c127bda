/*
 * Loads the saved settings, lets them fill in options the command line left out, and marks the
 * file for writing when it cannot be used or names another device.
 */
#include "platform/WindowSettings.h"

#include "platform/KeyNames.h"
#include "platform/Profiles.h"

#include <cstdio>

namespace device {

WindowSettings loadWindowSettings(const Environment& env, HostOptions& o)
{
    WindowSettings w;
    std::string folder = userConfigFolder(env);
    // Without a folder the path stays empty and writeNow false, and the options stand as given.
    if (folder.empty())
        return w;
    w.path = settingsPath(folder).string();
    std::string error;
    switch (readSettings(w.path, isKeyName, w.settings, error)) {
    case SettingsFile::Missing:
    case SettingsFile::Damaged:
        w.writeNow = true;
        break;
    case SettingsFile::Read:
        if (w.settings.profile && !findProfile(*w.settings.profile)) {
            error = w.path + ": no device '" + *w.settings.profile + "'";
            // An unknown device discards the whole file, so its scale and fullscreen are not
            // applied either.
            w.settings = {};
            w.writeNow = true;
        }
        break;
    }
    if (!error.empty())
        std::fprintf(stderr, "fernhill: %s; starting from the defaults\n", error.c_str());

    const Settings& s = w.settings;
    if (s.profile && !o.given.count("--device"))
        o.deviceName = *s.profile;
    if (s.scale && !o.given.count("--scale"))
        o.scale = *s.scale;
    if (s.fullscreen && !o.given.count("--fullscreen"))
        o.fullscreen = *s.fullscreen;
    // The device in use is the one to come back to.
    if (w.settings.profile != o.deviceName) {
        w.settings.profile = o.deviceName;
        w.writeNow = true;
    }
    return w;
}

} // namespace device
