#include "platform/HostOptions.h"

#include "hostio/CommandLine.h"
#include "platform/Profiles.h"

#include <climits>
#include <cstdio>
#include <set>

#ifndef FERNHILL_VERSION
#error "the build gives the project's version as FERNHILL_VERSION"
#endif

namespace device {
namespace {

const char kUsage[] = R"(usage: fernhill [options]
Plays the game on an emulated handheld device, in a window or headless.
 device and files:
  --device NAME           the emulated device (default pocketpc); --list-devices lists them
  --program-dir DIR       the game's program directory: its data files are read and its save
                          file is written there (for development and tests)
  --data-dir DIR          reads the data files from DIR; the save file goes to the user's data
                          folder (default for an installed game: its own data folder)
  --no-sound              the device has no wave-out device
  --instance-lock FILE    the single-instance lock (window: one per user by default)
  --script FILE           timed input (see docs/host-program.md); in a window its times are
                          real milliseconds from the start
  --out DIR               where the script's 'shot' pictures go (default .)
  --version               the program's version
 window (default):
  --scale N               whole zoom factor 1 to 8 of the device screen (default: the largest
                          up to 4 that fits the desktop)
  --fullscreen            starts in borderless fullscreen
  --pause-on-focus-loss   mutes the sound while the window has no focus (the default)
  --no-pause-on-focus-loss  keeps the sound playing without focus
  --screenshot FILE       writes what the window shows as PNG once, at --screenshot-at MS
  --screenshot-at MS      (default 1000)
  --quit-after MS         closes the program window after MS milliseconds
  --trace-input FILE      writes every input given to the device, and the window's own
                          commands, one a line
 headless:
  --headless              no window or sound card: virtual clock, scripted input
  --wav FILE              records the played sound
  --log FILE              writes counts of device calls at the end
  --end MS                closes the program window then (default: after the script)
  --other-instance        acts as if the program were already running
 keys in the window:
  Ctrl+1 to Ctrl+8        zoom factor (at most what fits the display); Ctrl+'+', Ctrl+'-' step it
  Alt+Enter, F11          borderless fullscreen on and off
  F12, PrintScreen        writes the device screen (unscaled) as a PNG into the pictures folder
  Shift+F12               the same of the window as it is shown
  left mouse button       the pen; leaving the window with it held lifts the pen
  mouse wheel             the up and down keys
 gamepad:
  d-pad, left stick       the direction keys
  A                       select            B              back
  X                       "1" (club menu)   Y              "7" (map)
  left shoulder           "3" (zoom out)    right shoulder "1" (zoom in)
  Start                   the second soft key
)";

const std::set<std::string> kWindowOptions = { "--scale", "--fullscreen", "--pause-on-focus-loss",
    "--no-pause-on-focus-loss", "--screenshot", "--screenshot-at", "--quit-after", "--trace-input" };
const std::set<std::string> kHeadlessOptions = { "--wav", "--log", "--end", "--other-instance" };

} // namespace

std::string hostVersion() { return std::string("fernhill ") + FERNHILL_VERSION; }

bool parseHostOptions(int argc, char** argv, HostOptions& o, int& status)
{
    hostio::CommandLine args("fernhill", kUsage, argc, argv);
    std::string windowOption, headlessOption;
    // A folder or file option's value; "" is refused.
    auto path = [&args]() {
        std::string option = args.word(), v = args.text();
        if (v.empty() && !args.stopped())
            args.fail(option + " needs a path, not ''");
        return v;
    };
    while (args.next()) {
        const std::string word = args.word();
        if (kWindowOptions.count(word) && windowOption.empty())
            windowOption = word;
        if (kHeadlessOptions.count(word) && headlessOption.empty())
            headlessOption = word;
        if (word == "--version") {
            std::printf("%s\n", hostVersion().c_str());
            status = 0;
            return false;
        } else if (word == "--list-devices") {
            for (const Profile& p : profiles())
                std::printf("%-22s %s\n", p.name, p.description);
            status = 0;
            return false;
        } else if (args.option("--device")) {
            o.deviceName = args.text();
        } else if (args.option("--program-dir")) {
            o.programDir = path();
        } else if (args.option("--data-dir")) {
            o.dataDir = path();
        } else if (word == "--no-sound") {
            o.soundAvailable = false;
        } else if (args.option("--instance-lock")) {
            o.instanceLock = path();
        } else if (args.option("--script")) {
            o.scriptPath = path();
        } else if (args.option("--out")) {
            o.outputDirectory = path();
        } else if (word == "--headless") {
            o.headless = true;
        } else if (args.option("--scale")) {
            o.scale = args.integer(1, kMaxScale);
        } else if (word == "--fullscreen") {
            o.fullscreen = true;
        } else if (word == "--pause-on-focus-loss") {
            o.pauseOnFocusLoss = true;
        } else if (word == "--no-pause-on-focus-loss") {
            o.pauseOnFocusLoss = false;
        } else if (args.option("--screenshot")) {
            o.screenshotPath = path();
        } else if (args.option("--screenshot-at")) {
            o.screenshotAtMs = uint32_t(args.integer(0, INT_MAX));
        } else if (args.option("--quit-after")) {
            o.quitAfterMs = uint32_t(args.integer(0, INT_MAX));
        } else if (args.option("--trace-input")) {
            o.traceInputPath = path();
        } else if (args.option("--wav")) {
            o.wavPath = path();
        } else if (args.option("--log")) {
            o.logPath = path();
        } else if (args.option("--end")) {
            o.endMs = uint32_t(args.integer(0, INT_MAX));
        } else if (word == "--other-instance") {
            o.otherInstance = true;
        } else {
            args.unknown();
        }
    }
    if (args.stopped()) {
        status = args.status();
        return false;
    }
    auto fail = [&](const std::string& what) {
        args.fail(what);
        status = args.status();
        return false;
    };
    if (!findProfile(o.deviceName))
        return fail("no device '" + o.deviceName + "' (try --list-devices)");
    if (!o.programDir.empty() && !o.dataDir.empty())
        return fail("--program-dir and --data-dir exclude each other");
    if (o.headless && !windowOption.empty())
        return fail(windowOption + " is a window option, not for --headless");
    if (!o.headless && !headlessOption.empty())
        return fail(headlessOption + " is a headless option: it needs --headless");
    return true;
}

} // namespace device
