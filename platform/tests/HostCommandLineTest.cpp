// The real program's command line: every fault is one line on standard error
// and status 2, never a crash; --help, --version and --list-devices.

#include "platform/DataManifest.h"
#include "platform/tests/HostProcess.h"
#include "platform/tests/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A copy of the built data folder made of links: with its list, or (as the
// game's tests make them) without.
std::string linkedData(const TempFolder& root, const std::string& name, bool withList)
{
    std::string folder = root / name;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(std::string(FERNHILL_DATA_DIR))) {
        std::string file = entry.path().filename().string();
        bool list = file == device::kManifestName;
        if (entry.is_regular_file() && (file.rfind("fernhill", 0) != 0 || (list && withList)))
            fs::create_symlink(entry.path(), folder + "/" + file);
    }
    return folder;
}

// A folder below root whose path is exactly `length` characters long (at
// least two more than root's).
std::string folderOfLength(const TempFolder& root, size_t length)
{
    std::string path = root.path();
    while (path.size() + 1 < length) {
        size_t left = length - path.size() - 1;
        path += "/" + std::string(left <= 200 ? left : 100, 'p');
    }
    fs::create_directories(path);
    return path;
}

class HostCommandLineTest : public ::testing::Test {
protected:
    HostProcess::Result run(const std::vector<std::string>& args)
    {
        // Never the real user's folders.
        HostProcess::Environment env { { "HOME", m_root / "home" }, { "XDG_DATA_HOME", "" },
            { "SDL_VIDEODRIVER", "dummy" }, { "SDL_AUDIODRIVER", "dummy" } };
        return HostProcess::run(FERNHILL_GAME_PROGRAM, args, env, m_root.path());
    }
    TempFolder m_root;
};

} // namespace

TEST_F(HostCommandLineTest, EveryFaultIsOneLineAndStatusTwo)
{
    std::string links = linkedData(m_root, "links", false);
    std::string empty = m_root / "empty";
    fs::create_directories(empty);
    std::string damaged = linkedData(m_root, "damaged", true);
    fs::remove(damaged + "/help.txt");
    m_root.write("damaged/help.txt", "not the help text");
    std::string missing = linkedData(m_root, "missing", true);
    fs::remove(missing + "/golf3.bin");
    std::string badList = linkedData(m_root, "bad-list", false);
    m_root.write("bad-list/fernhill.manifest", "golf0.bin\n");
    std::string badScript = m_root.write("bad-script.txt", "100 jump\n");
    std::string binaryScript = m_root.write("binary-script.txt", "100 \x1b[2J\xff\\go\n");
    std::string scriptFolder = m_root / "scripts";
    fs::create_directories(scriptFolder);
    // The save file's temporary copy (the longest name, "fernhillgolf.new")
    // would not fit the device's 259 characters: the path would be cut.
    std::string tooDeep = folderOfLength(m_root, 290);
    std::string noRoomForTheSave = folderOfLength(m_root, 244);

    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        { { "--bogus" }, "fernhill: unknown option --bogus (see --help)" },
        { { "extra" }, "fernhill: unexpected argument extra (see --help)" },
        { { "--scale" }, "fernhill: --scale needs a value" },
        { { "--scale", "two" }, "fernhill: --scale takes a whole number from 1 to 8, not 'two'" },
        { { "--scale", "0" }, "fernhill: --scale takes a whole number from 1 to 8, not '0'" },
        { { "--scale", "9" }, "fernhill: --scale takes a whole number from 1 to 8, not '9'" },
        { { "--scale", "-2" }, "fernhill: --scale takes a whole number from 1 to 8, not '-2'" },
        { { "--scale", "99999999999999999999" },
            "fernhill: --scale takes a whole number from 1 to 8, not '99999999999999999999'" },
        { { "--screenshot-at", "1e3" },
            "fernhill: --screenshot-at takes a whole number from 0 to 2147483647, not '1e3'" },
        { { "--headless", "--end", "soon" }, "fernhill: --end takes a whole number from 0 to 2147483647, not 'soon'" },
        { { "--device", "palm" }, "fernhill: no device 'palm' (try --list-devices)" },
        { { "--device" }, "fernhill: --device needs a value" },
        { { "--program-dir", "" }, "fernhill: --program-dir needs a path, not ''" },
        { { "--program-dir", links, "--data-dir", links },
            "fernhill: --program-dir and --data-dir exclude each other" },
        { { "--headless", "--scale", "2" }, "fernhill: --scale is a window option, not for --headless" },
        { { "--fullscreen", "--headless" }, "fernhill: --fullscreen is a window option, not for --headless" },
        { { "--wav", "sound.wav" }, "fernhill: --wav is a headless option: it needs --headless" },
        { { "--headless", "--program-dir", m_root / "none" }, "fernhill: no program directory " + m_root / "none" },
        { { "--headless", "--data-dir", m_root / "none" }, "fernhill: no data folder " + m_root / "none" },
        { { "--headless", "--data-dir", empty },
            "fernhill: " + empty + " does not hold the game's data files (no fernhill.manifest)" },
        { { "--headless", "--data-dir", missing }, "fernhill: " + missing + "/golf3.bin is missing" },
        { { "--headless", "--data-dir", damaged },
            "fernhill: " + damaged + "/help.txt is damaged: its SHA-256 sum differs from fernhill.manifest's" },
        { { "--headless", "--program-dir", damaged },
            "fernhill: " + damaged + "/help.txt is damaged: its SHA-256 sum differs from fernhill.manifest's" },
        { { "--headless", "--data-dir", badList },
            "fernhill: " + badList + "/fernhill.manifest is damaged: line 1: not a sum, two spaces and a file name" },
        { { "--headless", "--program-dir", tooDeep },
            "fernhill: the program directory " + tooDeep
                + " is too long for the device's paths (307 characters with a file name, at most 259)" },
        { { "--headless", "--program-dir", noRoomForTheSave },
            "fernhill: the program directory " + noRoomForTheSave
                + " is too long for the device's paths (261 characters with a file name, at most 259)" },
        { { "--headless", "--program-dir", links, "--script", m_root / "none.txt" },
            "fernhill: cannot read " + m_root / "none.txt" },
        { { "--headless", "--program-dir", links, "--script", badScript },
            "fernhill: " + badScript + ": line 1: unknown command 'jump'" },
        { { "--headless", "--program-dir", links, "--script", binaryScript },
            "fernhill: " + binaryScript + ": line 1: unknown command '\\x1b[2J\\xff\\\\go'" },
        { { "--headless", "--program-dir", links, "--script", scriptFolder }, "fernhill: cannot read " + scriptFolder },
        { { "--headless", "--program-dir", links, "--instance-lock", m_root / "none/fernhill.lock" },
            "fernhill: no folder " + m_root / "none" + " for the instance lock" },
    };
    for (const Case& c : cases) {
        HostProcess::Result r = run(c.args);
        std::string shown;
        for (const std::string& a : c.args)
            shown += " '" + a + "'";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.err, c.line + "\n") << shown;
        EXPECT_EQ(r.out, "") << shown;
    }
}

