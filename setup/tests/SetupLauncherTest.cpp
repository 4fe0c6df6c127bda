/*
 * Drives the launcher through a fake system, then judges it by its exit code and by what the fake
 * recorded: error boxes, requested starts, and openings and closings of the registry key.
 * Table-driven cases vary one input at a time: the registry value, the command line or the
 * launcher's own path. Later tests join the recorded arguments into a command line and split it
 * again, to check what the started manager would see, and two last tests check that model itself.
 * Each test builds its own LauncherRun, so nothing mutable is shared, and the fake has to be
 * arranged before run is called.
 */
#include "setup/SetupLauncher.h"
#include "setup/tests/CommandLineModel.h"
#include "setup/tests/FakeSetupSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Names each case of a table after its name field.
template<class Case> std::string caseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// Written out here rather than taken from the launcher, so a change of a
// single letter is caught.
const char kText[] = "Can not find ActiveSync. Please reinstall ActiveSync and than run this installation again.";
// The two blanks in this path matter: they make a missing pair of quotes visible once the command
// line is split.
const char kManager[] = "C:\\Program Files\\Microsoft ActiveSync\\CEAPPMGR.EXE";

// Keeps the fake alive after the launcher is gone, so its records can be read once run has
// returned. The exit code starts at -1, so an expected 0 can only come from the launcher.
struct LauncherRun {
    FakeSetupSystem system;
    int exitCode = -1;

    void run(const char* commandLine)
    {
        SetupLauncher launcher(system);
        exitCode = launcher.run(commandLine);
    }
    // The single start requested; an empty one (and a failure) otherwise.
    FakeSetupSystem::Start onlyStart() const
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The test
        // therefore goes on after a failure, and the next line must not call front() on an empty
        // list.
        EXPECT_EQ(system.starts().size(), 1u);
        return system.starts().empty() ? FakeSetupSystem::Start {} : system.starts().front();
    }
};

struct RegistryFailure {
    const char* name;
    std::function<void(FakeSetupSystem&)> arrange;
    // 0 when the key never opened, 1 when it opened but its value was unusable.
    int expectedCloses;
};

class RegistryFailureTest : public testing::TestWithParam<RegistryFailure> { };

TEST_P(RegistryFailureTest, ShowsTheErrorBoxAndStartsNothing)
{
    LauncherRun r;
    GetParam().arrange(r.system);
    r.run("/Install");
    EXPECT_EQ(r.exitCode, 0);
    // Stops the test here if no box was shown, since the next lines index the first message.
    ASSERT_EQ(r.system.messages().size(), 1u);
    EXPECT_EQ(r.system.messages()[0].text, kText);
    EXPECT_EQ(r.system.messages()[0].caption, "Installation");
    EXPECT_TRUE(r.system.starts().empty());
    EXPECT_EQ(r.system.closes(), GetParam().expectedCloses);
    // For the missing key both counts must be 0, so an opening that fails must not be counted as
    // one.
    EXPECT_EQ(r.system.opens(), r.system.closes());
}

INSTANTIATE_TEST_SUITE_P(Registry, RegistryFailureTest,
    testing::Values(RegistryFailure { "KeyMissing", [](FakeSetupSystem& s) { s.removeKey(); }, 0 },
        RegistryFailure { "ValueMissing", [](FakeSetupSystem& s) { s.removeValue(); }, 1 },
        // 260 characters and their zero need 261 bytes: the read itself fails.
        RegistryFailure { "Value260Characters", [](FakeSetupSystem& s) { s.setValueText(std::string(260, 'm')); }, 1 },
        // Stored without a zero, 260 characters fill the buffer exactly.
        RegistryFailure {
            "Value260CharactersWithoutZero", [](FakeSetupSystem& s) { s.setValueBytes(std::string(260, 'm')); }, 1 },
        RegistryFailure { "Value300Characters", [](FakeSetupSystem& s) { s.setValueText(std::string(300, 'm')); }, 1 }),
    caseName<RegistryFailure>);

// stored holds raw bytes, with or without a final zero, and path is the text the launcher should
// make of them.
struct ManagerValue {
    const char* name;
    std::string stored;
    std::string path;
};

class ManagerValueTest : public testing::TestWithParam<ManagerValue> { };

