#pragma once

#include "platform/Platform.h"
#include "platform/Profiles.h"

#include <string>
#include <vector>

// What the host program tells its user, the one source of --help and of the
// manual page fernhill(6) (platform/HelpPage.h renders both): the options by
// group, the game's keys on a device, the keys the window keeps for itself,
// the gamepad, the files, the exit statuses.
namespace device {

struct HelpEntry {
    std::string term; // what to type or press
    std::string text; // what it does
};
struct HelpSection {
    std::string title; // "window (default)"
    std::vector<HelpEntry> entries;
};
// The game's keys on one kind of device: the profiles that share them.
struct KeySection {
    std::vector<const Profile*> profiles;
    std::vector<HelpSection> screens; // one a screen of the game, its keys as the desktop's
};

struct HostHelp {
    std::vector<HelpSection> options; // the groups of hostOptions()
    std::vector<KeySection> keys; // one section for --help, one a kind of device for the manual
    std::vector<HelpSection> more; // the window's keys, the gamepad, the files, the exit statuses
};

// The help with the game's keys on this device.
HostHelp hostHelp(const Profile& profile, ProgramKeysFunction keys);
// The help with the game's keys on every device, the profiles of one kind together.
HostHelp hostHelpForEveryDevice(ProgramKeysFunction keys);

// The desktop key that gives the device this virtual key code in the window
// ("Backspace", "F1", "A"); "" when none does.
std::string desktopKeyName(WPARAM virtualKey);

} // namespace device
