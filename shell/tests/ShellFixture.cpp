/*
 * Gives a shell test its own emulated device, program folder and cleared globals, and puts them
 * back afterwards. startShell sets up the device first and then runs startProgram, while
 * startDevice alone stops before the program. After that a test acts on the program through the
 * window procedure, and reads the globals and the game's key queue to see the result.
 */
#include "shell/tests/ShellFixture.h"

#include "platform/Resources.h"
#include "platform/WideText.h"
#include "shell/GameFactory.h"
#include "shell/Resources.h"
#include "shell/Vplayer.h"
#include "shell/WinMain.h"
#include "shell/WindowProc.h"

#include "runtime/Clock.h"
#include "sprites/GameKeys.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// The shell's tests run with a plain viewport as the game: its size applies
// at once.
Ref<Viewport> createGame() { return create<Viewport>(); }

void resetShellGlobals()
{
    g_game = nullptr;
    g_display = nullptr;
    g_instance = nullptr;
    g_window = nullptr;
    g_clientWidth = g_clientHeight = 0;
    g_isPocketPC = g_isMotoQ = g_doubleSize = g_useRawFrameBuffer = g_active = 0;
    g_zoom = 1;
    g_activateInfo = SHACTIVATEINFO {};
    g_paintPending = 0;
    g_paintCountdown = 0;
    g_frameBuffer = RawFrameBufferInfo {};
    g_penPrevX = g_penPrevY = 0;
}

device::Profile pocketPCWithWindow(int width, int height)
{
    device::Profile p = *device::findProfile("pocketpc");
    p.screenWidth = width;
    p.screenHeight = height;
    p.windowRect = RECT { 0, 0, width, height };
    return p;
}

void ShellTest::SetUp()
{
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/fernhill-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    resetShellGlobals();
}

void ShellTest::TearDown()
{
    // The sound player is closed while its device still exists. It outlives the test, so values a
    // test may have changed are put back by hand: a failed open, for example, leaves m_enabled at
    // 0, which would silence later tests.
    if (device::started()) {
        soundPlayer().close();
        soundPlayer().m_enabled = 1;
        soundPlayer().m_lastPosition = 0;
    }
    resetShellGlobals();
    device::reset();
    setClock(nullptr, nullptr);
    std::filesystem::remove_all(m_dir);
}

void ShellTest::startDevice(const std::string& profileName, bool sound)
{
    const device::Profile* p = device::findProfile(profileName);
    ASSERT_NE(p, nullptr) << profileName;
    startDevice(*p, sound);
}

void ShellTest::startDevice(const device::Profile& profile, bool sound)
{
    // The options hold a pointer to the profile, so they get the fixture's own copy; the caller's
    // may be a temporary.
    m_profile = profile;
    device::StartOptions options;
    options.profile = &m_profile;
    options.resources = &g_programResources;
    options.modulePath = device::widen(m_dir + "/fernhill.exe");
    options.soundAvailable = sound;
    auto backend = std::make_unique<device::HeadlessBackend>(device::HeadlessOptions {});
    // Taken before the move, after which the unique_ptr is empty.
    m_backend = backend.get();
    device::start(options, std::move(backend));
}

void ShellTest::startShell(const std::string& profileName)
{
    const device::Profile* p = device::findProfile(profileName);
    ASSERT_NE(p, nullptr) << profileName;
    startShell(*p);
}

void ShellTest::startShell(const device::Profile& profile)
{
    startDevice(profile);
    static PlatformModule module;
    ASSERT_TRUE(startProgram(&module, SW_SHOW));
}

void ShellTest::writeProgramFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(m_dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

LRESULT ShellTest::send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return windowProc(g_window, message, wParam, lParam);
}

std::vector<int32_t> ShellTest::drainKeys()
{
    std::vector<int32_t> keys;
    if (!g_game)
        return keys;
    for (int32_t k = g_game->nextKey(); k != gamekey::kNone; k = g_game->nextKey())
        keys.push_back(k);
    return keys;
}

uint32_t ShellTest::now() { return GetTickCount(); }
