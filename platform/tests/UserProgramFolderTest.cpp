// The installed game's program directory in the user's data folder: links
// to the data, and the save file and the user's own files left alone.

#include "platform/UserProgramFolder.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets up an installed data folder and the path of a user folder, both below one temporary root.
// m_user is only named here, not created, so a test that writes nothing into it also checks that
// prepare() makes it.
class UserProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_data = m_root / "share/fernhill";
        m_user = m_root / "home/.local/share/fernhill";
        for (const char* name : { "golf0.bin", "golf1.bin", "help.txt" }) {
            m_root.write(std::string("share/fernhill/") + name, std::string("data of ") + name);
            m_manifest.files.push_back({ name, std::string(64, '0') });
        }
        // Lies beside the data files but is not in m_manifest, which lets a test see that unlisted
        // files get no link.
        m_root.write("share/fernhill/fernhill.manifest", "the list");
    }
    bool prepare()
    {
        // Drops the message of an earlier call, so that a test calling prepare() twice sees only
        // the latest one.
        m_error.clear();
        return device::prepareUserProgramFolder(m_user, m_data, m_manifest, m_error);
    }
    bool isLink(const std::string& path)
    {
        struct stat st { };
        // lstat looks at the link itself and does not follow it, so a dangling link still counts
        // as one. A missing path gives false.
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    TempFolder m_root;
    std::string m_data, m_user, m_error;
    device::DataManifest m_manifest;
};

} // namespace

TEST_F(UserProgramFolderTest, AFreshFolderGetsALinkForEveryListedFile)
{
    ASSERT_TRUE(prepare()) << m_error;
    for (const device::DataFile& f : m_manifest.files) {
        EXPECT_EQ(linkTarget(m_user + "/" + f.name), m_data + "/" + f.name);
        EXPECT_EQ(readFileBytes(m_user + "/" + f.name), "data of " + f.name);
    }
    EXPECT_FALSE(isLink(m_user + "/fernhill.manifest")) << "only the listed files";
    ASSERT_TRUE(prepare()) << "again, with the links there: " << m_error;
    EXPECT_EQ(linkTarget(m_user + "/golf0.bin"), m_data + "/golf0.bin");
}

TEST_F(UserProgramFolderTest, TheSaveFileAndTheUsersOwnFilesStayAsTheyAre)
{
    std::string save(40, '\x07');
    // Writing the save file also creates m_user, which the symlink call below needs.
    m_root.write("home/.local/share/fernhill/fernhillgolf", save);
    m_root.write("home/.local/share/fernhill/fernhillgolf.new", "cut short");
    m_root.write("home/.local/share/fernhill/notes.txt", "mine");
    m_root.write("elsewhere/picture.png", "png");
    // A link the user made: its name is not in the manifest, and its target exists in a folder
    // without a manifest, unlike the old install's links in the next test.
    ASSERT_EQ(::symlink((m_root / "elsewhere/picture.png").c_str(), (m_user + "/picture.png").c_str()), 0);
    ASSERT_TRUE(prepare()) << m_error;
    EXPECT_EQ(readFileBytes(m_user + "/fernhillgolf"), save);
    EXPECT_FALSE(isLink(m_user + "/fernhillgolf"));
    EXPECT_EQ(readFileBytes(m_user + "/fernhillgolf.new"), "cut short");
    EXPECT_EQ(readFileBytes(m_user + "/notes.txt"), "mine");
    EXPECT_EQ(linkTarget(m_user + "/picture.png"), m_root / "elsewhere/picture.png");
}

TEST_F(UserProgramFolderTest, OldLinksAreMadeNewOrRemoved)
{
    // An older install elsewhere, with one part more.
    m_root.write("old/fernhill/fernhill.manifest", "the old list");
    m_root.write("old/fernhill/golf0.bin", "old");
    m_root.write("old/fernhill/golf2.bin", "old part");
    // An ordinary file under a listed name, which has to give way to the link.
    m_root.write("home/.local/share/fernhill/help.txt", "a copy");
    ASSERT_EQ(::symlink((m_root / "old/fernhill/golf0.bin").c_str(), (m_user + "/golf0.bin").c_str()), 0);
    ASSERT_EQ(::symlink((m_root / "old/fernhill/golf2.bin").c_str(), (m_user + "/golf2.bin").c_str()), 0);
    // The target is never created, so this link dangles from the start.
    ASSERT_EQ(::symlink((m_root / "gone/f13.bin").c_str(), (m_user + "/f13.bin").c_str()), 0);
    ASSERT_TRUE(prepare()) << m_error;
    EXPECT_EQ(linkTarget(m_user + "/golf0.bin"), m_data + "/golf0.bin");
    EXPECT_EQ(linkTarget(m_user + "/help.txt"), m_data + "/help.txt") << "a listed name is always the link";
    EXPECT_FALSE(isLink(m_user + "/golf2.bin")) << "the old install's extra part would be read as more pictures";
    EXPECT_FALSE(isLink(m_user + "/f13.bin")) << "dangling";
}

TEST_F(UserProgramFolderTest, SaysWhatStandsInTheWay)
{
    ASSERT_EQ(::mkdir((m_root / "home").c_str(), 0755), 0);
    // A plain file where a parent folder is needed, so the folders below it cannot be made.
    m_root.write("home/.local", "a file where the folder should be");
    EXPECT_FALSE(prepare());
    EXPECT_EQ(m_error.rfind("cannot make the folder " + m_root / "home/.local/share", 0), 0u) << m_error;

    // The file has to go first, or write() could not create its folders at the same path.
    ASSERT_EQ(::unlink((m_root / "home/.local").c_str()), 0);
    // Makes help.txt a folder with something in it, so the user folder itself is fine and the
    // failure comes from placing that one link.
    m_root.write("home/.local/share/fernhill/help.txt/inside", "a folder named as a data file");
    EXPECT_FALSE(prepare());
    EXPECT_EQ(m_error.rfind("cannot link " + m_user + "/help.txt to " + m_data + "/help.txt: ", 0), 0u) << m_error;
    // The process id is part of the temporary link's name, so the test builds the same name from
    // its own id.
    EXPECT_FALSE(isLink(m_user + "/.link-" + std::to_string(::getpid()) + "-help.txt")) << "no temporary link is left";
}
