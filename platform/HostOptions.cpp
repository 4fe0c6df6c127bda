#include "platform/HostOptions.h"

#include "hostio/CommandLine.h"
#include "platform/HelpPage.h"
#include "platform/HostHelp.h"
#include "platform/Profiles.h"

#include <climits>
#include <cstdio>
#include <cstring>

#if !defined(FERNHILL_VERSION) || !defined(FERNHILL_RELEASE_DATE)
#error "the build gives the project's version and its day as FERNHILL_VERSION and FERNHILL_RELEASE_DATE"
#endif

namespace device {
namespace {

using G = OptionGroup;

const std::vector<HostOption> kOptions = {
    { "--device", "NAME", G::DeviceAndFiles, "the emulated device (default pocketpc)" },
    { "--list-devices", "", G::DeviceAndFiles, "lists the devices" },
    { "--program-dir", "DIR", G::DeviceAndFiles,
        "the game's program directory: its data files are read and its save file is written there "
        "(for development and tests)" },
    { "--data-dir", "DIR", G::DeviceAndFiles,
        "reads the data files from DIR; the save file goes to the user's data folder "
        "(default for an installed game: its own data folder)" },
    { "--no-sound", "", G::DeviceAndFiles, "the device has no wave-out device" },
    { "--instance-lock", "FILE", G::DeviceAndFiles,
        "the single-instance lock (window: one per user by default; headless: none)" },
    { "--script", "FILE", G::DeviceAndFiles,
        "timed input, one event a line: a time in milliseconds, a command and its arguments; "
        "in a window its times are real milliseconds from the start" },
    { "--out", "DIR", G::DeviceAndFiles, "where the script's 'shot' pictures go (default .)" },
    { "--help", "", G::DeviceAndFiles, "this help, with the game's keys on the device --device names" },
    { "--help-man", "", G::DeviceAndFiles, "the manual page fernhill(6), in roff, for every device" },
    { "--version", "", G::DeviceAndFiles, "the program's version" },
    { "--scale", "N", G::Window,
        "whole zoom factor 1 to 8 of the device screen (default: the largest up to 4 that fits the desktop)" },
    { "--fullscreen", "", G::Window, "starts in borderless fullscreen" },
    { "--pause-on-focus-loss", "", G::Window,
        "stops the game's clock and sound while the window has no focus or is minimised (the default)" },
    { "--no-pause-on-focus-loss", "", G::Window, "the game and its sound go on without focus" },
    { "--screenshot", "FILE", G::Window, "writes what the window shows as PNG once, at --screenshot-at MS" },
    { "--screenshot-at", "MS", G::Window, "when --screenshot writes it (default 1000)" },
    { "--quit-after", "MS", G::Window, "closes the program window after MS milliseconds" },
    { "--trace-input", "FILE", G::Window,
        "writes every input given to the device, and the window's own commands, one a line" },
    { "--headless", "", G::Headless, "no window or sound card: virtual clock, scripted input" },
    { "--wav", "FILE", G::Headless, "records the played sound (8000 Hz mono 16-bit WAV)" },
    { "--log", "FILE", G::Headless, "writes the exit code, the virtual time and counts of device calls at the end" },
    { "--end", "MS", G::Headless, "closes the program window then (default: 100 ms after the script's last event)" },
    { "--other-instance", "", G::Headless, "acts as if the program were already running" },
};

// The device --help describes: the last --device before or after it, else
// the default. An unknown name is the parser's fault to report.
const Profile& helpProfile(int argc, char** argv)
{
    const Profile* p = &profiles().front();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--device") == 0)
            if (const Profile* named = findProfile(argv[i + 1]))
                p = named;
    return *p;
}

} // namespace

const std::vector<HostOption>& hostOptions() { return kOptions; }

const HostOption* findHostOption(const std::string& name)
{
    for (const HostOption& o : kOptions)
        if (name == o.name)
            return &o;
    return nullptr;
}

// FERNHILL_VERSION has to expand to a quoted string; a bare 1.2.3 would not compile here.
std::string hostVersion() { return std::string("fernhill ") + FERNHILL_VERSION; }

bool parseHostOptions(int argc, char** argv, ProgramKeysFunction keys, HostOptions& o, int& status)
{
    const std::string usage = helpText(hostHelp(helpProfile(argc, argv), keys));
    hostio::CommandLine args("fernhill", usage, argc, argv);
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
        // Only the options of the list exist.
        const HostOption* listed = findHostOption(word);
        if (!listed) {
            args.unknown();
            break;
        }
        o.given.insert(word);
        if (listed->group == G::Window && windowOption.empty())
            windowOption = word;
        if (listed->group == G::Headless && headlessOption.empty())
            headlessOption = word;
        if (word == "--version") {
            std::printf("%s\n", hostVersion().c_str());
            status = 0;
            return false;
        } else if (word == "--help-man") {
            std::fputs(manualPage(hostHelpForEveryDevice(keys), hostVersion(), FERNHILL_RELEASE_DATE).c_str(), stdout);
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
            // A listed option without its handling here is the program's fault.
            args.fail(word + " is listed but not handled");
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
