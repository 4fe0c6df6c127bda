// The real program with something other than a regular file in place of one
// of its data files or of its save file: a named pipe (an open of it would
// wait for a writer for ever) or a link to a device that never ends. The game
// must take it for a missing file: the run ends as it does with the file
// gone, with the same last frame, the same sound and the same save file.

#include "platform/tests/HostProcess.h"
#include "platform/tests/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Help, then a round on the third course (a save) and a drive: every kind
// of data file is read, the hit's sound at the strike.
const char kScript[] = "2500 char H\n2900 shot help\n3000 key enter\n3500 char N\n4000 key 3\n"
                       "7000 key enter\n7500 key enter\n15000 shot drive\n15100 close\n";

struct Outcome {
    int status = -1;
    std::string help, drive, sound, save;
};

class HostileFilesTest : public ::testing::Test {
protected:
    // A program directory of links to the built data files; `name` is left
    // out, or made by `make` in its place.
    Outcome run(const std::string& name, const std::function<void(const std::string&)>& make)
    {
        std::string dir = m_root / ("run" + std::to_string(m_runs++));
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(std::string(FERNHILL_DATA_DIR))) {
            std::string file = entry.path().filename().string();
            if (entry.is_regular_file() && file.rfind("fernhill", 0) != 0 && file != name)
                fs::create_symlink(entry.path(), dir + "/" + file);
        }
        if (make)
            make(dir + "/" + name);
        std::string script = m_root.write("script.txt", kScript);
        HostProcess game(FERNHILL_GAME_PROGRAM,
            { "--headless", "--program-dir", dir, "--script", script, "--out", dir, "--wav", dir + "/sound.wav" },
            { { "HOME", m_root / "home" }, { "XDG_DATA_HOME", "" } }, dir); // never the real user's folders
        Outcome o;
        o.status = game.wait(30000).status; // killed (-1) when it hangs
        o.help = readFileBytes(dir + "/help.png");
        o.drive = readFileBytes(dir + "/drive.png");
        o.sound = readFileBytes(dir + "/sound.wav");
        struct stat st { };
        if (::lstat((dir + "/fernhillgolf").c_str(), &st) == 0 && S_ISREG(st.st_mode))
            o.save = readFileBytes(dir + "/fernhillgolf");
        return o;
    }
    // The run with the file simply missing, once per file.
    const Outcome& missing(const std::string& name)
    {
        auto found = m_missing.find(name);
        if (found == m_missing.end())
            found = m_missing.emplace(name, run(name, nullptr)).first;
        return found->second;
    }

    TempFolder m_root;
    int m_runs = 0;
    std::map<std::string, Outcome> m_missing;
};

} // namespace

TEST_F(HostileFilesTest, APipeOrAnEndlessDeviceReadsAsAMissingFile)
{
    auto pipe = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    auto zero = [](const std::string& path) { fs::create_symlink("/dev/zero", path); };
    auto random = [](const std::string& path) { fs::create_symlink("/dev/urandom", path); };
    struct Case {
        const char* file;
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        { "fernhillgolf", "a pipe", pipe },
        { "golf0.bin", "a pipe", pipe },
        { "f13.bin", "a pipe", pipe },
        { "help.txt", "a pipe", pipe },
        { "music.wav", "a pipe", pipe },
        { "hit.wav", "a pipe", pipe },
        { "c2_holes_1-3", "a pipe", pipe },
        { "help.txt", "/dev/zero", zero },
        { "help.txt", "/dev/urandom", random },
        { "fernhillgolf", "/dev/urandom", random },
        { "golf0.bin", "/dev/urandom", random },
        { "c2_holes_1-3", "/dev/urandom", random },
    };
    for (const Case& c : cases) {
        std::string row = std::string(c.what) + " as " + c.file;
        const Outcome& expected = missing(c.file);
        ASSERT_EQ(expected.status, 0) << "without " << c.file;
        ASSERT_EQ(expected.save.size(), 40u) << "without " << c.file << ": the round's save";
        ASSERT_FALSE(expected.help.empty() || expected.drive.empty() || expected.sound.empty()) << c.file;
        Outcome o = run(c.file, c.make);
        EXPECT_EQ(o.status, 0) << row;
        EXPECT_TRUE(o.help == expected.help) << row << ": the help screen";
        EXPECT_TRUE(o.drive == expected.drive) << row << ": the drive";
        EXPECT_TRUE(o.sound == expected.sound) << row << ": the sound";
        EXPECT_TRUE(o.save == expected.save) << row << ": the save file";
    }
}
