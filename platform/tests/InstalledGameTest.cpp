// The game as `cmake --install` lays it out: the files of an install, its
// data read from share/games/fernhill, and the save file in the user's data
// folder.

#include "platform/DataManifest.h"
#include "platform/MediaFiles.h"
#include "platform/tests/HostProcess.h"
#include "platform/tests/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// New Game, then the first course: a round starts and the save file is written.
const char kStartARound[] = "2500 key enter\n3000 key enter\n5000 shot aim\n";
// Only the title and the menu.
const char kLookOnly[] = "2500 shot menu\n";

// Google Test builds a new fixture for each test, so each one works on its own fresh install and
// may damage its files or leave a save behind.
class InstalledGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_prefix = m_root / "usr";
        HostProcess::Result r = HostProcess::run(
            FERNHILL_CMAKE, { "--install", FERNHILL_BUILD_TREE, "--prefix", m_prefix }, {}, m_root.path());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // partial install.
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        m_game = m_prefix + "/games/fernhill";
        m_data = m_prefix + "/share/games/fernhill";
    }
    // The installed program, headless, as a user whose home is home/.
    HostProcess::Result play(const char* script, HostProcess::Environment env = {})
    {
        std::string path = m_root.write("script.txt", script);
        // emplace leaves a key that is already there, so a test's own HOME or XDG_DATA_HOME wins
        // over these defaults. The empty value makes HostProcess unset the variable, whatever the
        // developer's session has in it.
        env.emplace("HOME", m_root / "home");
        env.emplace("XDG_DATA_HOME", "");
        return HostProcess::run(m_game, { "--headless", "--script", path, "--out", m_root.path() }, env, m_root.path());
    }
    // Holds only for runs without XDG_DATA_HOME; a test that sets it must look below that folder
    // instead.
    std::string userFolder() const { return m_root / "home/.local/share/fernhill"; }

    TempFolder m_root;
    std::string m_prefix, m_game, m_data;
};

} // namespace

TEST_F(InstalledGameTest, TheInstallHoldsTheProgramItsDataAndItsDesktopFiles)
{
    struct stat st { };
    ASSERT_EQ(::stat(m_game.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXOTH) << "everybody may run it";
    device::DataManifest m;
    std::string error;
    // The list read here feeds both the sum check and the name search below, so the test ends if
    // it cannot be read.
    ASSERT_TRUE(device::readManifest(m_data, m, error)) << error;
    EXPECT_TRUE(device::verifyDataFiles(m_data, m, error)) << error;
    // A different question from the sums: whether these files are in the list at all.
    for (const char* name : { "golf0.bin", "f13.bin", "c2_holes_16-18", "arrow", "music.wav", "help.txt" })
        EXPECT_TRUE(std::any_of(m.files.begin(), m.files.end(), [&](auto& f) { return f.name == name; })) << name;
    EXPECT_TRUE(fs::exists(m_data + "/fernhill-icon.bmp")) << "the window's icon";
    std::string id = FERNHILL_APP_ID;
    // The line breaks on both sides make this match a whole line, so "TryExec=fernhill" or
    // "Exec=fernhill --headless" would not do.
    EXPECT_NE(readFileBytes(m_prefix + "/share/applications/" + id + ".desktop").find("\nExec=fernhill\n"),
        std::string::npos);
    EXPECT_NE(readFileBytes(m_prefix + "/share/metainfo/" + id + ".metainfo.xml").find("<id>" + id + "</id>"),
        std::string::npos);
    EXPECT_TRUE(fs::exists(m_prefix + "/share/lintian/overrides/fernhill"));
    for (int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        // For 16 the path holds 16x16/apps, and the picture itself must then measure 16 by 16: a
        // file put in the wrong size's folder fails here.
        std::string icon = m_prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size)
            + "/apps/" + id + ".png";
        int w = 0, h = 0;
        std::vector<uint32_t> rgb;
        ASSERT_TRUE(device::readPng(icon, w, h, rgb)) << icon;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
    // The validators are optional: "command -v" succeeds only where the tool is found, and
    // elsewhere the check is skipped without failing the test.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        std::string check = "desktop-file-validate '" + m_prefix + "/share/applications/" + id + ".desktop'";
        EXPECT_EQ(std::system(check.c_str()), 0) << check;
    }
    if (std::system("command -v appstreamcli >/dev/null 2>&1") == 0) {
        std::string check
            = "appstreamcli validate --no-net '" + m_prefix + "/share/metainfo/" + id + ".metainfo.xml' >/dev/null";
        EXPECT_EQ(std::system(check.c_str()), 0) << check;
    }
}

