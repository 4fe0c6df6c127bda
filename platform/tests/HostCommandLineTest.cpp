// The real program's command line: every fault is one line on standard error
// and status 2, never a crash; --help, --version and --list-devices.

#include "platform/DataManifest.h"
#include "platform/tests/HostProcess.h"
#include "platform/tests/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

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
        // With position 0, rfind can match only at the start, so this asks whether the name begins
        // with fernhill. Such files stay out of the copy, except the list itself when withList is
        // set; subfolders are skipped too.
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
    // An empty value unsets XDG_DATA_HOME in the child, so a value from the caller's shell cannot
    // reach it. SDL's dummy drivers let the program start on a machine with no display or sound
    // card.
    HostProcess::Result run(const std::vector<std::string>& args)
    {
        // Never the real user's folders.
        HostProcess::Environment env { { "HOME", m_root / "home" }, { "XDG_DATA_HOME", "" },
            { "SDL_VIDEODRIVER", "dummy" }, { "SDL_AUDIODRIVER", "dummy" } };
        // The child's output files go into m_root as well. A program that hangs is killed after
        // the default 60 seconds and reports status -1, which fails the status checks below.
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
    for (const char* part : { " device and files:\n", " window (default):\n", " headless:\n",
             " the game's keys (--device pocketpc):\n", "  aiming:\n", "  the map:\n", "  free look:\n",
             " keys in the window:\n", " gamepad:\n", " files:\n", "  --version ", "  --pause-on-focus-loss ",
             "  --no-pause-on-focus-loss", "  --data-dir DIR ", "  F12, PrintScreen ", "  Alt+Enter, F11 ",
             "\"7\" (the map)", "\"1\" (the club menu)", "the second soft key", "   4, Left  ", "   3  ",
             "   tap the golfer  " })
        EXPECT_NE(help.out.find(part), std::string::npos) << part;

    // The keys of the device named, before or after --help: a keypad has no
    // pen, a MotoQ's letters carry digits.
    HostProcess::Result phone = run({ "--help", "--device", "smartphone" });
    EXPECT_EQ(phone.status, 0);
    EXPECT_EQ(run({ "--device", "smartphone", "--help" }).out, phone.out);
    EXPECT_NE(phone.out.find(" the game's keys (--device smartphone):\n"), std::string::npos);
    EXPECT_EQ(phone.out.find("tap "), std::string::npos) << "no pen on a keypad";
    HostProcess::Result motoQ = run({ "--device", "motoq", "--help" });
    EXPECT_NE(motoQ.out.find("   4, S, Left "), std::string::npos) << motoQ.out;
    EXPECT_NE(motoQ.out.find("   7, Z "), std::string::npos) << motoQ.out;

    HostProcess::Result version = run({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("fernhill ") + FERNHILL_VERSION + "\n");

    HostProcess::Result devices = run({ "--list-devices" });
    EXPECT_EQ(devices.status, 0);
    EXPECT_EQ(std::count(devices.out.begin(), devices.out.end(), '\n'), 7);
    EXPECT_EQ(devices.out.rfind("pocketpc ", 0), 0u);
}

namespace {

// One entry of the help: its section (for the game's keys, the screen), what
// to type and what it does.
using Entry = std::tuple<std::string, std::string, std::string>;

std::string trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The entries of --help: a section line has one blank before its title, a
// screen of keys two; an entry's text follows its term after two blanks or
// more and goes on in lines that start at column 26.
std::set<Entry> helpEntries(const std::string& text)
{
    const size_t column = 26;
    std::set<Entry> out;
    std::string section, term, what;
    bool keys = false;
    auto flush = [&]() {
        if (!term.empty())
            out.insert({ section, term, what });
        term.clear();
        what.clear();
    };
    for (const std::string& line : textLines(text)) {
        size_t indent = line.find_first_not_of(' ');
        if (indent == 0 || indent == std::string::npos)
            continue; // the usage and the description
        if (indent >= column) {
            what += (what.empty() ? "" : " ") + trimmed(line);
        } else if (line.back() == ':' && line.find("  ", indent) == std::string::npos
            && (indent == 1 || (indent == 2 && keys))) {
            flush();
            if (indent == 1)
                keys = line.find("the game's keys") != std::string::npos;
            section = lower(line.substr(indent, line.size() - indent - 1));
        } else {
            // A term has no two blanks in a row; a long one stands alone.
            flush();
            size_t end = line.find("  ", indent);
            term = line.substr(indent, end == std::string::npos ? std::string::npos : end - indent);
            what = end == std::string::npos ? "" : trimmed(line.substr(end));
        }
    }
    flush();
    return out;
}

// Roff as the help's own text: fonts dropped, escapes read.
std::string unroff(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
        } else if (s[i + 1] == 'f') {
            i += 2; // \fB, \fI, \fR
        } else if (s.compare(i, 4, "\\(dq") == 0) {
            out += '"';
            i += 3;
        } else {
            char c = s[++i];
            out += c == '-' ? "-" : c == 'e' ? "\\" : "";
        }
    }
    return out;
}

