/*
 * Checks how the text of an input script becomes events, and how a key's name becomes a virtual
 * key code. One script goes through device::parseScript whole, and its events are then picked out
 * by index in order of time. Faulty scripts are parsed one by one, each held to its exact message.
 * Key names are looked up on their own, and -1 stands for a name or code that is refused.
 */
#include "platform/Script.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

using device::ScriptEvent;

TEST(Script, EveryCommandParses)
{
    // The close at 5 ms stands last in the text but must come out first, which moves the others up
    // by one index: the left key is events[1] and the shot events[13]. The comments and the blank
    // line give no event, so 14 remain.
    const char* text = "# a comment\n"
                       "\n"
                       "  10 key left   # trailing comment\n"
                       "20 down ctrl\n"
                       "30 up 0x86\n"
                       "40 char e\n"
                       "41 char 200\n"
                       "50 text hello there\n"
                       "60 pen-down 1 2\n"
                       "61 pen-move 3 4\n"
                       "62 pen-up 5 6\n"
                       "70 tap 7 8\n"
                       "80 activate 0\n"
                       "90 resize\n"
                       "100 shot frame-1\n"
                       "5 close\n";
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(device::parseScript(text, events, error)) << error;
    // An ASSERT, since the fixed indexes below would run past the end of a shorter list.
    ASSERT_EQ(events.size(), 14u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Close) << "events are ordered by time";
    EXPECT_EQ(events[1].kind, ScriptEvent::Key);
    EXPECT_EQ(events[1].a, VK_LEFT);
    EXPECT_EQ(events[2].a, VK_CONTROL);
    // 0x86 is 134, and F1 is 112, so this is F23: a code is taken as well as a name.
    EXPECT_EQ(events[3].a, VK_F23);
    EXPECT_EQ(events[4].a, 'e');
    EXPECT_EQ(events[5].a, 200);
    EXPECT_EQ(events[6].text, "hello there");
    EXPECT_EQ(events[7].kind, ScriptEvent::PenDown);
    EXPECT_EQ(events[7].b, 2);
    EXPECT_EQ(events[10].kind, ScriptEvent::Tap);
    EXPECT_EQ(events[11].a, 0);
    EXPECT_EQ(events[13].text, "frame-1");
}

TEST(Script, BadLinesNameTheirLineAndReason)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        { "x key left", "line 1: a time in milliseconds comes first, not 'x'" },
        { "\n10 jump", "line 2: unknown command 'jump'" },
        { "10 key nokey", "line 1: 'key' needs a key name or code" },
        { "10 tap 5", "line 1: 'tap' needs 2 numbers" },
        { "10 char 300", "line 1: 'char' needs one character or a code 0..255" },
        { "10 resize now", "line 1: unexpected 'now'" },
        { "10 shot", "line 1: 'shot' needs text" },
        { "-5 close", "line 1: a time in milliseconds comes first, not '-5'" },
        { "10", "line 1: a command follows the time" },
        // Numbers beyond an int are refused, not cut to their low 32 bits
        // (which would be 100, 1 and 'A').
        { "4294967396 close", "line 1: a time in milliseconds comes first, not '4294967396'" },
        { "10 tap 4294967297 5", "line 1: 'tap' needs 2 numbers" },
        { "10 char 4294967361", "line 1: 'char' needs one character or a code 0..255" },
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(device::parseScript(c.text, events, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Script, KeyNames)
{
    // Case does not matter in a name. A lone digit means that digit's key, so "7" gives 55 and not
    // code 7, while "191" is read as a code. "300" is above 255, and 4294967333 is 2^32 + 37,
    // which would pass for the left key if it were cut to 32 bits.
    struct Case {
        const char* name;
        int code;
    } cases[] = { { "left", 37 }, { "Enter", 13 }, { "esc", 27 }, { "f1", 112 }, { "F9", 120 }, { "f24", 135 },
        { "a", 'A' }, { "Z", 'Z' }, { "7", '7' }, { "slash", 191 }, { "0x86", 134 }, { "191", 191 }, { "f25", -1 },
        { "", -1 }, { "300", -1 },
        { "4294967333", -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(device::virtualKeyByName(c.name), c.code) << c.name;
}
