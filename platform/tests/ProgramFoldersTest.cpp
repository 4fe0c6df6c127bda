// Which program directory the host gives the game, for each layout of the
// data and each option.

#include "platform/ProgramFolders.h"
#include "platform/Sha256.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Runs the folder search on made-up layouts, with m_env standing in for the environment so the
// developer's own settings have no say. m_folders is not reset between searches, so read it only
// after one that succeeded.
class ProgramFoldersTest : public ::testing::Test {
protected:
    // A data folder: the files and their list.
    void makeData(const std::string& folder)
    {
        // One line a file: the sum, two spaces, the name. The sums are of the bytes written here,
        // so a test damages a file by rewriting it afterwards.
        std::string list;
        for (const char* name : { "golf0.bin", "help.txt" }) {
            std::string bytes = std::string("data of ") + name;
            m_root.write(folder + "/" + name, bytes);
            device::Sha256 h;
            h.add(bytes.data(), bytes.size());
            list += h.finish() + "  " + name + "\n";
        }
        m_root.write(folder + "/fernhill.manifest", list);
    }
    bool find(const device::HostOptions& o, const std::string& ownPath)
    {
        // Cleared so that a message left by an earlier search cannot pass for this one's.
        m_error.clear();
        // A variable that is not in the map reads as empty, and count keeps the lookup from adding
        // it.
        auto env = [this](const std::string& name) { return m_env.count(name) ? m_env[name] : std::string(); };
        return device::findProgramFolders(o, ownPath, env, m_folders, m_error);
    }

    TempFolder m_root;
    std::map<std::string, std::string> m_env { { "HOME", "/nonexistent-home" } };
    device::ProgramFolders m_folders;
    std::string m_error;
};

} // namespace

TEST_F(ProgramFoldersTest, TheProgramDirOptionIsUsedAsItIs)
{
    device::HostOptions o;
    o.programDir = m_root / "links";
    // The same options are tried on one folder in three states: absent, there without a list, and
    // there with a list that does not match.
    EXPECT_FALSE(find(o, "/usr/bin/fernhill"));
    EXPECT_EQ(m_error, "no program directory " + m_root / "links");

    m_root.write("links/golf0.bin", "anything"); // a test's folder, without a list
    ASSERT_TRUE(find(o, "/usr/bin/fernhill")) << m_error;
    EXPECT_EQ(m_folders.programDir, m_root / "links");
    EXPECT_EQ(m_folders.dataDir, "");
    EXPECT_FALSE(m_folders.userFolder);

    makeData("links"); // with a list, it is checked
    // Written after the list, which still holds the sum of the old bytes.
    m_root.write("links/help.txt", "damaged");
    EXPECT_FALSE(find(o, "/usr/bin/fernhill"));
    EXPECT_EQ(m_error, m_root / "links/help.txt" + " is damaged: its SHA-256 sum differs from fernhill.manifest's");
}

TEST_F(ProgramFoldersTest, TheDataDirOptionPutsTheSaveFileInTheUsersFolder)
{
    device::HostOptions o;
    o.dataDir = m_root / "data";
    m_env["XDG_DATA_HOME"] = m_root / "user";
    EXPECT_FALSE(find(o, "/usr/bin/fernhill"));
    EXPECT_EQ(m_error, "no data folder " + m_root / "data");

    m_root.write("data/readme", "no game here");
    // Unlike the program directory option, this one insists on the list.
    EXPECT_FALSE(find(o, "/usr/bin/fernhill"));
    EXPECT_EQ(m_error, m_root / "data" + " does not hold the game's data files (no fernhill.manifest)");

    makeData("data");
    ASSERT_TRUE(find(o, "/usr/bin/fernhill")) << m_error;
    EXPECT_EQ(m_folders.programDir, m_root / "user/fernhill");
    EXPECT_EQ(m_folders.dataDir, m_root / "data");
    EXPECT_TRUE(m_folders.userFolder);
    // The user's folder becomes the program directory, so the data has to be reachable from it
    // through links.
    EXPECT_EQ(linkTarget(m_root / "user/fernhill/help.txt"), m_root / "data/help.txt");
}

