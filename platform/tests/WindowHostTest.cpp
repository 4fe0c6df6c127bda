// The real program in a real window on a virtual X server with a window
// manager, driven with xdotool: the zoom keys, fullscreen at the largest
// whole factor and back to the remembered size, captures of the device
// screen and of the window, the window's class, the pen lifted when the mouse
// leaves, the wheel, Escape as the device's back key, a keypad phone without
// a pen, the focus that stops the game's clock, the volume keys and the
// settings kept across starts.

#include "platform/MediaFiles.h"
#include "platform/Settings.h"
#include "platform/tests/HostProcess.h"
#include "platform/tests/TempFolder.h"
#include "platform/tests/VirtualDisplay.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the X and SDL libraries are not instrumented";
#endif
        std::string missing = VirtualDisplay::missingTools();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        m_display = std::make_unique<VirtualDisplay>(m_root.path());
        ASSERT_TRUE(m_display->ready()) << "no virtual display";
        // The game's data files, as the game's tests link them.
        fs::create_directories(m_root / "program");
        for (const auto& entry : fs::directory_iterator(std::string(FERNHILL_DATA_DIR))) {
            std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.rfind("fernhill", 0) != 0)
                fs::create_symlink(entry.path(), m_root / "program/" + name);
        }
    }
    void TearDown() override
    {
        m_games.clear();
        m_display.reset();
    }
    // Starts the game in a window; its window id once the game has made it.
    std::string start(
        std::vector<std::string> args, const std::string& name = "game", const HostProcess::Environment& changes = {})
    {
        args.insert(args.end(),
            { "--program-dir", m_root / "program", "--instance-lock", m_root / (name + ".lock"), "--trace-input",
                m_root / (name + ".trace") });
        HostProcess::Environment env { { "SDL_AUDIODRIVER", "dummy" }, { "HOME", m_root / "home" },
            { "XDG_DATA_HOME", "" }, { "XDG_PICTURES_DIR", m_root / "Pictures" } };
        for (const auto& [variable, value] : changes)
            env[variable] = value;
        m_games.push_back(std::make_unique<HostProcess>(FERNHILL_GAME_PROGRAM, args, env, m_root.path()));
        // Generous: a loaded machine may take long to start the program.
        std::string window = m_display->findWindow(m_games.back()->pid(), "Fernhill Golf", 30000);
        EXPECT_FALSE(window.empty()) << "no window; the program said: " << m_games.back()->err()
                                     << "; the windows named Fernhill: "
                                     << m_display->xdotool("search --all --name Fernhill getwindowname %@");
        // Past the title: the main menu over the first hole stands still.
        usleep(3000000);
        return window;
    }
    std::string trace(const std::string& name = "game") { return readFileBytes(m_root / (name + ".trace")); }
    std::string settingsFile() { return m_root / "home/.config/fernhill/settings.ini"; }
    // Sends keys to the focused window (a real keyboard, not synthetic events).
    void keys(const std::string& window, const std::string& keys)
    {
        m_display->xdotool("windowactivate --sync " + window);
        m_display->xdotool("key " + keys);
    }
    bool sizeBecomes(const std::string& window, const std::string& size)
    {
        return waitUntil(5000, [&] { return m_display->size(window) == size; });
    }
    // The next capture the game prints, read back. unfocused: the key goes
    // to the window as it is, without bringing it to the front.
    Picture capture(const std::string& window, const std::string& key, std::string* path = nullptr,
        bool unfocused = false, size_t game = 0)
    {
        size_t before = m_games[game]->out().size();
        if (unfocused)
            m_display->xdotool("key --window " + window + " " + key);
        else
            keys(window, key);
        std::string line;
        waitUntil(5000, [&] {
            std::string out = m_games[game]->out().substr(before);
            size_t end = out.find('\n');
            line = end == std::string::npos ? "" : out.substr(0, end);
            return !line.empty();
        });
        Picture p;
        size_t at = line.find(" written to ");
        EXPECT_NE(at, std::string::npos) << line;
        if (at == std::string::npos)
            return p;
        std::string file = line.substr(at + 12);
        if (path)
            *path = file;
        EXPECT_TRUE(device::readPng(file, p.width, p.height, p.rgb)) << file;
        keep(file);
        return p;
    }
    // FERNHILL_WINDOW_SHOTS: a folder that keeps the pictures for a look.
    void keep(const std::string& file)
    {
        if (const char* dir = std::getenv("FERNHILL_WINDOW_SHOTS"))
            fs::copy_file(file, std::string(dir) + "/" + fs::path(file).filename().string(),
                fs::copy_options::overwrite_existing);
    }
    // How many device pixels the picture shows, each as a factor x factor
    // block at (x0, y0).
    static int matching(const Picture& device, const Picture& shown, int factor, int x0, int y0)
    {
        int same = 0;
        for (int y = 0; y < device.height; ++y)
            for (int x = 0; x < device.width; ++x) {
                uint32_t p = device.at(x, y);
                same += shown.at(x0 + factor * x, y0 + factor * y) == p
                    && shown.at(x0 + factor * x + factor - 1, y0 + factor * y + factor - 1) == p;
            }
        return same;
    }

    TempFolder m_root;
    std::unique_ptr<VirtualDisplay> m_display;
    std::vector<std::unique_ptr<HostProcess>> m_games;
};

} // namespace

