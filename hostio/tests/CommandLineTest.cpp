// The checked command line: values are taken as the tool names them, and
// every fault ends the walk with one line naming the word at fault.

#include "hostio/CommandLine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A small tool's options: --name TEXT, --count N (0..99), --scale X,
// --colour HEX, --point X Y, --flag and positional files.
struct Parsed {
    std::string name;
    // -1 lies outside the 0 to 99 that --count accepts, so an option that was not given differs
    // from one given as 0.
    int32_t count = -1;
    double scale = 0;
    uint32_t colour = 0;
    double x = 0, y = 0;
    bool flag = false;
    std::vector<std::string> files;
    int status = -1; // -1: the walk ran to its end
    std::string out, err;
};

// Runs the checked walk over words as a tool's main loop would and returns what it took, what it
// printed and how it ended. The tool's name goes in front because a program's arguments start with
// its own name.
Parsed parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "tool");
    std::vector<char*> argv;
    // By reference, since argv points into the strings' own buffers: a copy would be gone after
    // each turn. words must not change from here on.
    for (std::string& w : words)
        argv.push_back(w.data());
    Parsed p;
    // Capture starts before the CommandLine is made and is collected before returning, as
    // GoogleTest allows one capture of a stream at a time.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    hostio::CommandLine args("tool", "usage: tool [options] FILE...\n", int(argv.size()), argv.data());
    while (args.next()) {
        // The named options are asked for first, then plain values, and what is left is unknown.
        // In the --point branch the comma runs the two calls from left to right, so x gets the
        // first value and y the second.
        if (args.option("--name"))
            p.name = args.text();
        else if (args.option("--count"))
            p.count = args.integer(0, 99);
        else if (args.option("--scale"))
            p.scale = args.number();
        else if (args.option("--colour"))
            p.colour = args.hex();
        else if (args.option("--point", 2))
            p.x = args.number(), p.y = args.number();
        else if (args.option("--flag", 0))
            p.flag = true;
        else if (args.isValue())
            p.files.push_back(args.word());
        else
            args.unknown();
    }
    // status() is asked for only after a stop, so -1 remains the sign of a walk that reached its
    // end.
    if (args.stopped())
        p.status = args.status();
    p.out = testing::internal::GetCapturedStdout();
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

} // namespace

TEST(CommandLine, TakesEveryKindOfValue)
{
    Parsed p = parse({ "a.txt", "--name", "-x", "--count", "42", "--scale", "-2.5e1", "--colour", "0x80FF00ff",
        "--point", "-3", ".5", "--flag", "-", "-7" });
    EXPECT_EQ(p.status, -1) << p.err;
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(p.name, "-x"); // a value may start with a dash
    EXPECT_EQ(p.count, 42);
    // -2.5e1 is -2.5 times 10: sign, fraction and exponent are all read.
    EXPECT_EQ(p.scale, -25.0);
    EXPECT_EQ(p.colour, 0x80FF00FFu);
    EXPECT_EQ(p.x, -3.0);
    EXPECT_EQ(p.y, 0.5);
    EXPECT_TRUE(p.flag);
    // Positional words may stand before, between or after options. A lone dash and a negative
    // number count as values, while -q in the fault cases below is an unknown option.
    EXPECT_EQ(p.files, (std::vector<std::string> { "a.txt", "-", "-7" }));
}

TEST(CommandLine, HelpPrintsTheUsageOnStandardOutputAndStops)
{
    for (const char* help : { "--help", "-h" }) {
        // --bogus after the help word would give status 2 and a line on standard error, so status
        // 0 with no error shows that the walk ended at the help word.
        Parsed p = parse({ "--count", "3", help, "--bogus" });
        EXPECT_EQ(p.status, 0) << help;
        EXPECT_EQ(p.out, "usage: tool [options] FILE...\n");
        EXPECT_EQ(p.err, "");
    }
}

TEST(CommandLine, EveryFaultIsOneLineNamingTheWordAndStatus2)
{
    struct Case {
        std::vector<std::string> words;
        const char* line;
    };
    // Each case breaks one rule. A number must use up the whole word ('4x', '1.5.2') and lie in
    // range ('100' is one too many), and twenty nines do not fit even 64 bits. 'inf' and ' 2' are
    // forms that strtod would take. Nine hexadecimal digits need more than 32 bits, and '0x' has
    // no digits at all.
    const Case cases[] = {
        { { "--bogus" }, "tool: unknown option --bogus (see --help)\n" },
        { { "-q", "--count", "1" }, "tool: unknown option -q (see --help)\n" },
        { { "--count", "banana" }, "tool: --count takes a whole number from 0 to 99, not 'banana'\n" },
        { { "--count", "100" }, "tool: --count takes a whole number from 0 to 99, not '100'\n" },
        { { "--count", "4x" }, "tool: --count takes a whole number from 0 to 99, not '4x'\n" },
        { { "--count", "" }, "tool: --count takes a whole number from 0 to 99, not ''\n" },
        { { "--count", "99999999999999999999" },
            "tool: --count takes a whole number from 0 to 99, not '99999999999999999999'\n" },
        { { "--scale", "1.5.2" }, "tool: --scale takes a number, not '1.5.2'\n" },
        { { "--scale", "inf" }, "tool: --scale takes a number, not 'inf'\n" },
        { { "--scale", " 2" }, "tool: --scale takes a number, not ' 2'\n" },
        { { "--colour", "green" }, "tool: --colour takes a hexadecimal number, not 'green'\n" },
        { { "--colour", "123456789" }, "tool: --colour takes a hexadecimal number, not '123456789'\n" },
        { { "--colour", "0x" }, "tool: --colour takes a hexadecimal number, not '0x'\n" },
        { { "--point", "1", "y" }, "tool: --point takes a number, not 'y'\n" },
        { { "--name" }, "tool: --name needs a value\n" },
        { { "--point", "1" }, "tool: --point needs 2 values\n" },
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.words);
        EXPECT_EQ(p.status, 2) << c.line;
        // The whole output is compared, so a second line or a missing line end fails as well.
        EXPECT_EQ(p.err, c.line);
        EXPECT_EQ(p.out, "");
    }
}

TEST(CommandLine, TheWalkStopsAtTheFirstFault)
{
    // Nothing after the fault is taken, and only one line is printed.
    Parsed p = parse({ "--count", "x", "--name", "late", "--bogus" });
    EXPECT_EQ(p.status, 2);
    // "late" follows the fault, so the name keeps its initial empty value.
    EXPECT_EQ(p.name, "");
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
}

TEST(CommandLine, APositionalNumberIsCheckedUnderItsOwnName)
{
    // Built without parse(), which stores positional words as files and does not check them as
    // numbers.
    std::vector<std::string> words = { "tool", "12", "twelve" };
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    hostio::CommandLine args("tool", "usage\n", 3, argv.data());
    ASSERT_TRUE(args.next());
    EXPECT_EQ(args.wordAsInteger("the picture number", 0, 100), 12);
    ASSERT_TRUE(args.next());
    testing::internal::CaptureStderr();
    // A refused word gives 0, which lies within the allowed range here, so a caller has to ask
    // stopped() to tell it from a real 0.
    EXPECT_EQ(args.wordAsInteger("the picture number", 0, 100), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "tool: the picture number takes a whole number from 0 to 100, not 'twelve'\n");
    EXPECT_TRUE(args.stopped());
    EXPECT_EQ(args.status(), 2);
    // After a fault next() answers false, so a tool's loop ends by itself and needs to look at
    // stopped() only once, behind the loop.
    EXPECT_FALSE(args.next());
}
