/*
 * Starts the shell on emulated device profiles and checks the globals it leaves behind: window,
 * client size, zoom, game size and activity flag. Some tests change a copy of a profile first,
 * others send window messages after the start and compare the device's counters. The shell's state
 * is global, so a test that starts it more than once calls TearDown and SetUp between the starts.
 * The last SetUp in a loop also pairs with the TearDown that the test framework runs after the
 * body.
 */
#include "shell/Resources.h"
#include "shell/WinMain.h"
#include "shell/tests/ShellFixture.h"

#include "platform/Resources.h"
#include "platform/WideText.h"
#include "platform/Window.h"

#include "runtime/Clock.h"
#include "runtime/Files.h"

#include <filesystem>

class StartupTest : public ShellTest { };

TEST_F(StartupTest, ProgramDirectoryComesFromTheProgramsOwnPath)
{
    std::filesystem::create_directory(m_dir + "/Game");
    startDevice("pocketpc");
    writeProgramFile("Game/data.bin", { 1, 2, 3, 4 });
    // The options take the profile by address, so the copy is a named local that lives to the end
    // of the test body.
    device::Profile p = m_profile;
    device::StartOptions o = device::options();
    o.profile = &p;
    // The test writes no Game.exe; only its path matters, and the folder part with its trailing
    // slash is what programDirectory must return.
    o.modulePath = device::widen(m_dir + "/Game/Game.exe");
    device::start(o, std::make_unique<device::HeadlessBackend>(device::HeadlessOptions {}));
    static PlatformModule module;
    ASSERT_TRUE(startProgram(&module, SW_SHOW));
    EXPECT_EQ(device::narrow(programDirectory()), m_dir + "/Game/");
    ByteArray a = allocByte(4);
    // The file was written as Game/data.bin but is asked for as /data.bin, so the read succeeds
    // only if names are resolved from the program's own folder.
    EXPECT_TRUE(readFile(str("/data.bin"), a));
    EXPECT_EQ(a[3], 4);
    EXPECT_EQ(GetTickCount(), tickCount()) << "the game's clock is the device's";
}

TEST_F(StartupTest, WindowHasTheTitleAndClassOfTheResources)
{
    startShell("pocketpc");
    EXPECT_EQ(FindWindowW(u"QUILLBANK", u"Fernhill Golf"), g_window);
    EXPECT_EQ(g_window->title, u"Fernhill Golf");
    EXPECT_EQ(device::counters().shellInit.load(), 1);
    EXPECT_GE(device::counters().shellFullScreen.load(), 1);
    EXPECT_EQ(g_activateInfo.cbSize, 12u);
}

TEST_F(StartupTest, SmartphoneWindowIsAsTallAsItsBottomCoordinate)
{
    device::Profile p = *device::findProfile("smartphone");
    // The bottom coordinate 220 is taken as the height itself, not 220 - 26 = 194. The window
    // therefore ends at 26 + 220 = 246.
    p.windowRect = RECT { 0, 26, 176, 220 };
    startShell(p);
    EXPECT_FALSE(g_isPocketPC);
    RECT r;
    GetWindowRect(g_window, &r);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.bottom, 246);
    EXPECT_EQ(g_clientWidth, 176);
    EXPECT_EQ(g_clientHeight, 220);
    EXPECT_EQ(g_game->m_width, 176);
    EXPECT_EQ(g_game->m_height, 220);
}

// The emulated devices: after the start-up's stretch every program window
// lies wholly on its screen, and the game is as large as the window (halved
// in double size). A phone's window below a title bar then covers the
// soft-key bar.
TEST_F(StartupTest, OnEveryProfileTheWindowLiesWhollyOnTheScreen)
{
    for (const device::Profile& profile : device::profiles()) {
        SCOPED_TRACE(profile.name);
        startShell(profile.name);
        RECT r;
        ASSERT_TRUE(GetWindowRect(g_window, &r));
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, profile.screenWidth);
        EXPECT_LE(r.bottom, profile.screenHeight);
        // Multiplying back is exact only if the zoom divides the window's size: a window 601 high
        // in double size gives 300 rows, and 300 * 2 = 600 would fail here.
        EXPECT_EQ(g_game->m_width * g_zoom, r.right - r.left);
        EXPECT_EQ(g_game->m_height * g_zoom, r.bottom - r.top);
        if (profile.systemBars) {
            EXPECT_EQ(r.bottom, profile.screenHeight) << "the soft-key bar is covered";
        }
        TearDown();
        SetUp();
    }
    // The loop compares sizes only with each other and with the profile; these fixed numbers pin
    // the phone's game size itself.
    const device::Profile& phone = *device::findProfile("smartphone");
    startShell(phone.name);
    EXPECT_EQ(g_game->m_width, 176);
    EXPECT_EQ(g_game->m_height, 194);
}

