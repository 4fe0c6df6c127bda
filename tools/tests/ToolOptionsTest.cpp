// Every tool's command line, run as a user runs it: --help prints the usage
// on standard output with status 0; an unknown option and a malformed number
// are refused with status 2 and one line on standard error naming them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Tool {
    const char* name;
    const char* path;
    // Arguments with a malformed number, and the words its line must name;
    // empty for a tool without numeric options.
    std::vector<std::string> badNumber;
    std::vector<std::string> named;
};

const Tool kTools[] = {
    { "artgen", TOOL_artgen, {}, {} },
    { "autoplay", TOOL_autoplay, { "--rounds", "two" }, { "--rounds", "two" } },
    { "ballfly", TOOL_ballfly, { "--velocity", "0", "40", "-60", "--frames", "many" }, { "--frames", "many" } },
    { "contactsheet", TOOL_contactsheet, { "--zoom", "2x" }, { "--zoom", "2x" } },
    { "coursec", TOOL_coursec, {}, {} },
    { "fontc", TOOL_fontc, { "--size", "13.5" }, { "--size", "13.5" } },
    { "holecheck", TOOL_holecheck, { "--course", "banana" }, { "--course", "banana" } },
    { "holeplay", TOOL_holeplay, { "--hole", "first" }, { "--hole", "first" } },
    { "holeview", TOOL_holeview, { "--course", "banana" }, { "--course", "banana" } },
    { "piclib", TOOL_piclib, { "pack", "--part-size", "lots" }, { "--part-size", "lots" } },
    { "shotmatch", TOOL_shotmatch, {}, {} },
    { "swfmake", TOOL_swfmake, {}, {} },
    { "swfshow", TOOL_swfshow, { "map.swf", "--scale", "1,5" }, { "--scale", "1,5" } },
    { "textshot", TOOL_textshot, { "f13.bin", "--panel", "teal" }, { "--panel", "teal" } },
    { "wavsynth", TOOL_wavsynth, {}, {} },
};

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quoted(const std::string& word)
{
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the tool in a fresh folder, so that nothing it might write lands
// elsewhere.
Outcome run(const Tool& tool, const std::vector<std::string>& words)
{
    std::string pattern = (fs::temp_directory_path() / "tool-options-XXXXXX").string();
    fs::path dir = mkdtemp(pattern.data());
    std::string command = "cd " + quoted(dir.string()) + " && " + quoted(tool.path);
    for (const std::string& w : words)
        command += " " + quoted(w);
    command += " > out.txt 2> err.txt < /dev/null";
    Outcome r;
    int status = std::system(command.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir / "out.txt");
    r.err = readFile(dir / "err.txt");
    fs::remove_all(dir);
    return r;
}

void expectOneLineNaming(const Tool& tool, const Outcome& r, const std::vector<std::string>& words)
{
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "a refused command line does nothing";
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_EQ(r.err.rfind(tool.name, 0), 0u) << "the line starts with the tool's name: " << r.err;
    for (const std::string& w : words)
        EXPECT_NE(r.err.find(w), std::string::npos) << "the line names " << w << ": " << r.err;
}

class ToolOptions : public testing::TestWithParam<Tool> { };

} // namespace

TEST_P(ToolOptions, HelpPrintsTheUsageOnStandardOutput)
{
    for (const char* help : { "--help", "-h" }) {
        SCOPED_TRACE(help);
        Outcome r = run(GetParam(), { help });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("usage", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(GetParam().name), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST_P(ToolOptions, AnUnknownOptionIsOneLineNamingIt)
{
    Outcome r = run(GetParam(), { "--no-such-option" });
    expectOneLineNaming(GetParam(), r, { "--no-such-option" });
}

TEST_P(ToolOptions, AMalformedNumberIsOneLineNamingIt)
{
    const Tool& tool = GetParam();
    if (tool.badNumber.empty())
        GTEST_SKIP() << tool.name << " takes no numbers";
    Outcome r = run(tool, tool.badNumber);
    expectOneLineNaming(tool, r, tool.named);
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolOptions, testing::ValuesIn(kTools),
    [](const testing::TestParamInfo<Tool>& param) { return std::string(param.param.name); });

// A new tool joins the table: every folder of tools/ with a main.cpp is a
// program that has a row above.
TEST(ToolOptionsTable, ListsEveryTool)
{
    std::set<std::string> listed;
    for (const Tool& t : kTools)
        listed.insert(t.name);
    int programs = 0;
    for (const auto& entry : fs::directory_iterator(FERNHILL_TOOLS_SOURCE_DIR)) {
        if (!fs::exists(entry.path() / "main.cpp"))
            continue;
        ++programs;
        EXPECT_EQ(listed.count(entry.path().filename().string()), 1u) << entry.path().filename() << " has no row";
    }
    EXPECT_EQ(programs, int(listed.size()));
}
