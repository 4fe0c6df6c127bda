// The host program: it plays the part of the device that starts the game.
// Its options choose and set up the emulated device; the game itself has no
// command line and is entered through WinMain as on the device.

#include "platform/Device.h"
#include "platform/Profiles.h"
#include "platform/Resources.h"
#include "platform/WideText.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// The program's resource table (its resource script).
extern const ProgramResources g_programResources;

namespace {

void usage(std::FILE* out)
{
    std::fprintf(out,
        "usage: %s [options]\n"
        "  --device NAME         the emulated device (default pocketpc); --list-devices shows them\n"
        "  --program-dir DIR     the folder the program file lies in (its data files are read there)\n"
        "  --no-sound            the device has no wave-out device\n"
        "  --instance-lock FILE  the single-instance lock (window: per user by default)\n"
        " window (default):\n"
        "  --scale N             whole zoom factor of the device screen (default: fit the desktop)\n"
        "  --screenshot FILE     writes the host window as PNG once, at --screenshot-at MS\n"
        "  --screenshot-at MS    (default 1000)\n"
        "  --quit-after MS       closes the program window after MS milliseconds\n"
        "  --script FILE         timed input (see the host program's documentation); in a\n"
        "                        window its times are real milliseconds from the start\n"
        "  --out DIR             where 'shot' pictures are written (default .)\n"
        " headless:\n"
        "  --headless            no window or sound card: virtual clock, scripted input\n"
        "  --wav FILE            records the played sound\n"
        "  --log FILE            writes counts of device calls at the end\n"
        "  --end MS              closes the program window then (default: after the script)\n"
        "  --other-instance      acts as if the program were already running\n",
        "fernhill");
}

bool readText(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::string ownPath()
{
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "fernhill";
    buffer[n] = 0;
    return buffer;
}

} // namespace

int main(int argc, char** argv)
{
    std::string deviceName = "pocketpc", programDir, scriptPath;
    bool headless = false;
    device::StartOptions start;
    device::HeadlessOptions ho;
    device::SdlOptions so;
    so.screenshotAtMs = 1000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fernhill: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        auto number = [&]() -> uint32_t {
            std::string v = value();
            char* end = nullptr;
            unsigned long n = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end) {
                std::fprintf(stderr, "fernhill: %s needs a number, not '%s'\n", a.c_str(), v.c_str());
                std::exit(2);
            }
            return uint32_t(n);
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--list-devices") {
            for (const auto& p : device::profiles())
                std::printf("%-22s %s\n", p.name, p.description);
            return 0;
        } else if (a == "--device") {
            deviceName = value();
        } else if (a == "--program-dir") {
            programDir = value();
        } else if (a == "--no-sound") {
            start.soundAvailable = false;
        } else if (a == "--instance-lock") {
            so.instanceLock = ho.instanceLock = value();
        } else if (a == "--scale") {
            so.scale = int(number());
        } else if (a == "--screenshot") {
            so.screenshotPath = value();
        } else if (a == "--screenshot-at") {
            so.screenshotAtMs = number();
        } else if (a == "--quit-after") {
            so.quitAtMs = number();
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--script") {
            scriptPath = value();
        } else if (a == "--out") {
            ho.outputDirectory = value();
        } else if (a == "--wav") {
            ho.wavPath = value();
        } else if (a == "--log") {
            ho.logPath = value();
        } else if (a == "--end") {
            ho.endTime = number();
        } else if (a == "--other-instance") {
            ho.otherInstance = true;
        } else {
            std::fprintf(stderr, "fernhill: unknown option %s (try --help)\n", a.c_str());
            return 2;
        }
    }
    start.profile = device::findProfile(deviceName);
    if (!start.profile) {
        std::fprintf(stderr, "fernhill: no device '%s' (try --list-devices)\n", deviceName.c_str());
        return 2;
    }
    start.resources = &g_programResources;
    std::string module = programDir.empty() ? ownPath() : programDir + "/fernhill.exe";
    start.modulePath = device::widen(module);
    if (!scriptPath.empty()) {
        std::string text, error;
        if (!readText(scriptPath, text)) {
            std::fprintf(stderr, "fernhill: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        if (!device::parseScript(text, ho.script, error)) {
            std::fprintf(stderr, "fernhill: %s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
    }

    so.script = ho.script;
    so.outputDirectory = ho.outputDirectory;
    if (headless) {
        auto backend = std::make_unique<device::HeadlessBackend>(ho);
        device::HeadlessBackend* b = backend.get();
        device::start(start, std::move(backend));
        b->beginRun();
    } else {
        auto backend = std::make_unique<device::SdlBackend>(so);
        device::SdlBackend* b = backend.get();
        device::start(start, std::move(backend));
        if (!b->open())
            return 1;
    }
    char16_t commandLine[1] = { 0 };
    static PlatformModule programModule;
    int code = WinMain(&programModule, nullptr, commandLine, SW_SHOW);
    ExitProcess(UINT(code));
}