TEST_F(StartupTest, DoubleSizeStartsAt480Pixels)
{
    // 479 and 480 are the two sides of the limit. As 240 runs after 480, a double-size flag left
    // over from the previous start would fail.
    for (int width : { 479, 480, 240 }) {
        SCOPED_TRACE(width);
        device::Profile p = *device::findProfile("pocketpc");
        p.screenWidth = width;
        p.windowRect = RECT { 0, 0, width, 640 };
        startShell(p);
        EXPECT_EQ(bool(g_doubleSize), width >= 480);
        EXPECT_EQ(g_game->m_width, width >= 480 ? width / 2 : width);
        EXPECT_EQ(g_game->m_height, width >= 480 ? 320 : 640);
        EXPECT_EQ(bool(g_useRawFrameBuffer), width < 480) << "double size clears the raw path";
        TearDown();
        SetUp();
    }
}

// A window that is exactly a whole multiple, 3 or more, of the 240 by 320
// screen shows the game at that size, zoomed; any other wide window is
// double size.
TEST_F(StartupTest, AWholeMultipleOfThePocketPCScreenZoomsTheGameByThatFactor)
{
    // The zoom must fit both sides. 960 x 1280 is 4 x 240 by 4 x 320, so 4. 720 x 961 fits three
    // times in width but not in height, so it falls back to 2 and 961 / 2 is rounded down to 480.
    // 960 x 960 would need 4 across and 3 down, so it is 2 as well.
    struct Case {
        int width, height;
        int zoom;
        int gameWidth, gameHeight;
    } cases[] = {
        { 720, 960, 3, 240, 320 },
        { 960, 1280, 4, 240, 320 },
        { 720, 961, 2, 360, 480 },
        { 960, 960, 2, 480, 480 },
        { 480, 640, 2, 240, 320 },
        { 240, 320, 1, 240, 320 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        startShell(pocketPCWithWindow(c.width, c.height));
        EXPECT_EQ(g_zoom, c.zoom);
        // The flag is set for every zoom above 1, so it is true at 3 and 4 too.
        EXPECT_EQ(bool(g_doubleSize), c.zoom > 1);
        EXPECT_EQ(g_game->m_width, c.gameWidth);
        EXPECT_EQ(g_game->m_height, c.gameHeight);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, ASecondInstanceBringsTheFirstForwardAndEndsWithZero)
{
    device::HeadlessOptions ho;
    ho.otherInstance = true;
    startDevice("pocketpc");
    device::StartOptions o = device::options();
    device::Profile p = m_profile;
    o.profile = &p;
    auto backend = std::make_unique<device::HeadlessBackend>(ho);
    // The backend's ownership moves into the device on the next line, so the pointer for the later
    // check is taken first.
    device::HeadlessBackend* b = backend.get();
    device::start(o, std::move(backend));
    static PlatformModule module;
    char16_t none[1] = { 0 };
    EXPECT_EQ(WinMain(&module, nullptr, none, SW_SHOW), 0);
    EXPECT_TRUE(b->broughtForward());
    EXPECT_EQ(device::counters().foregroundRequests.load(), 1);
    EXPECT_EQ(device::counters().lastForegroundHandle.load() & 1, 1u) << "the handle's low bit is set";
    EXPECT_EQ(g_window, nullptr);
    EXPECT_EQ(g_game, nullptr) << "nothing was created";
}

// One case: the two texts the device reports, either of which may be null, then the two flags the
// shell must derive from them.
struct Facts {
    const char16_t* platform;
    const char16_t* oem;
    bool pocketPC;
    bool motoQ;
};

class DeviceFactsTest : public ShellTest, public ::testing::WithParamInterface<Facts> { };

TEST_P(DeviceFactsTest, PlatformAndKeyboardNeedTheExactTexts)
{
    device::Profile p = *device::findProfile("pocketpc");
    // Everything else stays as in the pocketpc profile, so only these two texts can change the
    // result.
    p.platformType = GetParam().platform;
    p.oemInfo = GetParam().oem;
    startShell(p);
    EXPECT_EQ(bool(g_isPocketPC), GetParam().pocketPC);
    EXPECT_EQ(bool(g_isMotoQ), GetParam().motoQ);
    Ref<String> name = g_display->platformName();
    EXPECT_EQ(name.get(), String::intern(GetParam().pocketPC ? "PocketPC" : "Smartphone"));
}

// The near misses differ by a suffix, by case or by a trailing space, and each must fail. The last
// case shows that the texts are judged separately: a wrong platform still leaves the keyboard
// recognised.
INSTANTIATE_TEST_SUITE_P(Texts, DeviceFactsTest,
    ::testing::Values(Facts { u"PocketPC", u"MotoQ", true, true }, Facts { u"PocketPC2", u"motoq", false, false },
        Facts { nullptr, u"MotoQ ", false, false }, Facts { u"Smartphone", nullptr, false, false },
        Facts { u"pocketpc", u"MotoQ", false, true }));

TEST_F(StartupTest, ActivationAndSettingChangesGoToTheShellOnlyOnAPocketPC)
{
    for (const char* name : { "pocketpc", "smartphone" }) {
        SCOPED_TRACE(name);
        startShell(name);
        // Start-up already makes the shell go full screen at least once, so the checks below use
        // differences from these values.
        int activations = device::counters().shellActivate, fullScreen = device::counters().shellFullScreen;
        EXPECT_EQ(send(WM_ACTIVATE, WA_INACTIVE), 0);
        EXPECT_FALSE(g_active);
        send(WM_ACTIVATE, WA_ACTIVE);
        EXPECT_TRUE(g_active);
        send(WM_SETTINGCHANGE);
        bool ppc = std::string(name) == "pocketpc";
        EXPECT_EQ(device::counters().shellActivate - activations, ppc ? 2 : 0);
        EXPECT_EQ(device::counters().shellFullScreen - fullScreen, ppc ? 2 : 0);
        EXPECT_EQ(device::counters().shellSettingChange.load(), ppc ? 1 : 0);
        // Only the low word says whether the window is active; the high word
        // carries the minimized state.
        send(WM_ACTIVATE, WA_INACTIVE | (WPARAM(1) << 16));
        // The value sent is 0x10000, which is not zero, so testing the whole parameter would
        // wrongly leave the window active.
        EXPECT_FALSE(g_active);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, SizeChangesOnlyRecordTheSizeUntilTheGameExists)
{
    // Starts the device without the shell, so neither window nor game exists when the first size
    // arrives.
    startDevice("pocketpc");
    send(WM_SIZE, 0, MAKELPARAM(200, 100)); // no window yet: nothing but the values
    EXPECT_EQ(g_clientWidth, 200);
    EXPECT_EQ(g_paintCountdown, 3);
    TearDown();
    SetUp();
    startShell("pocketpc");
    send(WM_SIZE, 0, MAKELPARAM(200, 100));
    EXPECT_EQ(g_game->m_width, 200);
    EXPECT_EQ(g_game->m_height, 100);
    TearDown();
    SetUp();
    // In double size the window keeps its own size and the game gets half.
    startShell("pocketpc-vga");
    // Cleared so that the 3 expected below can only come from the size message.
    g_paintCountdown = 0;
    send(WM_SIZE, 0, MAKELPARAM(480, 601));
    EXPECT_EQ(g_clientWidth, 480);
    EXPECT_EQ(g_clientHeight, 601);
    EXPECT_EQ(g_paintCountdown, 3);
    // The odd row is dropped: 601 / 2 gives 300, while the client height keeps all 601.
    EXPECT_EQ(g_game->m_width, 240);
    EXPECT_EQ(g_game->m_height, 300);
}

TEST_F(StartupTest, AMinimizedWindowKeepsTheGamesSize)
{
    startShell("pocketpc");
    g_paintCountdown = 0;
    // The message carries a size of 0 by 0; applied like any other it would shrink the game to
    // nothing, so neither the size nor the countdown may change.
    send(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(g_game->m_width, 240);
    EXPECT_EQ(g_game->m_height, 320);
    EXPECT_EQ(g_clientWidth, 240);
    EXPECT_EQ(g_paintCountdown, 0);
    // Restored, it is sized again.
    send(WM_SIZE, 0, MAKELPARAM(200, 100));
    EXPECT_EQ(g_game->m_width, 200);
}