TEST_F(WindowHostTest, ZoomKeysAndFullscreenShowWholeDevicePixels)
{
    std::string w = start({ "--scale", "2" });
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(m_display->xdotool("getwindowname " + w), "Fernhill Golf - Generic Pocket PC, 240 x 320\n");
    // The plain name is Latin-1 to the window manager whatever the bytes.
    EXPECT_EQ(m_display->xprop(w, "WM_NAME"), "WM_NAME(STRING) = \"Fernhill Golf - Generic Pocket PC, 240 x 320\"\n");
    EXPECT_EQ(m_display->size(w), "480x640");
    // The class is the menu entry's StartupWMClass, so the desktop matches them.
    EXPECT_EQ(m_display->xprop(w, "WM_CLASS"),
        "WM_CLASS(STRING) = \"" FERNHILL_APP_ID "\", \"" FERNHILL_APP_ID "\"\n");

    std::string devicePath;
    Picture device = capture(w, "F12", &devicePath);
    ASSERT_EQ(device.width, 240);
    ASSERT_EQ(device.height, 320);
    EXPECT_EQ(devicePath.rfind(m_root / "Pictures/fernhill-", 0), 0u) << devicePath;
    Picture window = capture(w, "shift+F12");
    ASSERT_EQ(window.width, 480);
    ASSERT_EQ(window.height, 640);
    EXPECT_GT(matching(device, window, 2, 0, 0), 240 * 320 * 99 / 100) << "every device pixel a 2 x 2 block";

    keys(w, "ctrl+3");
    EXPECT_TRUE(sizeBecomes(w, "720x960"));
    keys(w, "ctrl+4"); // 1280 rows do not fit the 1024 of the display
    usleep(500000);
    EXPECT_EQ(m_display->size(w), "720x960");
    keys(w, "ctrl+minus");
    EXPECT_TRUE(sizeBecomes(w, "480x640"));
    keys(w, "ctrl+equal");
    EXPECT_TRUE(sizeBecomes(w, "720x960"));

    keys(w, "F11");
    ASSERT_TRUE(sizeBecomes(w, "1280x1024"));
    Picture full = capture(w, "shift+F12");
    ASSERT_EQ(full.width, 1280);
    ASSERT_EQ(full.height, 1024);
    // Factor 3 (960 of 1024 rows), centred: 280 columns and 32 rows of black on each side.
    EXPECT_GT(matching(device, full, 3, 280, 32), 240 * 320 * 99 / 100);
    for (auto [x, y] : { std::pair { 0, 0 }, { 279, 500 }, { 1000, 500 }, { 640, 31 }, { 640, 992 } })
        EXPECT_EQ(full.at(x, y), 0u) << x << "," << y;
    keys(w, "F11");
    EXPECT_TRUE(sizeBecomes(w, "720x960")) << "the windowed size is remembered";
    keys(w, "alt+Return");
    EXPECT_TRUE(sizeBecomes(w, "1280x1024"));
    keys(w, "alt+Return");
    EXPECT_TRUE(sizeBecomes(w, "720x960"));

    std::string t = trace();
    for (const char* line : { "scale 3\n", "scale 2\n", "fullscreen 1\n", "fullscreen 0\n", "capture " })
        EXPECT_NE(t.find(line), std::string::npos) << line;
    // The window's own keys never reach the device: not F11 (0x7a), F12
    // (0x7b), the digits of the zoom nor the Enter of Alt+Enter.
    for (const char* key : { "key 0x7a", "key 0x7b", "key 0x33", "key 0x34", "key 0x0d" })
        EXPECT_EQ(t.find(key), std::string::npos) << key << " in\n" << t;
}

