#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The host program's command line: which device it plays, where the game's
// files are, and how the window or the headless run behaves. The game itself
// never sees it.
namespace device {

constexpr int kMaxScale = 8;

struct HostOptions {
    std::string deviceName = "pocketpc";
    std::string programDir; // --program-dir: data and save file there, as the game always had it
    std::string dataDir; // --data-dir: data read there, the save file in the user's data folder
    bool soundAvailable = true;
    std::string instanceLock;
    std::string scriptPath;
    std::string outputDirectory = ".";
    bool headless = false;
    // Window.
    int scale = 0; // 0: fit the desktop
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;
    std::string screenshotPath;
    uint32_t screenshotAtMs = 1000;
    uint32_t quitAfterMs = 0;
    std::string traceInputPath;
    // Headless.
    std::string wavPath;
    std::string logPath;
    uint32_t endMs = 0;
    bool otherInstance = false;
    // The options the command line named (they win over the settings file).
    std::set<std::string> given;
};

// The options of the command line, the one list that the parser, --help
// and the manual page read (platform/HostHelp.h). An option of the window
// group is refused with --headless, one of the headless group without it.
enum class OptionGroup { DeviceAndFiles, Window, Headless };
struct HostOption {
    const char* name; // "--scale"
    const char* value; // what follows it, "N"; "" for none
    OptionGroup group;
    const char* text; // what it does, a sentence without its end stop
};
// In the order --help lists them.
const std::vector<HostOption>& hostOptions();
// Null when no option has that name.
const HostOption* findHostOption(const std::string& name);

// Reads the command line into `options`. True: run with them. False: the
// program ends with `status`, after --help, --help-man, --version or
// --list-devices (0, their text on standard output) or a fault (2, one line on standard error:
// an unknown option, a missing value, a bad number, an unknown device, an
// option of the other mode, two options that exclude each other).
// `keys` gives the program's keys to the help.
bool parseHostOptions(int argc, char** argv, ProgramKeysFunction keys, HostOptions& options, int& status);

// "fernhill 1.2.3": the project's version from the build.
std::string hostVersion();

} // namespace device
