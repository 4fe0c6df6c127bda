#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Counts {
    std::string what;
    uint64_t device, host;
};

// Returns what the command wrote to standard output, or an empty string if it could not be
// started. The exit status is dropped here; a caller that needs it has the shell print it.
std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// Address and size of a function of the ARM program, from its symbols.
std::pair<uint64_t, uint64_t> symbol(const std::string& name)
{
    std::istringstream lines(run(std::string(FERNHILL_ARM_NM) + " -S '" + FERNHILL_COUNTLOOP + "'"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string address, size, kind, symbolName;
        // Symbols without a size have fewer than four words, so the extraction fails and the line
        // is passed over.
        if (words >> address >> size >> kind >> symbolName && symbolName == name)
            return { std::stoull(address, nullptr, 16), std::stoull(size, nullptr, 16) };
    }
    // A size of 0 marks a name that was not found.
    return { 0, 0 };
}

class FrameCountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(FERNHILL_COUNTLOOP).empty())
            GTEST_SKIP() << "no ARM cross compiler or qemu-arm (scripts/install-deps.sh --cross)";
        m_dir = fs::temp_directory_path() / ("framecount-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, when m_dir is still empty.
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    // Runs the program once with extra appended to the plugin's arguments, so extra must be empty
    // or start with a comma. If the plugin left no output file, the result is empty.
    std::vector<Counts> count(const std::string& extra, int* status = nullptr)
    {
        char mark[32];
        std::snprintf(mark, sizeof mark, "%llx", static_cast<unsigned long long>(symbol("frameProfileMark").first));
        std::string out = (m_dir / "counts.txt").string();
        std::string command = std::string(FERNHILL_QEMU_ARM) + " -plugin '" + FERNHILL_FRAMECOUNT_PLUGIN + ",mark=" + mark
            + ",out=" + out + extra + "' '" + FERNHILL_COUNTLOOP + "' 2>&1";
        // The shell's echo puts the exit status last, after the output and error messages;
        // searching from the end finds it even if the program printed "status " itself.
        m_output = run(command + "; echo status $?");
        if (status)
            *status = std::atoi(m_output.substr(m_output.rfind("status ") + 7).c_str());
        std::vector<Counts> lines;
        std::ifstream in(out);
        for (Counts c; in >> c.what >> c.device >> c.host;)
            lines.push_back(c);
        return lines;
    }

    // A ranges file (START END per line) of the named functions.
    std::string rangesFile(const std::string& name, std::initializer_list<const char*> functions)
    {
        std::string path = (m_dir / name).string();
        std::ofstream out(path);
        for (const char* f : functions) {
            auto [start, size] = symbol(f);
            EXPECT_GT(size, 0u) << f;
            out << std::hex << start << " " << start + size << "\n";
        }
        return path;
    }

    fs::path m_dir;
    std::string m_output;
};

// The stretches of the count-loop program, as lines of the counts file.
enum Line { kStartUp, kSpin1000, kSpin5000, kHostSpin, kSharedFromProgram, kSharedFromHost, kTwoThreads, kEnd,
    kLines };

TEST_F(FrameCountTest, CountsTheInstructionsBetweenMarksExactly)
{
    std::string ranges = rangesFile("host.txt", { "hostSpin", "hostCallsShared" });
    std::vector<Counts> c = count(",host=" + ranges);
    ASSERT_EQ(c.size(), size_t(kLines)) << m_output;
    for (size_t i = 0; i < kEnd; ++i)
        EXPECT_EQ(c[i].what, "mark");
    EXPECT_EQ(c[kEnd].what, "end");
    // spin(1000) and spin(5000) differ by 4000 turns of two instructions;
    // the calls around them are the same.
    EXPECT_EQ(c[kSpin5000].device - c[kSpin1000].device, 8000u);
    EXPECT_GE(c[kSpin1000].device, 2000u);
    EXPECT_LT(c[kSpin1000].device, 2020u);
    EXPECT_EQ(c[kSpin1000].host + c[kSpin5000].host, 0u);
    // hostSpin(3000) counts as the host's; only the calls are the program's.
    EXPECT_GE(c[kHostSpin].host, 6000u);
    EXPECT_LT(c[kHostSpin].host, 6020u);
    EXPECT_LT(c[kHostSpin].device, 20u);
}

TEST_F(FrameCountTest, SharedCodeCountsForTheCodeThatCalledIt)
{
    std::string host = rangesFile("host.txt", { "hostSpin", "hostCallsShared" });
    std::string shared = rangesFile("shared.txt", { "sharedSpin" });
    std::vector<Counts> c = count(",host=" + host + ",shared=" + shared);
    ASSERT_EQ(c.size(), size_t(kLines)) << m_output;
    // sharedSpin(4000) called by the program is the program's.
    EXPECT_GE(c[kSharedFromProgram].device, 8000u);
    EXPECT_LT(c[kSharedFromProgram].device, 8020u);
    EXPECT_EQ(c[kSharedFromProgram].host, 0u);
    // sharedSpin(7000) called by the host is the host's, besides the call.
    EXPECT_GE(c[kSharedFromHost].host, 14000u);
    EXPECT_LT(c[kSharedFromHost].host, 14030u);
    EXPECT_LT(c[kSharedFromHost].device, 20u);
}

TEST_F(FrameCountTest, ThreadsRunningAtOnceLoseNoCounts)
{
    // Two threads spin 3,000,000 turns each at the same time: every turn
    // counts, whatever the emulator's threads do at once, and only the
    // thread's start and the join come on top.
    std::vector<Counts> c = count("");
    ASSERT_EQ(c.size(), size_t(kLines)) << m_output;
    EXPECT_GE(c[kTwoThreads].device, 12000000u);
    EXPECT_LT(c[kTwoThreads].device, 12100000u);
}

TEST_F(FrameCountTest, WithoutRangesEverythingIsTheProgramsAndRunsRepeat)
{
    std::vector<Counts> first = count("");
    std::vector<Counts> second = count("");
    ASSERT_EQ(first.size(), size_t(kLines)) << m_output;
    ASSERT_EQ(second.size(), size_t(kLines));
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].host, 0u);
        // The join waits for the other thread or not, as the threads ran.
        if (i != kTwoThreads) {
            EXPECT_EQ(first[i].device, second[i].device) << "line " << i;
        }
    }
    EXPECT_GE(first[kHostSpin].device, 6000u);
}

TEST_F(FrameCountTest, RefusesBadArguments)
{
    const char* kCases[] = { ",bogus=1", ",host=/none/such", ",shared=/none/such" };
    for (const char* extra : kCases) {
        int status = 0;
        count(extra, &status);
        EXPECT_NE(status, 0) << extra << ": " << m_output;
        EXPECT_NE(m_output.find("framecount: "), std::string::npos) << m_output;
    }
}

} // namespace