TEST_F(WindowHostTest, StartedInFullscreenItLeavesForTheScaledWindow)
{
    std::string w = start({ "--fullscreen", "--scale", "2" });
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(m_display->size(w), "1280x1024");
    keys(w, "F11");
    EXPECT_TRUE(sizeBecomes(w, "480x640"));
}

TEST_F(WindowHostTest, ThePenIsLiftedWhenTheMouseLeavesAndTheWheelScrolls)
{
    std::string w = start({ "--scale", "2" });
    ASSERT_FALSE(w.empty());
    m_display->xdotool("windowactivate --sync " + w);
    size_t before = trace().size();
    m_display->xdotool("mousemove --window " + w + " 120 200");
    m_display->xdotool("mousedown 1");
    usleep(100000);
    m_display->xdotool("mousemove --window " + w + " 140 220");
    usleep(100000);
    m_display->xdotool("mousemove 1270 1010"); // out of the window, the button still held
    usleep(100000);
    m_display->xdotool("mousemove --window " + w + " 100 100");
    usleep(100000);
    m_display->xdotool("mouseup 1");
    m_display->xdotool("click 4");
    m_display->xdotool("click 5");
    waitUntil(3000, [&] { return trace().find("key 0x28 up", before) != std::string::npos; });
    std::string t = trace().substr(before);
    EXPECT_EQ(t,
        "pen down 60 100\npen move 70 110\npen up 70 110\n"
        "key 0x26 down\nkey 0x26 up\nkey 0x28 down\nkey 0x28 up\n");
}

TEST_F(WindowHostTest, LosingTheFocusTellsTheDeviceAndPausesIt)
{
    std::string game = start({ "--scale", "1" });
    std::string quiet = start({ "--scale", "1", "--no-pause-on-focus-loss" }, "quiet");
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(quiet.empty());
    // What each program was told since the last mark, once it has a whole step.
    size_t gameMark = 0, quietMark = 0;
    auto since = [&](const std::string& name, size_t& mark, const std::string& last) {
        std::string t;
        waitUntil(3000, [&] {
            t = trace(name).substr(std::min(mark, trace(name).size()));
            return t.find(last) != std::string::npos;
        });
        mark += t.size();
        return t;
    };
    m_display->xdotool("windowactivate --sync " + game);
    since("game", gameMark, "activate 1\n");
    since("quiet", quietMark, "activate 0\n");

    m_display->xdotool("windowactivate --sync " + quiet);
    EXPECT_EQ(since("game", gameMark, "pause 1\n"), "activate 0\npause 1\n");
    EXPECT_EQ(since("quiet", quietMark, "activate 1\n"), "activate 1\n");
    m_display->xdotool("windowactivate --sync " + game);
    EXPECT_EQ(since("game", gameMark, "pause 0\n"), "activate 1\npause 0\n");
    EXPECT_EQ(since("quiet", quietMark, "activate 0\n"), "activate 0\n") << "--no-pause-on-focus-loss goes on";
}

