// writeFile replaces a file through a temporary file and a rename: whatever
// step fails or wherever the process dies, the file holds either all of its
// old bytes or all of its new ones.

#include "runtime/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Length of each saved pattern. bytesOf reads exactly this many bytes, and the kill offsets 0 to
// 39 below assume it.
constexpr int kLength = 40;

// Fault state of the calls below (tests only, one at a time).
int s_writeLimit = -1; // bytes a write lets through; -1: all
int s_killAfterBytes = -1; // the process dies once this many bytes are written
bool s_failSync = false;
bool s_failClose = false;
bool s_failOpen = false;
bool s_failRename = false;
bool s_killBeforeRename = false;
// The calls of the last saves in order, each with the path it was given.
std::vector<std::string> s_calls;

// Both limits apply to a single call, not to the file as a whole, and a write that just fits
// passes unchanged: with a limit of 20, 20 bytes go through and 40 are cut.
std::size_t faultyWrite(const void* data, std::size_t size, std::size_t count, std::FILE* file)
{
    std::size_t n = size * count;
    if (s_killAfterBytes >= 0 && n > std::size_t(s_killAfterBytes)) {
        std::fwrite(data, 1, std::size_t(s_killAfterBytes), file);
        // SIGKILL ends the process without flushing stdio, so the partial bytes must be pushed out
        // first or they would be missing from the file on disk.
        std::fflush(file);
        std::raise(SIGKILL);
    }
    if (s_writeLimit >= 0 && n > std::size_t(s_writeLimit)) {
        errno = ENOSPC;
        return std::fwrite(data, 1, std::size_t(s_writeLimit), file);
    }
    return std::fwrite(data, size, count, file);
}

const FileCalls& faultyCalls()
{
    static const FileCalls calls = {
        [](const char* path, const char* mode) -> std::FILE* {
            s_calls.push_back(std::string("open ") + path);
            if (s_failOpen) {
                errno = EACCES; // a read-only folder
                return nullptr;
            }
            return systemFileCalls().open(path, mode);
        },
        faultyWrite,
        [](std::FILE* file) {
            if (s_failSync) {
                errno = ENOSPC; // a full disk shows when the data is flushed
                return -1;
            }
            return systemFileCalls().sync(file);
        },
        [](std::FILE* file) {
            int result = systemFileCalls().close(file);
            return s_failClose ? -1 : result;
        },
        [](const char* from, const char* to) {
            s_calls.push_back(std::string("rename ") + from + " " + to);
            if (s_killBeforeRename)
                std::raise(SIGKILL);
            return s_failRename ? -1 : systemFileCalls().rename(from, to);
        },
        [](const char* path) {
            s_calls.push_back(std::string("remove ") + path);
            return systemFileCalls().remove(path);
        },
        [](const char* path) {
            s_calls.push_back(std::string("sync folder of ") + path);
            return systemFileCalls().syncFolder(path);
        },
    };
    return calls;
}

// Patterns with seeds 1, 2 and 3 differ at every index, so a mixture of old and new bytes matches
// none of them. Values wrap at 256: seed 1 ends with 1 + 39 * 7 = 274, stored as 18.
ByteArray pattern(int seed)
{
    ByteArray a = allocByte(kLength);
    for (int i = 0; i < kLength; ++i)
        a[i] = uint8_t(seed + i * 7);
    return a;
}

