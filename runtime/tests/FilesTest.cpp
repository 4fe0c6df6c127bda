/*
 * Checks the file layer against real files in a temporary folder. The fixture points the global
 * program directory at that folder, put() creates the input there, and the streams and whole-file
 * calls then find it by bare name. Path tests cover where the directory is cut and the longest
 * path accepted.
 */
#include "runtime/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("fernhill-files-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // The folder is passed without a closing slash; the expected path in the length test shows
        // that one is added.
        ASSERT_TRUE(setProgramDirectory(m_dir.string().c_str()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void put(const char* name, const std::string& bytes) { std::ofstream(m_dir / name, std::ios::binary) << bytes; }

    fs::path m_dir;
};

TEST(ProgramDirectoryTest, CutsAfterTheLastSeparator)
{
    struct Case {
        const char16_t* path;
        const char16_t* directory;
    } cases[] = {
        { u"\\Program Files\\Game\\Game.exe", u"\\Program Files\\Game\\" },
        { u"/opt/game/bin/fernhill", u"/opt/game/bin/" },
        { u"C:\\a/b\\c", u"C:\\a/b\\" },
        { u"Game.exe", u"" },
    };
    for (const Case& c : cases) {
        findProgramDirectory(c.path);
        EXPECT_EQ(std::u16string(programDirectory()), std::u16string(c.directory));
    }
}

TEST_F(FilesTest, LeadingSlashMakesNoDifference)
{
    put("golf0.bin", "abc");
    Ref<InputStream> a = InputStream::open(str("golf0.bin"));
    Ref<InputStream> b = InputStream::open(str("/golf0.bin"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->readByte(), 'a');
    EXPECT_EQ(b->readByte(), 'a');
    a->close();
    b->close();
    EXPECT_EQ(InputStream::open(str("missing.bin")), nullptr);
}

// A read that meets the end returns what it got, here 5 of 8; the next one returns -1. A closed
// stream answers the same way as one at its end.
TEST_F(FilesTest, ReadReportsEndOfFileAsMinusOne)
{
    put("data", "12345");
    Ref<InputStream> s = InputStream::open(str("data"));
    ASSERT_TRUE(s);
    ByteArray a = allocByte(8);
    EXPECT_EQ(s->read(a, 0, 8), 5);
    EXPECT_EQ(s->read(a, 0, 8), -1);
    EXPECT_EQ(s->readByte(), -1);
    s->close();
    EXPECT_EQ(s->read(a, 0, 1), -1);
    EXPECT_EQ(s->readByte(), -1);
}

TEST_F(FilesTest, ReadIsClippedToTheArray)
{
    put("data", std::string(64, 'x'));
    Ref<InputStream> s = InputStream::open(str("data"));
    ByteArray a = allocByte(4);
    EXPECT_EQ(s->read(a, 2, 100), 2); // never past the array's end
    // Offset 4 leaves no room in the array, so the result is -1 although the file still has bytes.
    EXPECT_EQ(s->read(a, 4, 1), -1);
    s->close();
}

// The result is false when the file cannot fill the array, yet the bytes that were there are
// stored: a, b, then the old 7 and 9.
TEST_F(FilesTest, ReadFileOfAShortFileKeepsTheRest)
{
    put("short", "ab");
    ByteArray a = allocByte(4);
    a[2] = 7;
    a[3] = 9;
    EXPECT_FALSE(readFile(str("short").get(), a));
    EXPECT_EQ(a[0], 'a');
    EXPECT_EQ(a[1], 'b');
    EXPECT_EQ(a[2], 7);
    EXPECT_EQ(a[3], 9);
    EXPECT_FALSE(readFile(str("absent").get(), a));
}

TEST_F(FilesTest, WriteThenReadRoundTrip)
{
    ByteArray a = allocByte(40);
    for (int i = 0; i < 40; ++i)
        a[i] = uint8_t(i * 7);
    ASSERT_TRUE(writeFile(str("fernhillgolf").get(), a));
    ByteArray b = allocByte(40);
    EXPECT_TRUE(readFile(str("fernhillgolf").get(), b));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(b[i], a[i]);
}

// The limit is 259 bytes plus the terminating zero. At 260 buildPath refuses, and opening and
// writing fail in turn without a shortened name being used.
TEST_F(FilesTest, TooLongPathsAreRefusedNotOverflowed)
{
    std::string dir = m_dir.string() + "/";
    // Name that makes directory + name exactly 259 bytes fits; one more does not.
    std::string fits(259 - dir.size(), 'n');
    std::string tooLong(260 - dir.size(), 'n');
    char path[kPathCapacity];
    EXPECT_TRUE(buildPath(fits.c_str(), path));
    EXPECT_EQ(std::string(path), dir + fits);
    EXPECT_FALSE(buildPath(tooLong.c_str(), path));
    Ref<String> name = String::copyOf(tooLong.c_str(), int32_t(tooLong.size()));
    EXPECT_EQ(InputStream::open(name), nullptr);
    EXPECT_FALSE(writeFile(name.get(), allocByte(1)));
}

} // namespace