TEST_F(WindowHostTest, WithoutAPicturesFolderCapturesGoToTheDataFolder)
{
    // No pictures folder set anywhere: xdg-user-dir answers the home folder.
    std::string w
        = start({ "--scale", "1" }, "game", { { "XDG_PICTURES_DIR", "" }, { "XDG_CONFIG_HOME", m_root / "config" } });
    ASSERT_FALSE(w.empty());
    std::string path;
    Picture p = capture(w, "F12", &path);
    EXPECT_EQ(p.width, 240);
    EXPECT_EQ(p.height, 320);
    EXPECT_EQ(path.rfind(m_root / "home/.local/share/fernhill/fernhill-", 0), 0u) << path;
}

TEST_F(WindowHostTest, OneEscapeIsOneBackPress)
{
    // The headless device's main menu after one back key, and the same in
    // the window after one Escape: Exit is highlighted, the menu still up.
    fs::create_directories(m_root / "headless");
    std::string script = m_root / "headless/script.txt";
    std::ofstream(script) << "2400 shot menu\n2500 key back\n3000 shot once\n";
    HostProcess::Result headless = HostProcess::run(FERNHILL_GAME_PROGRAM,
        { "--headless", "--program-dir", m_root / "program", "--script", script, "--out", m_root / "headless" }, {},
        m_root.path());
    ASSERT_EQ(headless.status, 0) << headless.err;
    fs::remove(m_root / "program/fernhillgolf");
    Picture menu, once;
    ASSERT_TRUE(device::readPng(m_root / "headless/menu.png", menu.width, menu.height, menu.rgb));
    ASSERT_TRUE(device::readPng(m_root / "headless/once.png", once.width, once.height, once.rgb));
    ASSERT_NE(menu.rgb, once.rgb);

    std::string w = start({ "--scale", "1" });
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(capture(w, "F12").rgb, menu.rgb);
    size_t mark = trace().size();
    keys(w, "Escape");
    usleep(800000);
    EXPECT_EQ(capture(w, "F12").rgb, once.rgb) << "one back press, not two";
    std::string t = trace().substr(mark);
    EXPECT_EQ(t.rfind("key 0x1b down (not the program's)\nkey 0x1b up\n", 0), 0u) << t;
}

TEST_F(WindowHostTest, AClickOnAKeypadPhoneIsNoPen)
{
    std::string w = start({ "--device", "smartphone", "--scale", "2" });
    ASSERT_FALSE(w.empty());
    Picture before = capture(w, "F12");
    ASSERT_EQ(before.width, 176);
    size_t mark = trace().size();
    m_display->xdotool("mousemove --window " + w + " 176 220");
    m_display->xdotool("click 1");
    usleep(800000);
    EXPECT_EQ(capture(w, "F12").rgb, before.rgb) << "the menu is as it was";
    std::string t = trace().substr(mark);
    EXPECT_EQ(t.rfind("pen down 88 110 (not the program's)\n", 0), 0u) << t;
    EXPECT_EQ(t.find("pen up"), std::string::npos) << t;
}

TEST_F(WindowHostTest, WithoutFocusTheGameStandsStillAndGoesOnWhereItWas)
{
    std::string game = start({ "--scale", "1" });
    std::string other = start({ "--scale", "1" }, "other");
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(other.empty());
    // A new round on the first course, then a swing: the meter, the stroke,
    // the ball in flight.
    keys(game, "Return");
    usleep(1000000);
    keys(game, "Return");
    usleep(4000000);
    keys(game, "5");
    usleep(400000);
    keys(game, "5");
    usleep(1500000);
    m_display->xdotool("windowactivate --sync " + other);
    ASSERT_TRUE(waitUntil(3000, [&] { return trace().find("pause 1\n") != std::string::npos; }));
    Picture first = capture(game, "F12", nullptr, true);
    usleep(1500000);
    Picture second = capture(game, "F12", nullptr, true);
    ASSERT_EQ(first.width, 240);
    EXPECT_EQ(first.rgb, second.rgb) << "no time passed for the game";
    m_display->xdotool("windowactivate --sync " + game);
    ASSERT_TRUE(waitUntil(3000, [&] { return trace().find("pause 0\n") != std::string::npos; }));
    usleep(500000);
    EXPECT_NE(capture(game, "F12").rgb, second.rgb) << "it goes on";
}