// The array must hold at least kLength bytes; its own length is not consulted.
std::string bytesOf(const ByteArray& a) { return std::string(reinterpret_cast<const char*>(a.data()), kLength); }

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("fernhill-replace-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        ASSERT_TRUE(setProgramDirectory(m_dir.string().c_str()));
        ASSERT_TRUE(writeFile(str("fernhillgolf"), pattern(1)));
        s_writeLimit = s_killAfterBytes = -1;
        s_failSync = s_failClose = s_failOpen = s_failRename = s_killBeforeRename = false;
        s_calls.clear();
        setFileCalls(&faultyCalls());
    }
    void TearDown() override
    {
        setFileCalls(nullptr);
        fs::remove_all(m_dir);
    }

    std::string saved() const { return contents(m_dir / "fernhillgolf"); }
    bool temporaryLeft() const { return fs::exists(m_dir / "fernhillgolf.new"); }
    // A missing file gives an empty string, just as an empty file does.
    static std::string contents(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs a save in a child that dies on the way; the child's exit status.
    int saveInDyingChild()
    {
        // The child inherits a copy of the fault flags and the program directory, so its save
        // meets the same fault while its death spares the test process.
        pid_t child = fork();
        if (child == 0) {
            writeFile(str("fernhillgolf"), pattern(2));
            // Reached only if the fault did not strike. The status then shows a normal exit, which
            // the callers reject; _exit also keeps the child from running the parent's exit
            // handlers.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    fs::path m_dir;
};

TEST_F(FileReplaceTest, ASaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    EXPECT_TRUE(writeFile(str("fernhillgolf"), pattern(2)));
    EXPECT_EQ(saved(), bytesOf(pattern(2)));
    EXPECT_FALSE(temporaryLeft());
}

// A power cut after the rename must not bring the old file back: the
// folder that holds the new entry is synced once the rename is done.
TEST_F(FileReplaceTest, TheFolderIsSyncedAfterTheRename)
{
    EXPECT_TRUE(writeFile(str("fernhillgolf"), pattern(2)));
    std::string file = (m_dir / "fernhillgolf").string();
    std::vector<std::string> expected
        = { "open " + file + ".new", "rename " + file + ".new " + file, "sync folder of " + file };
    EXPECT_EQ(s_calls, expected);
}

TEST_F(FileReplaceTest, AWriteFailingAtAnyByteKeepsTheOldFile)
{
    // Stops at 39 because a limit of 40 would let the whole write through.
    for (int k = 0; k < kLength; ++k) {
        s_writeLimit = k;
        EXPECT_FALSE(writeFile(str("fernhillgolf"), pattern(2))) << "byte " << k;
        EXPECT_EQ(saved(), bytesOf(pattern(1))) << "byte " << k;
        EXPECT_FALSE(temporaryLeft()) << "byte " << k;
    }
}

TEST_F(FileReplaceTest, EveryOtherFailingStepKeepsTheOldFile)
{
    struct Case {
        const char* what;
        bool* flag;
    } cases[] = {
        { "a full disk at the flush", &s_failSync },
        { "a failing close", &s_failClose },
        { "a read-only folder", &s_failOpen },
        { "a failing rename", &s_failRename },
    };
    // One flag is raised per round and lowered again, so each failure is seen alone.
    for (const Case& c : cases) {
        *c.flag = true;
        EXPECT_FALSE(writeFile(str("fernhillgolf"), pattern(2))) << c.what;
        EXPECT_EQ(saved(), bytesOf(pattern(1))) << c.what;
        EXPECT_FALSE(temporaryLeft()) << c.what;
        *c.flag = false;
    }
    // A failed save must leave nothing behind that blocks a later one.
    EXPECT_TRUE(writeFile(str("fernhillgolf"), pattern(3))) << "the faults have passed";
    EXPECT_EQ(saved(), bytesOf(pattern(3)));
}

// A killed process cannot clean up, so the complete temporary file stays behind. The next save has
// to cope with that leftover and still end with just the new file.
TEST_F(FileReplaceTest, AKillBeforeTheRenameKeepsTheOldFileAndTheNextSaveWins)
{
    s_killBeforeRename = true;
    int status = saveInDyingChild();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(saved(), bytesOf(pattern(1)));
    EXPECT_EQ(contents(m_dir / "fernhillgolf.new"), bytesOf(pattern(2))) << "it died after the temporary file";
    // The parent's own flag is still set; without this reset the next save would kill the test
    // process itself.
    s_killBeforeRename = false;
    EXPECT_TRUE(writeFile(str("fernhillgolf"), pattern(3)));
    EXPECT_EQ(saved(), bytesOf(pattern(3)));
    EXPECT_FALSE(temporaryLeft());
}

// A pipe under the temporary name: opening it to write would wait for a
// reader for ever. The save fails at once and clears the way; the next save
// succeeds.
TEST_F(FileReplaceTest, APipeAsTheTemporaryFileFailsOneSaveWithoutWaiting)
{
    fs::path temporary = m_dir / "fernhillgolf.new";
    ASSERT_EQ(::mkfifo(temporary.string().c_str(), 0600), 0);
    ::alarm(60); // a save that waits ends the test instead of hanging it
    EXPECT_FALSE(writeFile(str("fernhillgolf"), pattern(2)));
    ::alarm(0);
    EXPECT_EQ(saved(), bytesOf(pattern(1)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
    EXPECT_TRUE(writeFile(str("fernhillgolf"), pattern(3)));
    EXPECT_EQ(saved(), bytesOf(pattern(3)));
}

// What start-up does about such a kill: the stale temporary file goes, the
// save file stays as it was.
TEST_F(FileReplaceTest, TheTemporaryFileOfAKilledSaveIsRemoved)
{
    s_killBeforeRename = true;
    ASSERT_TRUE(WIFSIGNALED(saveInDyingChild()));
    ASSERT_TRUE(temporaryLeft());
    removeTemporaryFile(str("fernhillgolf"));
    EXPECT_FALSE(temporaryLeft());
    EXPECT_EQ(saved(), bytesOf(pattern(1)));
    removeTemporaryFile(str("fernhillgolf")); // nothing left to remove: no harm
    EXPECT_EQ(saved(), bytesOf(pattern(1)));
}

TEST_F(FileReplaceTest, AKillInTheMiddleOfTheWriteKeepsTheOldFile)
{
    // Nothing written, one byte, half, and all but the last byte. From the second round on, the
    // save also meets the temporary file of the previous kill.
    for (int k : { 0, 1, 20, 39 }) {
        s_killAfterBytes = k;
        int status = saveInDyingChild();
        ASSERT_TRUE(WIFSIGNALED(status)) << "byte " << k;
        EXPECT_EQ(saved(), bytesOf(pattern(1))) << "byte " << k;
    }
}

// The target's 259 characters fit, but the added ".new" makes 263. The save must be refused as a
// whole and not fall back to writing the target directly.
TEST_F(FileReplaceTest, ANameWhoseTemporaryPathWouldNotFitIsRefused)
{
    std::string dir = m_dir.string() + "/";
    std::string fits(259 - dir.size(), 'n'); // the file's own path just fits
    Ref<String> name = String::copyOf(fits.c_str(), int32_t(fits.size()));
    EXPECT_FALSE(writeFile(name, pattern(2)));
    EXPECT_FALSE(fs::exists(m_dir / fits));
}

// Filling the array counts as success: 40 of the 100 bytes are read and the rest is ignored.
TEST_F(FileReplaceTest, AnOverLongFileIsReadOnlyUpToTheArray)
{
    std::ofstream(m_dir / "long", std::ios::binary) << std::string(100, 'x');
    ByteArray a = allocByte(kLength);
    EXPECT_TRUE(readFile(str("long"), a));
    EXPECT_EQ(bytesOf(a), std::string(kLength, 'x'));
}

} // namespace
