// The help's two forms from one source: the text of --help (its columns and
// wrapping) and the manual page (roff escapes, sections), and the game's keys
// grouped by the kinds of device that share them.

#include "platform/HelpPage.h"
#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using device::HelpEntry;
using device::HostHelp;

// Keys that differ on a touch screen and on a MotoQ, the others alike.
std::vector<ProgramKey> someKeys(bool touchScreen, bool motoQ)
{
    std::vector<ProgramKey> keys { { "aiming", "turns the aim left", { VK_LEFT, '4' }, "", nullptr },
        { "aiming", "back", { VK_BACK }, "9", nullptr } };
    if (motoQ)
        keys[0].virtualKeys.push_back('S');
    if (touchScreen)
        keys.push_back({ "aiming", "swings", {}, "", "tap the golfer" });
    // A key no desktop key gives is left out.
    keys.push_back({ "map", "never shown", { 0xFF }, "", nullptr });
    return keys;
}

HostHelp fixture()
{
    HostHelp h;
    h.options = { { "device and files",
        { { "--screenshot-at MS", "when --screenshot writes it: a read-only path\\name" },
            { "--a-very-long-option-name FILE",
                "a text long enough to be wrapped onto more than one line of the help, at the column where the "
                "texts begin" } } } };
    h.more = { { "files", { { ".hidden", "'quoted' \"twice\"" } } } };
    return h;
}

} // namespace

TEST(HelpPageTest, TheTextHasItsColumnsAndWrapsWithinTheLine)
{
    std::vector<std::string> text = textLines(device::helpText(fixture()));
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text[0], "usage: fernhill [options]");
    size_t at = 0;
    while (at < text.size() && text[at] != " device and files:")
        ++at;
    ASSERT_LT(at + 5, text.size());
    EXPECT_EQ(text[at + 1], "  --screenshot-at MS      when --screenshot writes it: a read-only path\\name");
    // A term too wide for its column stands on a line of its own.
    EXPECT_EQ(text[at + 2], "  --a-very-long-option-name FILE");
    EXPECT_EQ(text[at + 3].find_first_not_of(' '), 26u) << text[at + 3];
    EXPECT_EQ(text[at + 4].find_first_not_of(' '), 26u) << text[at + 4];
    for (const std::string& line : text)
        EXPECT_LE(line.size(), 79u) << line;
}

TEST(HelpPageTest, TheManualPageEscapesWhatRoffWouldRead)
{
    std::string page = device::manualPage(fixture(), "fernhill 9.8.7", "2031-01-02");
    EXPECT_EQ(page.find(".TH FERNHILL 6 2031-01-02 \"fernhill 9.8.7\" \"Games\"\n"), page.find(".TH"));
    EXPECT_NE(page.find(".SH NAME\nfernhill \\- "), std::string::npos);
    EXPECT_NE(page.find(".SS \"device and files\"\n"), std::string::npos);
    // Options are minus signs throughout, hyphens between letters stay, a
    // backslash is printed as one.
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-screenshot\\-at\\fR \\fIMS\\fR\n"
                        "when \\-\\-screenshot writes it: a read-only path\\ename\n"),
        std::string::npos)
        << page;
    // A line that would start with a control character is guarded.
    EXPECT_NE(page.find("\n\\fB\\&.hidden\\fR\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n\\&'quoted' \"twice\"\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".SH \"FILES\"\n"), std::string::npos);
    for (const std::string& line : textLines(page))
        EXPECT_TRUE(line.empty() || line[0] != '\'') << line;
}

TEST(HelpPageTest, TheGamesKeysAreNamedAsTheDesktopsAndGroupedByKindOfDevice)
{
    HostHelp one = device::hostHelp(*device::findProfile("motoq"), someKeys);
    ASSERT_EQ(one.keys.size(), 1u);
    ASSERT_EQ(one.keys[0].screens.size(), 1u) << "a screen whose keys no desktop key gives is left out";
    const std::vector<HelpEntry>& aiming = one.keys[0].screens[0].entries;
    ASSERT_EQ(aiming.size(), 2u);
    EXPECT_EQ(aiming[0].term, "Left, 4, S");
    EXPECT_EQ(aiming[1].term, "Backspace, 9");

    HostHelp every = device::hostHelpForEveryDevice(someKeys);
    std::vector<std::string> kinds;
    for (const device::KeySection& k : every.keys) {
        std::string names;
        for (const device::Profile* p : k.profiles)
            names += std::string(names.empty() ? "" : " ") + p->name;
        kinds.push_back(names);
    }
    EXPECT_EQ(kinds, (std::vector<std::string> { "pocketpc pocketpc-vga pocketpc-sideways pocketpc-sideways270",
                         "smartphone smartphone-qvga", "motoq" }));
    EXPECT_EQ(every.keys[0].screens[0].entries.back().term, "tap the golfer");

    struct Case {
        WPARAM virtualKey;
        const char* name;
    };
    for (const Case& c : { Case { VK_ESCAPE, "Escape" }, Case { VK_RETURN, "Enter" }, Case { VK_F2, "F2" },
             Case { VK_F1 + 10, "" }, Case { VK_F1 + 11, "" }, Case { VK_F1 + 12, "F13" }, Case { 'Z', "Z" },
             Case { VK_SLASH, "/" }, Case { 0x60, "" } })
        EXPECT_EQ(device::desktopKeyName(c.virtualKey), c.name) << c.virtualKey;
}