TEST_F(InstalledGameTest, TheInstallDocumentsItself)
{
    auto gunzip = [&](const std::string& path) {
        // The path follows the command text as an argument of its own and becomes $0 in the shell,
        // so a space or quote in it needs no escaping. A failed unpacking is reported, but the
        // test goes on with whatever output there was.
        HostProcess::Result r = HostProcess::run("/bin/sh", { "-c", "gzip -dc \"$0\"", path }, {}, m_root.path());
        EXPECT_EQ(r.status, 0) << path << ": " << r.err;
        return r.out;
    };
    // The manual page is what the installed program says of itself.
    HostProcess::Result man = HostProcess::run(m_game, { "--help-man" }, {}, m_root.path());
    ASSERT_EQ(man.status, 0) << man.err;
    EXPECT_EQ(gunzip(m_prefix + "/share/man/man6/fernhill.6.gz"), man.out);

    // The copyright file names the project's licence with its text, and the fonts'.
    std::string doc = m_prefix + "/share/doc/fernhill";
    std::string copyright = readFileBytes(doc + "/copyright");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the line, not whether it contains it.
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026-2027 Fernhill Golf developers\nLicense: MIT\n"),
        std::string::npos);
    // These patterns follow the file's layout: each line of a licence's text is indented by one
    // space, and a blank line within it is written as " .".
    EXPECT_NE(copyright.find("\nLicense: MIT\n Permission is hereby granted, free of charge,"), std::string::npos);
    EXPECT_NE(copyright.find("\n .\n THE SOFTWARE IS PROVIDED \"AS IS\""), std::string::npos);
    EXPECT_NE(copyright.find("\nLicense: Bitstream-Vera\n Permission is hereby granted"), std::string::npos);
    // Three line breaks in a row would be two empty lines together, where a single one separates
    // the paragraphs.
    EXPECT_EQ(copyright.find("\n\n\n"), std::string::npos);
    std::string changelog = gunzip(doc + "/changelog.gz");
    // The first entry must be for the version being built, so raising the version without a new
    // changelog entry fails here.
    EXPECT_EQ(changelog.rfind(std::string("fernhill (") + FERNHILL_VERSION + ") ", 0), 0u) << changelog;

    // The screenshots of the AppStream description, at the VGA Pocket PC's size.
    for (const char* shot : { "title", "aiming", "map", "result" }) {
        int w = 0, h = 0;
        std::vector<uint32_t> rgb;
        ASSERT_TRUE(device::readPng(doc + "/screenshots/" + shot + ".png", w, h, rgb)) << shot;
        EXPECT_EQ(w, 480);
        EXPECT_EQ(h, 640);
    }

    std::string id = FERNHILL_APP_ID;
    std::string metainfo = readFileBytes(m_prefix + "/share/metainfo/" + id + ".metainfo.xml");
    for (const char* part : { "<project_license>MIT</project_license>",
             "<developer_name>Fernhill Golf developers</developer_name>", "<content_rating type=\"oars-1.1\"/>",
             "<li>The first release: " })
        EXPECT_NE(metainfo.find(part), std::string::npos) << part;
    // The pattern stops at the opening quote of the date, so it ties the release to the built
    // version and accepts whatever day is given.
    EXPECT_NE(metainfo.find(std::string("<release version=\"") + FERNHILL_VERSION + "\" date=\""), std::string::npos);

    // Where the screenshots are published, the description lists them with
    // their captions and sizes, and stays valid.
    std::string listed = m_root / "listed.metainfo.xml";
    // Runs the template through CMake's script mode, where the -D values must stand before -P to
    // be seen by the script. The result goes to a file of its own, so the installed description
    // stays untouched.
    HostProcess::Result write = HostProcess::run(FERNHILL_CMAKE,
        { "-DTEMPLATE=" + std::string(FERNHILL_BUILD_TREE) + "/install-files/metainfo.xml.in",
            "-DURL=https://example.org/fernhill/", "-DSHOTS=" + doc + "/screenshots", "-DOUT=" + listed, "-P",
            std::string(FERNHILL_SOURCE_DIR) + "/cmake/WriteMetainfo.cmake" },
        {}, m_root.path());
    ASSERT_EQ(write.status, 0) << write.err;
    std::string withShots = readFileBytes(listed);
    // The title picture must be the default one, and its address must be the base URL, which
    // already ends in a slash, followed directly by the file's name.
    EXPECT_NE(withShots.find("<screenshot type=\"default\">\n      <caption>The main menu over the first hole</caption>\n"
                             "      <image type=\"source\" width=\"480\" height=\"640\">"
                             "https://example.org/fernhill/title.png</image>"),
        std::string::npos)
        << withShots;
    size_t shots = 0;
    // Each search starts one character after the last match; without that step it would find the
    // same caption for ever. The count must equal the four pictures checked above.
    for (size_t at = 0; (at = withShots.find("<caption>", at)) != std::string::npos; ++at)
        ++shots;
    EXPECT_EQ(shots, 4u);
    if (std::system("command -v appstreamcli >/dev/null 2>&1") == 0) {
        // Stricter than the check of the installed file, and run through HostProcess so that the
        // validator's own words can be shown when it fails.
        HostProcess::Result check
            = HostProcess::run("appstreamcli", { "validate", "--no-net", "--pedantic", listed }, {}, m_root.path());
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

// The build's screenshots come from an input script: at each shot the game
// shows the screen the picture is named after (what the frame log says the
// player sees then). The result panel's picture is the autoplayer's own.
TEST(AppStreamScreenshots, EachShotOfTheScriptShowsItsScreen)
{
    // From the name of a shot to the word the frame log uses for its screen; the two can differ,
    // as with title and menus.
    const std::map<std::string, std::string> screens = { { "title", "menus" }, { "aiming", "aiming-idle" },
        { "map", "map" } };
    std::string script = std::string(FERNHILL_SOURCE_DIR) + "/platform/install/screenshots.txt";
    TempFolder root;
    HostProcess::Result log = HostProcess::run(FERNHILL_GAME_FRAMES,
        { "--data", FERNHILL_DATA_DIR, "--device", "pocketpc-vga", "--script", script }, {}, root.path());
    ASSERT_EQ(log.status, 0) << log.err;
    // A frame line: number, time, what the player sees, state, hash.
    std::vector<std::pair<long, std::string>> frames;
    // A line that does not begin with two numbers and a word fails the extraction and is passed
    // over, so other output among the frame lines does no harm.
    for (const std::string& line : textLines(log.out)) {
        std::istringstream in(line);
        long number = 0, time = 0;
        std::string seen;
        if (in >> number >> time >> seen)
            frames.emplace_back(time, seen);
    }
    // Without this an unreadable log would show up below as wrong screens instead of as its own
    // failure.
    ASSERT_FALSE(frames.empty()) << log.out;
    size_t shots = 0;
    for (const std::string& line : textLines(readFileBytes(script))) {
        std::istringstream in(line);
        long time = 0;
        std::string command, name;
        // Lines with fewer than three words, and those with another command, are no shots. "5000
        // shot aim" would count, "15100 close" would not.
        if (!(in >> time >> command >> name) || command != "shot")
            continue;
        ++shots;
        // Checked before the lookup below, since at() throws for a name that is not in the map.
        ASSERT_EQ(screens.count(name), 1u) << name << " is a screenshot of no known screen";
        std::string seen;
        // Keeps the last frame logged at or before the shot, which relies on the log being in
        // order of time. With frames at 2400 and 2600, a shot at 2500 is judged by the one at
        // 2400. If no frame is early enough, seen stays empty and the comparison fails.
        for (const auto& [at, what] : frames)
            if (at <= time)
                seen = what;
        EXPECT_EQ(seen, screens.at(name)) << "the shot " << name << " at " << time << " ms";
    }
    // The loop judges only the shots it meets, so a shot dropped from the script is noticed here.
    EXPECT_EQ(shots, screens.size());
}

TEST_F(InstalledGameTest, TheSaveFileLandsInTheUsersDataFolder)
{
    HostProcess::Result r = play(kStartARound);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string save = readFileBytes(userFolder() + "/fernhillgolf");
    EXPECT_EQ(save.size(), 40u);
    EXPECT_FALSE(fs::exists(m_data + "/fernhillgolf")) << "nothing is written beside the installed data";
    // The user's folder holds links to the installed data, which lets the game find its data and
    // its save in one directory.
    EXPECT_EQ(linkTarget(userFolder() + "/golf0.bin"), m_data + "/golf0.bin");
    EXPECT_TRUE(fs::exists(m_root / "aim.png"));

    // The same round in a program directory of its own, as development and
    // tests run the game: the same 40 bytes.
    std::string links = m_root / "links";
    // Builds by hand a folder of links to the files the manifest names, with no save in it, so a
    // save found there later comes from this run.
    fs::create_directories(links);
    device::DataManifest m;
    std::string error;
    ASSERT_TRUE(device::readManifest(m_data, m, error)) << error;
    for (const device::DataFile& f : m.files)
        fs::create_symlink(m_data + "/" + f.name, links + "/" + f.name);
    std::string script = m_root.write("script.txt", kStartARound);
    r = HostProcess::run(m_game,
        { "--headless", "--program-dir", links, "--script", script, "--out", m_root / "links" },
        { { "HOME", m_root / "home" } }, m_root.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // Byte for byte the save from the user's folder: where the game runs must not change what it
    // writes.
    EXPECT_EQ(readFileBytes(links + "/fernhillgolf"), save);

    // XDG_DATA_HOME names the data folder.
    r = play(kStartARound, { { "XDG_DATA_HOME", m_root / "xdg" } });
    ASSERT_EQ(r.status, 0) << r.err;
    // The program's own folder name is added below XDG_DATA_HOME. This run starts with no save
    // there, so equal bytes mean the round was written anew.
    EXPECT_EQ(readFileBytes(m_root / "xdg/fernhill/fernhillgolf"), save);
}

TEST_F(InstalledGameTest, AnExistingSaveFileIsNeverLost)
{
    // Values unlike those of a round just begun, so a save replaced by a new one would differ. The
    // string holds all 40 bytes, zeros included, and is compared whole.
    std::string save(40, '\0');
    save[0] = 3; // three holes played
    save[2] = 14; // fourteen strokes
    save[10] = 1; // on the second course
    // Put in place before the first start, at the path userFolder() gives, so the game has to
    // create its links around an existing save.
    m_root.write("home/.local/share/fernhill/fernhillgolf", save);
    HostProcess::Result r = play(kLookOnly);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFileBytes(userFolder() + "/fernhillgolf"), save);

    // A damaged install is named and stops the start; the save stays.
    fs::permissions(m_data + "/f13.bin", fs::perms::owner_write, fs::perm_options::add);
    // One byte more is enough to change the sum. The temporary stream closes at the end of the
    // statement, so the byte is in the file before the game starts.
    std::ofstream(m_data + "/f13.bin", std::ios::binary | std::ios::app) << "x";
    r = play(kLookOnly);
    // An exact status, because a program that could not be started would give 127 and one that
    // hung or crashed -1.
    EXPECT_EQ(r.status, 2);
    // All of standard error is compared, so a second message would fail the test too.
    EXPECT_EQ(r.err, "fernhill: " + m_data + "/f13.bin is damaged: its SHA-256 sum differs from fernhill.manifest's\n");
    EXPECT_EQ(readFileBytes(userFolder() + "/fernhillgolf"), save);
}
