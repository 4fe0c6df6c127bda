// The Windows window's settings file: where it lives, a missing, a kept and
// a damaged file, and a folder in its place.

#include "platform/win32/DesktopSettings.h"

#include "platform/win32/Win32.h"
#include "platform/win32/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// Runs the settings code against a fresh temporary folder by pointing APPDATA at it, so the user's
// own settings stay out of the tests. SetUp saves and replaces the variable, the test asks
// settingsFile for a path below that folder, and TearDown puts the old value back before the
// folder member is destroyed. The variable belongs to the whole process, so tests that use it must
// not overlap.
class DesktopSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const wchar_t* appData = _wgetenv(L"APPDATA");
        // Copied at once, since changing the variable can invalidate the pointer. An unset
        // variable is kept as an empty string, and _wputenv_s with an empty value removes the
        // variable, so unset comes back as unset.
        m_savedAppData = appData ? appData : L"";
        _wputenv_s(L"APPDATA", m_root.path().wstring().c_str());
    }
    void TearDown() override { _wputenv_s(L"APPDATA", m_savedAppData.c_str()); }

    TestFolder m_root;
    std::wstring m_savedAppData;
};

TEST_F(DesktopSettingsTest, TheFileLivesInTheApplicationDataAndKeepsWhatItIsGiven)
{
    fs::path file = desktop::settingsFile();
    EXPECT_EQ(file, m_root.path() / "Fernhill Golf" / "settings.ini");
    device::Settings none = desktop::loadSettings(file);
    EXPECT_EQ(none, device::Settings {}) << "a missing file sets nothing";
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with the heading.
    EXPECT_EQ(readWhole(file).rfind("# Fernhill Golf", 0), 0u) << "and is written at once, its folder made";

    device::Settings s;
    s.scale = 2;
    s.fullscreen = true;
    s.volume = 70;
    s.profile = "smartphone"; // the Linux window's: kept as it was
    s.keys = { { "q", "back" }, { "F5", "0x86" } };
    desktop::saveSettings(file, s);
    EXPECT_EQ(desktop::loadSettings(file), s);

    _wputenv_s(L"APPDATA", L"");
    EXPECT_TRUE(desktop::settingsFile().empty()) << "no application data, no settings";
    desktop::saveSettings(fs::path(), s); // nothing, and no crash
}

TEST_F(DesktopSettingsTest, ADamagedFileIsReportedAndWrittenAnew)
{
    fs::path file = desktop::settingsFile();
    fs::create_directories(file.parent_path());
    const std::string cases[] = {
        "[window]\nscale = 12\n",
        "[keys]\nq = nokey\n", // the key names are the input script's
        "scale = 2\n",
        std::string(70000, 'x'), // no settings file is that large
    };
    for (const std::string& text : cases) {
        writeWhole(file, text);
        testing::internal::CaptureStderr();
        device::Settings s = desktop::loadSettings(file);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s, device::Settings {}) << text.substr(0, 40);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.rfind("fernhill: ", 0), 0u) << said;
        EXPECT_NE(said.find("settings.ini"), std::string::npos) << said;
        EXPECT_NE(said.find("; starting from the defaults"), std::string::npos) << said;
        std::string now = readWhole(file);
        EXPECT_EQ(now.rfind("# Fernhill Golf", 0), 0u) << now;
        // The first load must have replaced the damaged text, so the second gets a capture of its
        // own and has to stay silent.
        testing::internal::CaptureStderr();
        EXPECT_EQ(desktop::loadSettings(file), device::Settings {});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the file written anew reads without a word";
    }
    // A folder in the file's place is reported and left alone.
    fs::remove(file);
    // The plain file had to go first, since a folder cannot be made over it. The inner folder
    // shows whether loading emptied or replaced the outer one.
    fs::create_directories(file / "inside");
    testing::internal::CaptureStderr();
    EXPECT_EQ(desktop::loadSettings(file), device::Settings {});
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

} // namespace