TEST_P(ManagerValueTest, StartsTheManagerAtThePathRead)
{
    LauncherRun r;
    r.system.setValueBytes(GetParam().stored);
    r.run("");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.system.messages().empty());
    EXPECT_EQ(r.system.closes(), 1);
    auto start = r.onlyStart();
    EXPECT_EQ(start.program, GetParam().path);
    // Even with an empty command line the list has two entries; the second is then an empty
    // string. The program is passed bare, while the first argument carries the quotes.
    ASSERT_EQ(start.argv.size(), 2u);
    EXPECT_EQ(start.argv[0], '"' + GetParam().path + '"');
}

// 259 characters and their zero take exactly 260 bytes, the longest text accepted. Without a
// stored zero, the fake's 'X' filling would show up behind the text if the launcher did not end it
// itself. "ZeroInside" gives its length, 18 + 1 + 4 = 23, because a plain string literal would be
// cut at the inner zero.
INSTANTIATE_TEST_SUITE_P(Registry, ManagerValueTest,
    testing::Values(ManagerValue { "Ordinary", std::string(kManager) + '\0', kManager },
        ManagerValue { "Value259Characters", std::string(259, 'm') + '\0', std::string(259, 'm') },
        ManagerValue { "Value259CharactersWithoutZero", std::string(259, 'm'), std::string(259, 'm') },
        ManagerValue { "ShortWithoutZero", "C:\\AS\\CEAPPMGR.EXE", "C:\\AS\\CEAPPMGR.EXE" },
        // The text ends at its first zero; what follows is not part of it.
        ManagerValue { "ZeroInside", std::string("C:\\AS\\CEAPPMGR.EXE\0junk", 23), "C:\\AS\\CEAPPMGR.EXE" }),
    caseName<ManagerValue>);

struct CommandLine {
    const char* name;
    const char* text;
    bool install;
};

class CommandLineTest : public testing::TestWithParam<CommandLine> { };

// The manager is started in every case; install decides only whether the second argument is the
// quoted description or empty. The expected directory is that of the fake's default module path.
TEST_P(CommandLineTest, OnlyTheExactInstallCommandHandsOnTheDescription)
{
    LauncherRun r;
    r.run(GetParam().text);
    EXPECT_EQ(r.exitCode, 0);
    auto start = r.onlyStart();
    ASSERT_EQ(start.argv.size(), 2u);
    EXPECT_EQ(start.argv[1], GetParam().install ? "\"C:\\Media\\Setup\\setup.ini\"" : "");
}

// The comparison is exact: letter case, a blank or tab at either end, or one letter more or less
// all turn the description off. A null command line counts as empty.
INSTANTIATE_TEST_SUITE_P(Launcher, CommandLineTest,
    testing::Values(CommandLine { "Install", "/Install", true }, CommandLine { "LowerCase", "/install", false },
        CommandLine { "UpperCase", "/INSTALL", false }, CommandLine { "TrailingBlank", "/Install ", false },
        CommandLine { "LeadingBlank", " /Install", false }, CommandLine { "TrailingTab", "/Install\t", false },
        CommandLine { "Longer", "/Installs", false }, CommandLine { "Shorter", "/Instal", false },
        CommandLine { "Empty", "", false }, CommandLine { "Null", nullptr, false }),
    caseName<CommandLine>);

struct OwnPath {
    const char* name;
    std::string path;
    std::string argument;
};

// The file name after the last separator, of either kind, is replaced by setup.ini, and the
// separator itself is kept as written.
class OwnPathTest : public testing::TestWithParam<OwnPath> { };

TEST_P(OwnPathTest, DescriptionLiesInTheLaunchersDirectory)
{
    LauncherRun r;
    r.system.setModulePath(GetParam().path);
    r.run("/Install");
    auto start = r.onlyStart();
    ASSERT_EQ(start.argv.size(), 2u);
    EXPECT_EQ(start.argv[1], GetParam().argument);
}

// 3 + 240 + 1 = 244 characters. With the 44-character file name the path has 288, so a cut at 260
// leaves 16 letters of the name, and the last separator survives.
const std::string kDeepDirectory = "C:\\" + std::string(240, 'd') + "\\";

