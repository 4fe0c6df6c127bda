// The host's file calls under the runtime's file operations: a save replaces
// the old file, the save folder follows the program directory's rights, and
// (on Windows) any folder name works. Built for Windows as well, where it
// runs under Wine.

#include "runtime/Files.h"
#include "runtime/HostFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool kKeepsSavesApart = true;
#else
constexpr bool kKeepsSavesApart = false;
#endif

void setEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

std::u16string utf16(const fs::path& p)
{
    std::u16string s = p.u16string();
    return s;
}

ByteArray bytes(int n, int seed)
{
    ByteArray a = allocByte(n);
    for (int i = 0; i < n; ++i)
        a[i] = uint8_t(i * 13 + seed);
    return a;
}

class HostFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        m_root = fs::temp_directory_path() / ("fernhill-host-files-" + std::to_string(random()));
        fs::create_directories(m_root / "Game");
        m_savedAppData = std::getenv("APPDATA") ? std::getenv("APPDATA") : "";
        setEnvironment("APPDATA", (m_root / "AppData").string());
        usePrograms(m_root / "Game");
    }
    void TearDown() override
    {
        setEnvironment("APPDATA", m_savedAppData);
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    // The program directory is the folder of a program file in dir.
    void usePrograms(const fs::path& dir)
    {
        std::u16string program = utf16(dir / "fernhill.exe");
        findProgramDirectory(program.c_str());
    }
    static bool same(const ByteArray& a, const ByteArray& b)
    {
        if (a.length() != b.length())
            return false;
        for (int i = 0; i < a.length(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    fs::path m_root;
    std::string m_savedAppData;
};

TEST_F(HostFilesTest, ASaveReplacesTheOldFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(writeFile(str("fernhillgolf"), bytes(40, 1)));
    ASSERT_TRUE(writeFile(str("fernhillgolf"), bytes(40, 2))) << "the second save must replace the first";
    ByteArray back = allocByte(40);
    ASSERT_TRUE(readFile(str("fernhillgolf"), back));
    EXPECT_TRUE(same(back, bytes(40, 2)));
    EXPECT_FALSE(fs::exists(m_root / "Game" / "fernhillgolf.new"));
}

TEST_F(HostFilesTest, AWritableProgramDirectoryKeepsTheSaveFileAndNoProbe)
{
    EXPECT_EQ(std::u16string(saveDirectory()), std::u16string(programDirectory()));
    ASSERT_TRUE(writeFile(str("fernhillgolf"), bytes(40, 3)));
    EXPECT_EQ(fs::file_size(m_root / "Game" / "fernhillgolf"), 40u);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(m_root / "Game")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "the probe of the program directory leaves nothing behind";
    EXPECT_FALSE(fs::exists(m_root / "AppData"));
}

// A program directory in which no file can be created: on Windows the save
// file goes to "Fernhill Golf" in the user's application data, the same 40
// bytes; elsewhere it stays in the program directory, and the save fails.
TEST_F(HostFilesTest, AProgramDirectoryThatCannotBeWrittenSendsTheSaveElsewhereOnWindows)
{
    usePrograms(m_root / "Missing" / "Game");
    bool saved = writeFile(str("fernhillgolf"), bytes(40, 4));
    EXPECT_EQ(saved, kKeepsSavesApart);
    if (!kKeepsSavesApart) {
        EXPECT_EQ(std::u16string(saveDirectory()), std::u16string(programDirectory()));
        return;
    }
    fs::path kept = m_root / "AppData" / "Fernhill Golf" / "fernhillgolf";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(fs::file_size(kept), 40u);
    ByteArray back = allocByte(40);
    ASSERT_TRUE(readFile(str("fernhillgolf"), back));
    EXPECT_TRUE(same(back, bytes(40, 4)));
    // Data files are still read from the program directory.
    EXPECT_EQ(InputStream::open(str("fernhillgolf")), nullptr);
    // Back in a writable program directory the save file is kept there.
    usePrograms(m_root / "Game");
    ASSERT_TRUE(writeFile(str("fernhillgolf"), bytes(40, 5)));
    EXPECT_TRUE(fs::exists(m_root / "Game" / "fernhillgolf"));
}

TEST_F(HostFilesTest, WithoutAnApplicationDataFolderTheSaveStaysInTheProgramDirectory)
{
    setEnvironment("APPDATA", "");
    usePrograms(m_root / "Missing" / "Game");
    EXPECT_FALSE(writeFile(str("fernhillgolf"), bytes(40, 6)));
    EXPECT_EQ(std::u16string(saveDirectory()), std::u16string(programDirectory()));
}

// The handheld narrows folder names to 8 bits; on Windows they are kept
// whole, so a player's folder with any name works.
TEST_F(HostFilesTest, AFolderNameBeyondEightBitsWorksOnWindows)
{
    if (!kKeepsSavesApart)
        GTEST_SKIP() << "this host narrows the program directory to 8-bit text, as the handheld does";
    fs::path dir = m_root / fs::path(u8"Zo\u00eb \u65e5\u672c \U0001F3CC");
    fs::create_directories(dir);
    std::ofstream(dir / "help.txt", std::ios::binary) << "Fore!";
    usePrograms(dir);
    Ref<InputStream> in = InputStream::open(str("help.txt"));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->readByte(), 'F');
    in->close();
    ASSERT_TRUE(writeFile(str("fernhillgolf"), bytes(40, 7)));
    EXPECT_EQ(fs::file_size(dir / "fernhillgolf"), 40u);
}

// Only a regular file (or a link to one) opens, and opening never waits: a
// named pipe without a writer would block an open for ever, and a device
// such as /dev/zero never ends. Every reader of the game gets "missing" for
// them, the sound player's open by a full path included.
TEST_F(HostFilesTest, WhatIsNotARegularFileCountsAsMissing)
{
    fs::path game = m_root / "Game";
    std::ofstream(game / "plain", std::ios::binary) << "Fore!";
    struct Case {
        const char* name;
        bool opens;
    };
    std::vector<Case> cases = { { "plain", true } };
#ifdef _WIN32
    // Every folder holds the device names; "nul" is the null device.
    cases.push_back({ "nul", false });
#else
    fs::create_symlink(game / "plain", game / "link");
    cases.push_back({ "link", true });
    ASSERT_EQ(::mkfifo((game / "pipe").string().c_str(), 0600), 0);
    cases.push_back({ "pipe", false });
    fs::create_directory(game / "folder");
    cases.push_back({ "folder", false });
    for (const char* device : { "zero", "urandom" }) {
        fs::create_symlink(fs::path("/dev") / device, game / device);
        cases.push_back({ device, false });
    }
    // An open that blocks ends the test instead of hanging it.
    ::alarm(60);
#endif
    for (const Case& c : cases) {
        Ref<String> name = String::copyOf(c.name, int32_t(std::strlen(c.name)));
        Ref<InputStream> in = InputStream::open(name);
        EXPECT_EQ(bool(in), c.opens) << c.name;
        if (in) {
            EXPECT_EQ(in->readByte(), 'F') << c.name;
            in->close();
        }
        ByteArray a = bytes(5, 9);
        EXPECT_EQ(readFile(name, a), c.opens) << c.name;
        EXPECT_EQ(a[0], c.opens ? 'F' : bytes(5, 9)[0]) << c.name << ": nothing is read";
        std::u16string path = utf16(game / c.name);
        std::FILE* f = openFileForReading(path.c_str());
        EXPECT_EQ(f != nullptr, c.opens) << c.name;
        if (f)
            std::fclose(f);
    }
#ifndef _WIN32
    ::alarm(0);
#endif
}

TEST(HostPathTest, AppendingADirectoryThatDoesNotFitIsRefused)
{
    std::u16string dir(300, u'd');
    char path[kPathCapacity];
    int n = 0;
    EXPECT_FALSE(hostAppendDirectory(dir.c_str(), path, n, kPathCapacity));
    EXPECT_LT(n, kPathCapacity);
}

} // namespace