TEST_F(WindowHostTest, TheVolumeKeysStepTheVolumeShownInTheTitle)
{
    std::string w = start({ "--scale", "1" });
    ASSERT_FALSE(w.empty());
    keys(w, "ctrl+Down ctrl+Down ctrl+Down");
    EXPECT_TRUE(waitUntil(3000, [&] {
        return m_display->xdotool("getwindowname " + w)
            == "Fernhill Golf - Generic Pocket PC, 240 x 320 - volume 70 %\n";
    }));
    keys(w, "ctrl+Up");
    EXPECT_TRUE(waitUntil(3000, [&] { return m_display->xdotool("getwindowname " + w).find("volume 80 %") != std::string::npos; }));
    // A moment later the title is the plain one again.
    EXPECT_TRUE(waitUntil(4000, [&] {
        return m_display->xdotool("getwindowname " + w) == "Fernhill Golf - Generic Pocket PC, 240 x 320\n";
    }));
    std::string t = trace();
    size_t down = t.find("volume 70\n");
    EXPECT_NE(down, std::string::npos) << t;
    EXPECT_NE(t.find("volume 80\n", down), std::string::npos) << t;
    EXPECT_EQ(t.find("key 0x26"), std::string::npos) << "Ctrl+Up is the window's";
    EXPECT_EQ(t.find("key 0x28"), std::string::npos) << "Ctrl+Down too";
    EXPECT_NE(readFileBytes(settingsFile()).find("[sound]\nvolume = 80\n"), std::string::npos);
}

TEST_F(WindowHostTest, SettingsAreKeptAcrossStartsAndADamagedFileIsRewritten)
{
    std::string w = start({ "--device", "motoq", "--scale", "1" });
    ASSERT_FALSE(w.empty());
    keys(w, "ctrl+2");
    ASSERT_TRUE(sizeBecomes(w, "640x480"));
    m_games.clear();
    device::Settings kept;
    std::string error;
    ASSERT_EQ(device::readSettings(settingsFile(), [](const std::string&) { return true; }, kept, error),
        device::SettingsFile::Read)
        << error;
    EXPECT_EQ(kept.profile, "motoq");
    EXPECT_EQ(kept.scale, 2);

    // Started again without options: the device and the zoom come back; an
    // option on the command line wins.
    w = start({}, "again");
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(m_display->xdotool("getwindowname " + w), "Fernhill Golf - MotoQ, 320 x 240\n");
    EXPECT_EQ(m_display->size(w), "640x480");
    m_games.clear();
    w = start({ "--scale", "1" }, "third");
    EXPECT_EQ(m_display->size(w), "320x240");
    m_games.clear();

    // A damaged file: one line, the defaults, the file written anew.
    std::ofstream(settingsFile()) << "[window]\nscale = huge\n";
    w = start({}, "damaged");
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(m_display->xdotool("getwindowname " + w), "Fernhill Golf - Generic Pocket PC, 240 x 320\n");
    HostProcess::Result r = m_games.back()->wait(1);
    EXPECT_EQ(r.err, "fernhill: " + settingsFile() + ": line 2: 'scale' takes a whole number from 1 to 8, not 'huge'; "
        "starting from the defaults\n");
    EXPECT_EQ(device::readSettings(settingsFile(), [](const std::string&) { return true; }, kept, error),
        device::SettingsFile::Read)
        << error;
    EXPECT_EQ(kept.profile, "pocketpc");
}