INSTANTIATE_TEST_SUITE_P(Launcher, OwnPathTest,
    testing::Values(OwnPath { "FolderNamedSetup", "D:\\Setup\\FernhillHandheldSetup.exe", "\"D:\\Setup\\setup.ini\"" },
        OwnPath { "Backslashes", "C:\\My Media\\Golf\\FernhillHandheldSetup.exe", "\"C:\\My Media\\Golf\\setup.ini\"" },
        OwnPath { "Slashes", "C:/My Media/Golf/FernhillHandheldSetup.exe", "\"C:/My Media/Golf/setup.ini\"" },
        OwnPath { "SlashLast", "C:\\Media\\Golf/FernhillHandheldSetup.exe", "\"C:\\Media\\Golf/setup.ini\"" },
        OwnPath { "BackslashLast", "C:/Media/Golf\\FernhillHandheldSetup.exe", "\"C:/Media/Golf\\setup.ini\"" },
        OwnPath { "DriveRoot", "E:\\FernhillHandheldSetup.exe", "\"E:\\setup.ini\"" },
        OwnPath { "NetworkShare", "\\\\server\\share\\FernhillHandheldSetup.exe", "\"\\\\server\\share\\setup.ini\"" },
        // No separator at all: the cut stops at the first character.
        OwnPath { "BareName", "FernhillHandheldSetup.exe", "\"setup.ini\"" },
        // A path cut to 260 bytes without a zero: the cut stays inside the
        // buffer and here still finds the directory.
        OwnPath {
            "CutInTheFileName", kDeepDirectory + std::string(40, 'f') + ".exe", '"' + kDeepDirectory + "setup.ini\"" }),
    caseName<OwnPath>);

TEST(SetupLauncher, FailedStartShowsNoMessageAndExitsWithZero)
{
    LauncherRun r;
    r.system.failStart();
    r.run("/Install");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.system.messages().empty());
    // The fake is expected to log the attempt even though it fails, so this also shows that the
    // launcher does not try again.
    EXPECT_EQ(r.system.starts().size(), 1u);
    EXPECT_EQ(r.system.closes(), 1);
}

TEST(SetupLauncher, StartedManagerSeesItsPathAndTheDescriptionAsTwoArguments)
{
    LauncherRun r;
    r.system.setValueText(kManager);
    r.system.setModulePath("C:\\My Media\\Setup\\FernhillHandheldSetup.exe");
    r.run("/Install");
    auto start = r.onlyStart();
    EXPECT_EQ(start.program, kManager);
    std::string line = joinArguments(start.argv);
    EXPECT_EQ(line, "\"C:\\Program Files\\Microsoft ActiveSync\\CEAPPMGR.EXE\" \"C:\\My Media\\Setup\\setup.ini\"");
    std::vector<std::string> expected { kManager, "C:\\My Media\\Setup\\setup.ini" };
    EXPECT_EQ(splitCommandLine(line), expected);
}

TEST(SetupLauncher, WithoutTheDescriptionTheManagerSeesOnlyItsPath)
{
    LauncherRun r;
    r.system.setValueText(kManager);
    r.run("");
    std::string line = joinArguments(r.onlyStart().argv);
    // The empty second argument still brings its joining blank, hence the blank at the end;
    // splitting must not turn it into an argument.
    EXPECT_EQ(line, std::string("\"") + kManager + "\" ");
    EXPECT_EQ(splitCommandLine(line), std::vector<std::string> { kManager });
}

// The reason the path is quoted: unquoted, the manager's own parsing would
// split a path with blanks. This also shows the model can tell the forms apart.
TEST(CommandLineModel, SplitsAnUnquotedProgramPathAtItsBlanks)
{
    std::vector<std::string> expected { "C:\\Program", "Files\\Microsoft", "ActiveSync\\CEAPPMGR.EXE",
        "D:\\setup.ini" };
    EXPECT_EQ(splitCommandLine(joinArguments({ kManager, "\"D:\\setup.ini\"" })), expected);
}

TEST(CommandLineModel, FollowsTheBackslashAndQuoteRules)
{
    // Backslashes not followed by a quote stay as they are, so a\\b keeps both. One before a quote
    // makes the quote literal, two before the closing quote give a single backslash, and the run
    // of blank, tab, blank separates just once.
    std::vector<std::string> expected { "C:\\a b\\p.exe", "x y", "a\\\\b", "q\"r", "s\\", "t" };
    EXPECT_EQ(splitCommandLine("\"C:\\a b\\p.exe\" \"x y\" a\\\\b q\\\"r \"s\\\\\" \t t"), expected);
}

}
