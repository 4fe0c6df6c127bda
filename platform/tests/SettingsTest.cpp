// The settings file: what it reads, what damages it, and that a write
// replaces the file whole.

#include "platform/Settings.h"
#include "platform/tests/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The parser asks its caller which key names exist, so these tests bring their own short list. A
// name used under [keys] as good input has to be one of these four.
bool isKey(const std::string& name) { return name == "q" || name == "escape" || name == "f1" || name == "enter"; }

// Parses text that must be good. The check is an EXPECT because an ASSERT can only stand in a
// function that returns void; after a failure the caller still gets s and goes on to compare it.
device::Settings parsed(const std::string& text)
{
    device::Settings s;
    std::string error;
    EXPECT_TRUE(device::parseSettings(text, isKey, s, error)) << error;
    return s;
}

} // namespace

TEST(Settings, EveryEntryIsReadWithCommentsBlankLinesAndCarriageReturns)
{
    // Mixes both line ends, indented lines, an entry without spaces around its '=', and capitals
    // in a section and a setting name, all of which must read like the plain form.
    device::Settings s = parsed("# mine\r\n\r\n[Window]\r\n  Scale = 3\r\nfullscreen=yes\r\n; also a comment\n"
                                "[device]\nprofile = smartphone\n[sound]\nvolume = 0\n[keys]\nq = escape\nf1 = enter\n");
    EXPECT_EQ(s.scale, 3);
    // The settings are optional values: one that was never given equals neither true nor false, so
    // this also proves that the entry was seen.
    EXPECT_EQ(s.fullscreen, true);
    EXPECT_EQ(s.profile, "smartphone");
    EXPECT_EQ(s.volume, 0);
    ASSERT_EQ(s.keys.size(), 2u);
    // The key pairs keep the order they have in the file, the key pressed first and its
    // replacement second.
    EXPECT_EQ(s.keys[0], (std::pair<std::string, std::string> { "q", "escape" }));
    EXPECT_EQ(s.keys[1], (std::pair<std::string, std::string> { "f1", "enter" }));
    // Nothing given, nothing set.
    EXPECT_EQ(parsed(""), device::Settings {});
    // "off" must give false and not merely leave the value unset, which the empty text above does.
    EXPECT_EQ(parsed("[window]\nfullscreen = off\n").fullscreen, false);
}

TEST(Settings, WhatItWritesReadsBackTheSame)
{
    // From nothing set to everything set but one, with the ends of the ranges among them: scale 1
    // and 8, volume 100. In the third, escape is both the target of one pair and the source of the
    // next, and the pairs must come back as they are, not followed through to f1.
    const device::Settings cases[] = {
        {},
        { 1, false, "pocketpc", 100, {} },
        { 8, true, std::nullopt, 35, { { "q", "escape" }, { "escape", "f1" } } },
        { std::nullopt, std::nullopt, "motoq", std::nullopt, {} },
    };
    for (const device::Settings& c : cases)
        EXPECT_EQ(parsed(device::formatSettings(c)), c) << device::formatSettings(c);
}

