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

// A copy the installer put in place carries its mark: on Windows its save
// file goes to the application data though its folder could be written, so
// that uninstalling leaves the folder empty; the zip's copy has no mark and
// keeps its save beside it. Elsewhere the mark means nothing.
TEST_F(HostFilesTest, AnInstalledCopyKeepsItsSaveInTheApplicationDataOnWindows)
{
    usePrograms(m_root / "Installed");
    fs::create_directories(m_root / "Installed");
    std::ofstream(m_root / "Installed" / "installed.txt") << "installed\n";
    ASSERT_TRUE(writeFile(str("fernhillgolf"), bytes(40, 7)));
    fs::path kept = m_root / "AppData" / "Fernhill Golf" / "fernhillgolf";
    EXPECT_EQ(fs::exists(kept), kKeepsSavesApart);
    EXPECT_NE(fs::exists(m_root / "Installed" / "fernhillgolf"), kKeepsSavesApart);
    ByteArray back = allocByte(40);
    ASSERT_TRUE(readFile(str("fernhillgolf"), back));
    EXPECT_TRUE(same(back, bytes(40, 7)));

    // A folder named like the mark is no mark.
    usePrograms(m_root / "Unpacked");
    fs::create_directories(m_root / "Unpacked" / "installed.txt");
    ASSERT_TRUE(writeFile(str("fernhillgolf"), bytes(40, 8)));
    EXPECT_TRUE(fs::exists(m_root / "Unpacked" / "fernhillgolf"));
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
    // Each of the three opens gives what it finds: true when it opened and
    // read the file's first byte.
    auto opens = [&](const char* file) {
        Ref<String> name = String::copyOf(file, int32_t(std::strlen(file)));
        Ref<InputStream> in = InputStream::open(name);
        bool stream = in && in->readByte() == 'F';
        if (in)
            in->close();
        ByteArray a = bytes(5, 9);
        bool whole = readFile(name, a);
        EXPECT_EQ(a[0], whole ? 'F' : bytes(5, 9)[0]) << file << ": nothing is read";
        std::u16string path = utf16(game / file);
        std::FILE* f = openFileForReading(path.c_str());
        bool byPath = f && std::fgetc(f) == 'F';
        if (f)
            std::fclose(f);
        EXPECT_EQ(stream, whole) << file;
        EXPECT_EQ(stream, byPath) << file;
        return stream;
    };
    std::ofstream(game / "plain", std::ios::binary) << "Fore!";
    ASSERT_TRUE(opens("plain"));
    std::vector<const char*> cases;
#ifdef _WIN32
    // Every folder holds the device names; "nul" is the null device.
    cases.push_back("nul");
#else
    fs::create_symlink(game / "plain", game / "link");
    ASSERT_TRUE(opens("link")) << "a link to a file is the file";
    ASSERT_EQ(::mkfifo((game / "pipe").string().c_str(), 0600), 0);
    cases.push_back("pipe");
    fs::create_directory(game / "folder");
    cases.push_back("folder");
    for (const char* device : { "zero", "urandom" }) {
        fs::create_symlink(fs::path("/dev") / device, game / device);
        cases.push_back(device);
    }
    // An open that blocks ends the test instead of hanging it.
    ::alarm(60);
#endif
    for (const char* file : cases)
        EXPECT_FALSE(opens(file)) << file;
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
