// Where the user's files go, for given environments.

#include "platform/UserFolders.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Stands in for the process's environment. A name not in the map gives "", the same as one set to
// nothing. The map is copied into the function, so it outlives the argument.
device::Environment environment(std::map<std::string, std::string> values)
{
    return [values](const std::string& name) {
        auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    };
}

} // namespace

TEST(UserFolders, TheDataFolderFollowsTheBaseDirectoryRules)
{
    struct Case {
        std::map<std::string, std::string> env;
        const char* folder;
    };
    // Slashes at the end are dropped, and a value that is relative or empty counts as not set, so
    // HOME decides.
    const Case cases[] = {
        { { { "XDG_DATA_HOME", "/data" }, { "HOME", "/home/p" } }, "/data/fernhill" },
        { { { "XDG_DATA_HOME", "/data//" }, { "HOME", "/home/p" } }, "/data/fernhill" },
        { { { "XDG_DATA_HOME", "relative/data" }, { "HOME", "/home/p" } }, "/home/p/.local/share/fernhill" },
        { { { "XDG_DATA_HOME", "" }, { "HOME", "/home/p/" } }, "/home/p/.local/share/fernhill" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(device::userDataFolder(environment(c.env)), c.folder);
    // Neither usable: the account's home folder.
    std::string fallback = device::userDataFolder(environment({ { "HOME", "not/absolute" } }));
    // This folder depends on the account that runs the test, so only its form can be checked: it
    // starts at the root and ends in the 22 characters of "/.local/share/fernhill".
    ASSERT_FALSE(fallback.empty());
    EXPECT_EQ(fallback[0], '/');
    EXPECT_EQ(fallback.substr(fallback.size() - 22), "/.local/share/fernhill");
}

TEST(UserFolders, TheSettingsFolderFollowsTheSameRules)
{
    struct Case {
        std::map<std::string, std::string> env;
        const char* folder;
    };
    // In the last case only the data folder's variable is set, and it must not move the settings.
    const Case cases[] = {
        { { { "XDG_CONFIG_HOME", "/cfg/" }, { "HOME", "/home/p" } }, "/cfg/fernhill" },
        { { { "XDG_CONFIG_HOME", "cfg" }, { "HOME", "/home/p" } }, "/home/p/.config/fernhill" },
        { { { "XDG_DATA_HOME", "/data" }, { "HOME", "/home/p" } }, "/home/p/.config/fernhill" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(device::userConfigFolder(environment(c.env)), c.folder);
}

TEST(UserFolders, CapturesGoToThePicturesFolderElseTheDataFolder)
{
    struct Case {
        std::map<std::string, std::string> env;
        std::string answer; // of xdg-user-dir
        const char* folder;
    };
    // The data folder is set to /data, away from HOME, so a fall back to it cannot be mistaken for
    // a folder below the home.
    const std::map<std::string, std::string> home = { { "HOME", "/home/p" }, { "XDG_DATA_HOME", "/data" } };
    auto with = [&](const char* name, const char* value) {
        auto env = home;
        env[name] = value;
        return env;
    };
    // The variable wins over the answer of xdg-user-dir. From either source the home folder
    // itself, with or without a slash at its end, does not count as a pictures folder, and a
    // relative answer is refused.
    const Case cases[] = {
        { with("XDG_PICTURES_DIR", "/home/p/Bilder"), "/home/p/Pictures", "/home/p/Bilder" },
        { home, "/home/p/Pictures", "/home/p/Pictures" },
        { home, "/home/p/Pictures/", "/home/p/Pictures" },
        { home, "/home/p", "/data/fernhill" }, // its answer when none is set
        { home, "Pictures", "/data/fernhill" },
        { home, "", "/data/fernhill" }, // xdg-user-dir missing
        { with("XDG_PICTURES_DIR", "/home/p/"), "", "/data/fernhill" },
    };
    // The answer is handed in as a function, so the test does not depend on what xdg-user-dir says
    // on this machine.
    for (const Case& c : cases)
        EXPECT_EQ(device::picturesFolder(environment(c.env), [&] { return c.answer; }), c.folder) << c.answer;
}

TEST(UserFolders, MakesNestedFoldersAndNamesWhatIsInTheWay)
{
    TempFolder dir;
    std::string error;
    EXPECT_TRUE(device::makeFolders(dir / "a/b/c", error)) << error;
    EXPECT_TRUE(device::makeFolders(dir / "a/b/c", error)) << "made already";
    dir.write("file", "x");
    // A file in the middle of the path and a file at its end give different messages. Only the
    // start of the first is held, as the system's reason may follow.
    EXPECT_FALSE(device::makeFolders(dir / "file/sub", error));
    EXPECT_EQ(error.rfind("cannot make the folder " + dir / "file/sub", 0), 0u) << error;
    EXPECT_FALSE(device::makeFolders(dir / "file", error));
    // The slash binds before the plus, so the path is joined first and the words are added after
    // it.
    EXPECT_EQ(error, dir / "file" + " is not a folder");
}