TEST(Settings, ADamagedFileNamesItsFirstFaultAndChangesNothing)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        { "[window]\nscale = 9\n", "line 2: 'scale' takes a whole number from 1 to 8, not '9'" },
        { "[window]\nscale = 2x\n", "line 2: 'scale' takes a whole number from 1 to 8, not '2x'" },
        { "[window]\nscale = 99999999999\n", "line 2: 'scale' takes a whole number from 1 to 8, not '99999999999'" },
        { "[window]\nscale = 2\nscale = 3\n", "line 3: 'scale' is given twice" },
        { "[window]\nfullscreen = maybe\n", "line 2: 'fullscreen' takes yes or no, not 'maybe'" },
        { "[sound]\nvolume = -1\n", "line 2: 'volume' takes a whole number from 0 to 100, not '-1'" },
        { "[device]\nprofile =\n", "line 2: 'profile' takes a device's name, not ''" },
        { "scale = 2\n", "line 1: 'scale' stands before any section" },
        { "[window]\nzoom = 2\n", "line 2: no setting 'zoom' in [window]" },
        { "[colours]\n", "line 1: no section [colours]" },
        { "[window\n", "line 1: no section [window" },
        { "[window]\njust words\n", "line 2: not a section, nor a name = value" },
        { "[keys]\nx = escape\n", "line 2: no key 'x'" },
        { "[keys]\nq = nothing\n", "line 2: no key 'nothing'" },
        { "[keys]\nq = escape\nq = enter\n", "line 3: the key 'q' is given twice" },
        { "\x89PNG\r\n\x1a\n", "line 1: not a section, nor a name = value" },
    };
    for (const Case& c : cases) {
        device::Settings s { 2, true, "smartphone", 50, {} };
        const device::Settings before = s;
        std::string error;
        EXPECT_FALSE(device::parseSettings(c.text, isKey, s, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(s, before) << c.text;
    }
}

// One path goes through each state in turn: missing, written, replaced, damaged, and last a folder
// in the file's place. The steps build on each other, so their order matters.
TEST(Settings, TheFileIsMissingReadDamagedOrReplacedWhole)
{
    TempFolder dir;
    const std::string path = device::settingsPath(dir.path()).string();
    EXPECT_EQ(path, dir / "settings.ini");
    // Scale 4 is there to be kept: a missing file is an answer of its own and leaves the settings
    // as they were.
    device::Settings s { 4, std::nullopt, std::nullopt, std::nullopt, {} };
    std::string error;
    EXPECT_EQ(device::readSettings(path, isKey, s, error), device::SettingsFile::Missing);
    EXPECT_EQ(s.scale, 4);

    const device::Settings written { 3, true, "motoq", 70, { { "q", "escape" } } };
    ASSERT_TRUE(device::writeSettings(path, written, error)) << error;
    // The text is first written to a file beside the real one, its name ending in .new. After a
    // good write none of it may be left over.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    device::Settings read;
    EXPECT_EQ(device::readSettings(path, isKey, read, error), device::SettingsFile::Read);
    EXPECT_EQ(read, written);
    // A second write replaces the first.
    ASSERT_TRUE(device::writeSettings(path, device::Settings { 1, false, {}, {}, {} }, error)) << error;
    // Compared byte for byte with the formatted text, so a remainder of the longer first file
    // would show.
    EXPECT_EQ(readFileBytes(path), device::formatSettings(device::Settings { 1, false, {}, {}, {} }));

    dir.write("settings.ini", "[window]\nscale = big\n");
    EXPECT_EQ(device::readSettings(path, isKey, read, error), device::SettingsFile::Damaged);
    EXPECT_EQ(error, path + ": line 2: 'scale' takes a whole number from 1 to 8, not 'big'");
    // The second write was never read back, so read still holds what the first one stored, scale 3
    // and the rest.
    EXPECT_EQ(read, written) << "a damaged file changes nothing";

    // A folder where the file should be cannot be read, nor written over.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // Something is there but cannot be read, so the result is Damaged and not Missing.
    EXPECT_EQ(device::readSettings(path, isKey, read, error), device::SettingsFile::Damaged);
    EXPECT_EQ(error, path + ": cannot be read");
    EXPECT_FALSE(device::writeSettings(path, written, error));
    // rfind with position 0 only tests how the message begins; what follows may differ with the
    // system's reason.
    EXPECT_EQ(error.rfind(path + ": cannot be written", 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    // Nor into a folder that is not there.
    EXPECT_FALSE(device::writeSettings(dir / "none/settings.ini", written, error));
    // The slash joins the folder to the whole literal, message included. The name ends in .new
    // because that file is the first to be opened.
    EXPECT_EQ(error, dir / "none/settings.ini.new: cannot be written");
}

TEST(Settings, AFileTooLargeForSettingsIsDamagedUnread)
{
    TempFolder dir;
    // Without the limit this text would be good: a section and one comment line, 102410 bytes in
    // all. Only its size can make it damaged.
    const std::string path = dir.write("settings.ini", "[window]\n" + std::string(100 * 1024, '#') + "\n");
    device::Settings s;
    std::string error;
    EXPECT_EQ(device::readSettings(path, isKey, s, error), device::SettingsFile::Damaged);
    EXPECT_EQ(error, path + ": is larger than a settings file can be");
}