TEST_F(ProgramFoldersTest, WithoutOptionsTheProgramsPlaceDecides)
{
    device::HostOptions o;
    m_env["XDG_DATA_HOME"] = m_root / "user";
    // The build tree: data beside the program.
    makeData("build/data");
    ASSERT_TRUE(find(o, m_root / "build/data/fernhill")) << m_error;
    // Data beside the program wins: XDG_DATA_HOME is set, yet no user folder is used.
    EXPECT_EQ(m_folders.programDir, m_root / "build/data");
    EXPECT_FALSE(m_folders.userFolder);

    // An install: games/fernhill and share/games/fernhill.
    makeData("usr/share/games/fernhill");
    m_root.write("usr/games/fernhill", "the program");
    ASSERT_TRUE(find(o, m_root / "usr/games/fernhill")) << m_error;
    EXPECT_EQ(m_folders.programDir, m_root / "user/fernhill");
    EXPECT_EQ(m_folders.dataDir, m_root / "usr/share/games/fernhill");
    EXPECT_TRUE(m_folders.userFolder);

    // Emptied after its sum was listed. The install is checked again at each search, so the
    // earlier success does not carry over.
    m_root.write("usr/share/games/fernhill/golf0.bin", "");
    EXPECT_FALSE(find(o, m_root / "usr/games/fernhill"));
    EXPECT_EQ(m_error,
        m_root / "usr/share/games/fernhill/golf0.bin" + " is damaged: its SHA-256 sum differs from fernhill.manifest's");

    // A program without data files (the shell's demonstration): its own folder, unchecked.
    ASSERT_TRUE(find(o, m_root / "build/shell/fernhill-demo")) << m_error;
    EXPECT_EQ(m_folders.programDir, m_root / "build/shell");
    EXPECT_EQ(m_folders.dataDir, "");
}

TEST_F(ProgramFoldersTest, TheDataFolderIsNeverMadeTheUsersFolderOfLinks)
{
    device::HostOptions o;
    o.dataDir = m_root / "share/fernhill";
    makeData("share/fernhill");
    // The search adds "/fernhill" to this, which gives exactly the data folder. Filling it with
    // links to itself would put links in place of the real files.
    m_env["XDG_DATA_HOME"] = m_root / "share";
    EXPECT_FALSE(find(o, "/usr/bin/fernhill"));
    EXPECT_EQ(m_error, "the user's data folder " + m_root / "share/fernhill" + " is the game's data folder itself");
    EXPECT_EQ(readFileBytes(m_root / "share/fernhill/help.txt"), "data of help.txt") << "the data file is still there";
}

TEST_F(ProgramFoldersTest, AUserFolderTooLongForTheDevicesPathsIsRefused)
{
    device::HostOptions o;
    o.dataDir = m_root / "data";
    makeData("data");
    // The game's paths hold 259 characters: folder, '/', "fernhillgolf.new".
    std::string deep = m_root / std::string(259 - m_root.path().size() - 1 - 9 - 17 + 1, 'd');
    // The 9 is "/fernhill", the 17 is "/fernhillgolf.new", the first 1 the slash after the root,
    // and the last 1 goes one over the limit. With a root of 20 characters there are 213 d's, and
    // 20 + 1 + 213 + 9 + 17 is 260.
    m_env["XDG_DATA_HOME"] = deep;
    EXPECT_FALSE(find(o, "/usr/bin/fernhill"));
    EXPECT_EQ(m_error,
        "the user's data folder " + deep
            + "/fernhill is too long for the device's paths (260 characters with a file "
              "name, at most 259)");
    // One d fewer makes 259, the longest path still accepted, so both sides of the limit are
    // tested.
    m_env["XDG_DATA_HOME"] = deep.substr(0, deep.size() - 1);
    EXPECT_TRUE(find(o, "/usr/bin/fernhill")) << m_error;
}
