// The host program: it plays the part of the device that starts the game.
// Its options choose and set up the emulated device and say where the game's
// files are; the game itself has no command line and is entered through
// WinMain as on the device.

#include "platform/Device.h"
#include "platform/HostOptions.h"
#include "platform/Profiles.h"
#include "platform/ProgramFolders.h"
#include "platform/Resources.h"
#include "platform/WideText.h"
#include "platform/headless/HeadlessBackend.h"
#if FERNHILL_WINDOW_BACKEND
#include "platform/sdl/SdlBackend.h"
#endif

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// The program's resource table (its resource script).
extern const ProgramResources g_programResources;

namespace {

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
    device::HostOptions o;
    int status = 0;
    if (!device::parseHostOptions(argc, argv, programKeys, o, status))
        return status;
    device::ProgramFolders folders;
    std::string error;
    if (!device::findProgramFolders(o, ownPath(), device::hostEnvironment(), folders, error)) {
        std::fprintf(stderr, "fernhill: %s\n", error.c_str());
        return 2;
    }

    device::StartOptions start;
    start.profile = device::findProfile(o.deviceName);
    start.resources = &g_programResources;
    start.soundAvailable = o.soundAvailable;
    start.modulePath = device::widen(folders.programDir + "/fernhill.exe");
    std::vector<device::ScriptEvent> script;
    if (!o.scriptPath.empty()) {
        std::string text;
        if (!readText(o.scriptPath, text)) {
            std::fprintf(stderr, "fernhill: cannot read %s\n", o.scriptPath.c_str());
            return 2;
        }
        if (!device::parseScript(text, script, error)) {
            std::fprintf(stderr, "fernhill: %s: %s\n", o.scriptPath.c_str(), error.c_str());
            return 2;
        }
    }

    if (o.headless) {
        device::HeadlessOptions ho;
        ho.script = std::move(script);
        ho.outputDirectory = o.outputDirectory;
        ho.wavPath = o.wavPath;
        ho.logPath = o.logPath;
        ho.endTime = o.endMs;
        ho.otherInstance = o.otherInstance;
        ho.instanceLock = o.instanceLock;
        auto backend = std::make_unique<device::HeadlessBackend>(ho);
        device::HeadlessBackend* b = backend.get();
        device::start(start, std::move(backend));
        b->beginRun();
    } else {
#if FERNHILL_WINDOW_BACKEND
        device::SdlOptions so;
        so.scale = o.scale;
        so.fullscreen = o.fullscreen;
        so.muteWhenUnfocused = o.pauseOnFocusLoss;
        so.instanceLock = o.instanceLock;
        so.screenshotPath = o.screenshotPath;
        so.screenshotAtMs = o.screenshotAtMs;
        so.quitAtMs = o.quitAfterMs;
        so.script = std::move(script);
        so.outputDirectory = o.outputDirectory;
        so.traceInputPath = o.traceInputPath;
        so.iconFolder = folders.dataDir;
        auto backend = std::make_unique<device::SdlBackend>(so);
        device::SdlBackend* b = backend.get();
        device::start(start, std::move(backend));
        if (!b->open())
            return 1;
#else
        std::fprintf(stderr, "fernhill: this build has no window: run it with --headless\n");
        return 2;
#endif
    }
    char16_t commandLine[1] = { 0 };
    static PlatformModule programModule;
    int code = WinMain(&programModule, nullptr, commandLine, SW_SHOW);
    ExitProcess(UINT(code));
}
