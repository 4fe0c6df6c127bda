// The host program: it plays the part of the device that starts the game.
// Its options choose and set up the emulated device and say where the game's
// files are; the game itself has no command line and is entered through
// WinMain as on the device.

#include "platform/Device.h"
#include "platform/HostAdapter.h"
#include "platform/HostOptions.h"
#include "platform/Profiles.h"
#include "platform/ProgramFolders.h"
#include "platform/Resources.h"
#include "platform/WideText.h"
#include "platform/headless/HeadlessBackend.h"
#if FERNHILL_WINDOW_BACKEND
#include "platform/WindowSettings.h"
#include "platform/sdl/SdlBackend.h"
#endif

#include <climits>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The program's resource table (its resource script).
extern const ProgramResources g_programResources;

namespace {

// The whole file; false when it cannot be opened or read (a folder opens
// but cannot be read).
bool readText(const std::string& path, std::string& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    bool read = !std::ferror(f);
    std::fclose(f);
    return read;
}

// The folder a file would be made in: what comes before its last slash.
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string ownPath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so one byte of the buffer is held back for the one
    // added below.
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

    // The lock is made when the program starts: a missing folder would make
    // every start look like a second instance.
    struct stat lockFolder { };
    if (!o.instanceLock.empty()
        && (::stat(folderOf(o.instanceLock).c_str(), &lockFolder) != 0 || !S_ISDIR(lockFolder.st_mode))) {
        std::fprintf(stderr, "fernhill: no folder %s for the instance lock\n", folderOf(o.instanceLock).c_str());
        return 2;
    }

#if FERNHILL_WINDOW_BACKEND
    // A window remembers how it was left; a headless run always starts the same.
    device::WindowSettings settings;
    if (!o.headless)
        settings = device::loadWindowSettings(device::hostEnvironment(), o);
#endif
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
        device::adaptHeadless(ho);
        auto backend = std::make_unique<device::HeadlessBackend>(ho);
        device::HeadlessBackend* b = backend.get();
        device::start(start, std::move(backend));
        b->beginRun();
    } else {
#if FERNHILL_WINDOW_BACKEND
        device::SdlOptions so;
        so.scale = o.scale;
        so.fullscreen = o.fullscreen;
        so.pauseWhenUnfocused = o.pauseOnFocusLoss;
        so.settingsPath = settings.path;
        so.settings = settings.settings;
        so.writeSettingsNow = settings.writeNow;
        so.instanceLock = o.instanceLock;
        so.screenshotPath = o.screenshotPath;
        so.screenshotAtMs = o.screenshotAtMs;
        so.quitAtMs = o.quitAfterMs;
        so.script = std::move(script);
        so.outputDirectory = o.outputDirectory;
        so.traceInputPath = o.traceInputPath;
        so.iconFolder = folders.dataDir;
        device::adaptWindow(so);
        auto backend = std::make_unique<device::SdlBackend>(so);
        device::SdlBackend* b = backend.get();
        device::start(start, std::move(backend));
        if (int failed = b->open())
            return failed;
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
