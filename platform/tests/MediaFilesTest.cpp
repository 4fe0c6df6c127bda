// The checked read of a small host file (the window's icon): a regular file
// of bounded size is read whole; a named pipe, a device, a folder or a file
// beyond the bound is refused at once, never waited on or read to its end.

#include "platform/MediaFiles.h"
#include "platform/tests/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFileTest, ReadsARegularFileWholeUpToTheBound)
{
    TempFolder root;
    std::string bytes(5000, 'x');
    bytes[0] = 'B';
    bytes[4999] = 'M';
    std::string path = root.write("icon.bmp", bytes);
    std::vector<uint8_t> read;
    ASSERT_TRUE(device::readRegularFile(path, 5000, read));
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
    fs::create_symlink(path, root / "link.bmp");
    EXPECT_TRUE(device::readRegularFile(root / "link.bmp", 5000, read)) << "a link to a regular file";
    EXPECT_EQ(read.size(), 5000u);
    EXPECT_FALSE(device::readRegularFile(path, 4999, read)) << "one byte beyond the bound";
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(device::readRegularFile(root.write("empty.bmp", ""), 10, read));
    EXPECT_TRUE(read.empty());
}

TEST(ReadRegularFileTest, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    TempFolder root;
    std::vector<uint8_t> read { 1, 2, 3 };
    // Opened for reading in the usual way, a pipe waits for a writer for ever.
    ASSERT_EQ(::mkfifo((root / "pipe.bmp").c_str(), 0600), 0);
    EXPECT_FALSE(device::readRegularFile(root / "pipe.bmp", 1 << 20, read)) << "a named pipe";
    EXPECT_TRUE(read.empty());
    fs::create_symlink("/dev/zero", root / "zero.bmp");
    EXPECT_FALSE(device::readRegularFile(root / "zero.bmp", 1 << 20, read)) << "a device that never ends";
    fs::create_directories(root / "folder.bmp");
    EXPECT_FALSE(device::readRegularFile(root / "folder.bmp", 1 << 20, read)) << "a folder";
    EXPECT_FALSE(device::readRegularFile(root / "missing.bmp", 1 << 20, read)) << "no file";
}

} // namespace