// A recording that cannot be written is named when the run ends; the run
// itself goes on.
TEST_F(HostCommandLineTest, AnUnwritableLogIsNamed)
{
    std::string links = linkedData(m_root, "links", false);
    std::string log = m_root / "none/log.txt";
    HostProcess::Result r = run({ "--headless", "--program-dir", links, "--log", log });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "headless: could not write " + log + "\n");
}

// The deepest program directory that still holds the save file's temporary
// copy within 259 characters: the game plays and saves there.
TEST_F(HostCommandLineTest, AProgramDirectoryThatJustFitsKeepsTheSaveFile)
{
    std::string deep = folderOfLength(m_root, 259 - 1 - 16);
    for (const auto& entry : fs::directory_iterator(std::string(FERNHILL_DATA_DIR)))
        if (entry.is_regular_file() && entry.path().filename().string().rfind("fernhill", 0) != 0)
            fs::create_symlink(entry.path(), deep + "/" + entry.path().filename().string());
    std::string script = m_root.write("round.txt", "2500 char N\n3000 key 3\n4000 close\n");
    HostProcess::Result r = run({ "--headless", "--program-dir", deep, "--script", script });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFileBytes(deep + "/fernhillgolf").size(), 40u) << "the round's save";
}

TEST_F(HostCommandLineTest, HelpVersionAndDevices)
{
    HostProcess::Result help = run({ "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* part :
        { " device and files:\n", " window (default):\n", " headless:\n", " keys in the window:\n", " gamepad:\n",
            "  --version ", "  --pause-on-focus-loss ", "  --no-pause-on-focus-loss ", "  --data-dir DIR ",
            "  F12, PrintScreen ", "  Alt+Enter, F11 ", "\"7\" (map)", "\"1\" (club menu)", "the second soft key" })
        EXPECT_NE(help.out.find(part), std::string::npos) << part;

    HostProcess::Result version = run({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("fernhill ") + FERNHILL_VERSION + "\n");

    HostProcess::Result devices = run({ "--list-devices" });
    EXPECT_EQ(devices.status, 0);
    EXPECT_EQ(std::count(devices.out.begin(), devices.out.end(), '\n'), 7);
    EXPECT_EQ(devices.out.rfind("pocketpc ", 0), 0u);
}