std::string unquoted(const std::string& s)
{
    return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

// The entries of the manual page: .TP, its term, its text; the sections of
// .SH and .SS, a screen of keys in italics after .PP.
std::set<Entry> manualEntries(const std::string& page)
{
    std::set<Entry> out;
    std::vector<std::string> all = textLines(page);
    std::string section;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& line = all[i];
        if (line.rfind(".SH ", 0) == 0 || line.rfind(".SS ", 0) == 0)
            section = lower(unroff(unquoted(line.substr(4))));
        else if (line == ".PP" && i + 1 < all.size())
            section = lower(unroff(all[++i]));
        else if (line == ".TP" && i + 2 < all.size()) {
            out.insert({ section, unroff(all[i + 1]), unroff(all[i + 2]) });
            i += 2;
        }
    }
    return out;
}

} // namespace

TEST_F(HostCommandLineTest, TheManualPageSaysWhatTheHelpOfEveryDeviceSays)
{
    HostProcess::Result man = run({ "--help-man" });
    ASSERT_EQ(man.status, 0) << man.err;
    EXPECT_EQ(man.out.rfind(".\\\"", 0), 0u) << "a comment first";
    EXPECT_NE(man.out.find("\n.TH FERNHILL 6 "), std::string::npos);
    std::set<Entry> manual = manualEntries(man.out);

    std::set<Entry> help;
    std::string devices = run({ "--list-devices" }).out;
    for (const std::string& line : textLines(devices)) {
        std::string name = line.substr(0, line.find(' '));
        HostProcess::Result r = run({ "--device", name, "--help" });
        ASSERT_EQ(r.status, 0) << name;
        std::set<Entry> each = helpEntries(r.out);
        help.insert(each.begin(), each.end());
    }
    for (const Entry& e : help)
        EXPECT_EQ(manual.count(e), 1u) << "only in --help: " << std::get<0>(e) << " / " << std::get<1>(e) << " / "
                                       << std::get<2>(e);
    for (const Entry& e : manual)
        EXPECT_EQ(help.count(e), 1u) << "only in the manual page: " << std::get<0>(e) << " / " << std::get<1>(e)
                                     << " / " << std::get<2>(e);
    EXPECT_GT(help.size(), 60u) << "the parsers found the entries";

    // As lintian reads it: man-db and groff have nothing to say.
    if (std::system("command -v man >/dev/null 2>&1") == 0) {
        std::string page = m_root.write("fernhill.6", man.out);
        HostProcess::Result check = HostProcess::run("/bin/sh",
            { "-c", "LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \"$0\" >/dev/null",
                page },
            {}, m_root.path());
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_EQ(check.err, "");
    }
}

// Without a display the window cannot open: one line naming the headless
// command and status 2, where it once went on in an invisible window for
// ever (SDL's invisible drivers are taken only when asked for by name).
TEST_F(HostCommandLineTest, WithoutADisplayItSaysSoAndEndsWithTwo)
{
    const std::string line = "fernhill: no display to open a window on (DISPLAY and WAYLAND_DISPLAY name none "
                             "that opens); without one the game plays headless: fernhill --headless --script FILE\n";
    const HostProcess::Environment cases[] = {
        { { "DISPLAY", "" }, { "WAYLAND_DISPLAY", "" }, { "SDL_VIDEODRIVER", "" } },
#if !defined(__SANITIZE_ADDRESS__)
        // No server there: SDL's own libraries (not instrumented) try it.
        { { "DISPLAY", ":4999" }, { "WAYLAND_DISPLAY", "" }, { "SDL_VIDEODRIVER", "" } },
#endif
    };
    std::string program = linkedData(m_root, "program", false);
    for (HostProcess::Environment env : cases) {
        SCOPED_TRACE(env["DISPLAY"]);
        env["HOME"] = m_root / "home";
        env["SDL_AUDIODRIVER"] = "dummy";
        HostProcess game(FERNHILL_GAME_PROGRAM, { "--program-dir", program }, env, m_root.path());
        HostProcess::Result r = game.wait(10000); // a program still running then is killed: status -1
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, line);
        EXPECT_EQ(r.out, "");
    }
}
