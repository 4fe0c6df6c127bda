// The soak: many runs of random play (game/tests/SoakRun.h), seed after
// seed, several at a time, with a summary of what they reached.
//
//   game_soak [--runs N] [--first SEED] [--jobs J] [--limit SECONDS]
//   game_soak --seed SEED [--keep DIR]
//
// The first form runs seeds FIRST .. FIRST + N - 1 (default 1 .. 1000) in J
// worker processes and prints every failure with the command that replays
// it, then the runs, the game time they played, how often each screen was
// reached and how long it was on, and the failing seeds; its exit status is
// 1 when a run failed. The second replays one seed and prints its outcome;
// with --keep it also writes the seed's save file, scripts and the host
// program's commands that replay it (DIR/replay.sh).

#include "game/tests/SoakRun.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// `one` chooses between the two forms: when set, runOne replays `seed`; otherwise runMany covers
// `runs` seeds from `first` with `jobs` workers. `options` goes to soak::run in both forms.
struct Settings {
    uint64_t first = 1;
    uint64_t runs = 1000;
    bool one = false;
    uint64_t seed = 0;
    int jobs = 6;
    soak::Options options;
};

// Status 0 prints to stdout, as help that was asked for; a nonzero status prints to stderr. It
// ends the process, so parse needs no error path of its own.
[[noreturn]] void usage(int status)
{
    std::fprintf(status ? stderr : stdout,
        "usage: game_soak [--runs N] [--first SEED] [--jobs J] [--limit SECONDS]\n"
        "       game_soak --seed SEED [--keep DIR] [--limit SECONDS]\n");
    std::exit(status);
}

uint64_t number(const char* option, const char* text)
{
    char* end = nullptr;
    unsigned long long n = std::strtoull(text, &end, 10);
    // strtoull accepts a minus sign and wraps the value, so a leading '-' is refused here. Empty
    // text is refused too, and so is anything left after the digits: "12x" stops at the x.
    if (!*text || *end || text[0] == '-') {
        std::fprintf(stderr, "game_soak: %s needs a number, not '%s'\n", option, text);
        std::exit(2);
    }
    return n;
}

Settings parse(int argc, char** argv)
{
    Settings s;
    // The environment sets the default for the jobs; --jobs is read after it and therefore wins.
    if (const char* jobs = std::getenv("FERNHILL_JOBS"))
        s.jobs = int(number("FERNHILL_JOBS", jobs));
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h")
            usage(0);
        // Past the help options an argument must be followed by a value, so a name standing last
        // ends in the usage text, known or not.
        if (i + 1 >= argc)
            usage(2);
        // Stepping `i` here consumes the value, so the loop continues at the next option name.
        const char* v = argv[++i];
        if (a == "--runs")
            s.runs = number("--runs", v);
        else if (a == "--first")
            s.first = number("--first", v);
        else if (a == "--jobs")
            s.jobs = int(number("--jobs", v));
        else if (a == "--limit")
            s.options.realTimeLimitSeconds = unsigned(number("--limit", v));
        else if (a == "--seed")
            s.one = true, s.seed = number("--seed", v);
        else if (a == "--keep")
            s.options.keepDirectory = v;
        else
            usage(2);
    }
    // With no worker no seed would run, so 0 is raised to 1.
    if (s.jobs < 1)
        s.jobs = 1;
    return s;
}

// An outcome as one line of tab-separated fields, from a worker to the main
// process; the failure text holds no tab or line break.
std::string encode(const soak::Outcome& o)
{
    // Works on a copy, since the outcome is const. A tab inside the text would shift the fields
    // after it, and a line break would end the record early.
    std::string failure = o.failure;
    for (char& c : failure)
        if (c == '\t' || c == '\n')
            c = ' ';
    std::ostringstream line;
    // decode reads these ten fields by position, so a change of order or number must be made in
    // both functions. `passed` is streamed as 1 or 0, which decode compares with "1".
    line << o.seed << '\t' << o.profile << '\t' << o.saveKind << '\t' << o.passed << '\t' << o.virtualMs << '\t'
         << o.starts << '\t' << o.finalState << '\t' << o.finalScreen << '\t' << o.saveSize << '\t' << failure;
    // The screens come last because their number varies; decode takes what follows the tenth field
    // as name=ms pairs.
    for (const auto& [screen, ms] : o.screenMs)
        line << '\t' << screen << '=' << ms;
    return line.str() + "\n";
}

// The inverse of encode, for a line whose line break has already been cut off.
soak::Outcome decode(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        f.push_back(field);
    soak::Outcome o;
    // A line too short for the fixed fields becomes a failed outcome, so that it shows in the
    // summary and the indexes below stay inside `f`.
    if (f.size() < 10) {
        o.passed = false;
        o.failure = "a worker sent a broken line";
        return o;
    }
    o.seed = std::stoull(f[0]);
    o.profile = f[1];
    o.saveKind = f[2];
    o.passed = f[3] == "1";
    o.virtualMs = std::stoull(f[4]);
    o.starts = std::stoi(f[5]);
    o.finalState = std::stoi(f[6]);
    o.finalScreen = f[7];
    o.saveSize = std::stoi(f[8]);
    o.failure = f[9];
    for (size_t i = 10; i < f.size(); ++i) {
        // The milliseconds hold no '=', so the last one is the separator even if the name has one:
        // "map=1200" gives "map" and 1200.
        size_t eq = f[i].rfind('=');
        o.screenMs[f[i].substr(0, eq)] = std::stoull(f[i].substr(eq + 1));
    }
    return o;
}

void writeAll(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        // write may take fewer bytes than it was given, so the loop goes on from the first byte
        // not yet sent.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// What the runs add up to.
class Summary {
public:
    void add(const soak::Outcome& o)
    {
        ++m_runs;
        m_virtualMs += o.virtualMs;
        m_starts += uint64_t(o.starts);
        ++m_profiles[o.profile];
        ++m_finalScreens[o.finalScreen];
        // A size but 40 is a file of the plan's that no save replaced (the
        // run checks that).
        ++m_saveSizes[o.saveSize < 0 ? "none" : o.saveSize == 40 ? "40 bytes" : "another size, as found"];
        // An outcome has one entry per screen, so m_screenRuns counts runs and not visits. Both
        // maps get the same keys here, which print relies on when it calls at().
        for (const auto& [screen, ms] : o.screenMs) {
            m_screenMs[screen] += ms;
            ++m_screenRuns[screen];
        }
        if (!o.passed)
            m_failed.push_back(o.seed);
    }

    void print(double realSeconds) const
    {
        // 3.6e6 is the milliseconds in an hour: 7,200,000 ms of play prints as 2.0 game-hours.
        std::printf("\nsoak: %llu runs, %llu starts of the program, %.1f game-hours in %.0f s of real time\n",
            ull(m_runs), ull(m_starts), double(m_virtualMs) / 3.6e6, realSeconds);
        std::printf("soak: runs per device:");
        for (const auto& [profile, n] : m_profiles)
            std::printf(" %s %llu,", profile.c_str(), ull(n));
        std::printf("\nsoak: screens reached (runs that reached it, share of the game time):\n");
        // The share is of the game time of all runs added, so 1,800,000 ms of 7,200,000 prints as
        // 25.0 %. The divisor falls back to 1 when no time was played, to avoid dividing by zero.
        for (const auto& [screen, ms] : m_screenMs)
            std::printf("  %-12s %5llu runs  %5.1f %%\n", screen.c_str(), ull(m_screenRuns.at(screen)),
                100.0 * double(ms) / double(m_virtualMs ? m_virtualMs : 1));
        std::printf("soak: the screen at the end:");
        for (const auto& [screen, n] : m_finalScreens)
            std::printf(" %s %llu,", screen.c_str(), ull(n));
        std::printf("\nsoak: the save file at the end:");
        for (const auto& [size, n] : m_saveSizes)
            std::printf(" %s %llu,", size.c_str(), ull(n));
        std::printf("\nsoak: %zu failed", m_failed.size());
        for (uint64_t seed : m_failed)
            std::printf(" %llu", ull(seed));
        std::printf("\n");
    }

    bool failed() const { return !m_failed.empty(); }

private:
    static unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

    uint64_t m_runs = 0, m_virtualMs = 0, m_starts = 0;
    std::map<std::string, uint64_t> m_profiles, m_finalScreens, m_saveSizes, m_screenMs, m_screenRuns;
    std::vector<uint64_t> m_failed;
};

// Plays the seed in this process without a worker, so the game's diagnostic lines stay on the
// output. The summary then covers a single run, and its real time is passed as 0 because it is not
// measured.
int runOne(const Settings& s)
{
    soak::Outcome o = soak::run(soak::makePlan(s.seed), s.options);
    Summary summary;
    summary.add(o);
    std::printf("seed %llu on %s, save file %s: %s\n", static_cast<unsigned long long>(o.seed), o.profile.c_str(),
        o.saveKind.c_str(), o.passed ? "passed" : o.failure.c_str());
    summary.print(0);
    if (!s.options.keepDirectory.empty())
        std::printf("replay with the host program: FERNHILL_GAME_DATA=%s %s/replay.sh\n", FERNHILL_SOAK_DATA,
            s.options.keepDirectory.c_str());
    return o.passed ? 0 : 1;
}

// Forks the workers, each with a pipe back to this process, then gathers their lines until the
// pipes reach their end. The write end is closed here straight after each fork: a copy left open,
// here or in a later worker, would keep the pipe from ending and the poll loop would wait for
// ever.
int runMany(const Settings& s)
{
    auto start = std::chrono::steady_clock::now();
    std::vector<pollfd> pipes;
    std::vector<pid_t> workers;
    // Text still in the stdio buffers would be copied into each worker by fork and could be
    // printed more than once.
    std::fflush(nullptr);
    for (int w = 0; w < s.jobs; ++w) {
        int ends[2];
        if (::pipe(ends) != 0) {
            std::perror("game_soak: pipe");
            return 2;
        }
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            // The game's diagnostic lines (a damaged save, ...) would drown
            // the summary; sanitizer reports go to the error stream.
            if (!std::freopen("/dev/null", "w", stdout))
                _exit(2);
            // Worker w takes every jobs-th seed from its own offset, so the seeds are shared out
            // without any talk between workers: with 6 jobs, worker 2 runs FIRST + 2, FIRST + 8,
            // FIRST + 14 and so on.
            for (uint64_t i = uint64_t(w); i < s.runs; i += uint64_t(s.jobs))
                writeAll(ends[1], encode(soak::run(soak::makePlan(s.first + i), s.options)));
            std::fflush(nullptr);
            // _exit skips the exit handlers and static destructors copied from the parent; it does
            // not flush stdio either, hence the flush before it.
            _exit(0);
        }
        ::close(ends[1]);
        pipes.push_back({ ends[0], POLLIN, 0 });
        workers.push_back(pid);
    }

    Summary summary;
    // The unfinished line of each worker, under the same index as its pipe.
    std::vector<std::string> pending(pipes.size());
    uint64_t done = 0;
    for (size_t open = pipes.size(); open > 0;) {
        // Waits without a time limit; a failed poll, such as one interrupted by a signal, is tried
        // again.
        if (::poll(pipes.data(), pipes.size(), -1) < 0)
            continue;
        for (size_t i = 0; i < pipes.size(); ++i) {
            // A hangup can come while data is still in the pipe, so it leads to a read as well;
            // the pipe is dropped only when read returns nothing more.
            if (pipes[i].fd < 0 || !(pipes[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            ssize_t n = ::read(pipes[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(pipes[i].fd);
                // poll skips negative descriptors, so the entry can stay and the indexes into
                // `pending` remain valid.
                pipes[i].fd = -1;
                --open;
                continue;
            }
            pending[i].append(buffer, size_t(n));
            // One read can hold several lines or stop in the middle of one. Complete lines are
            // taken off the front, and the rest waits for the next read.
            for (size_t eol; (eol = pending[i].find('\n')) != std::string::npos;) {
                soak::Outcome o = decode(pending[i].substr(0, eol));
                pending[i].erase(0, eol + 1);
                summary.add(o);
                if (!o.passed)
                    std::printf("FAILED seed %llu on %s: %s\n  replay: %s\n", static_cast<unsigned long long>(o.seed),
                        o.profile.c_str(), o.failure.c_str(), soak::replayCommand(o.seed).c_str());
                if (++done % 100 == 0)
                    std::printf("soak: %llu of %llu runs\n", static_cast<unsigned long long>(done),
                        static_cast<unsigned long long>(s.runs));
                // Shows failures and progress at once, even when the output goes to a file or a
                // pipe.
                std::fflush(stdout);
            }
        }
    }
    // Collects the ended workers; their exit status is not looked at, since the count below shows
    // whether runs are missing.
    for (pid_t pid : workers)
        ::waitpid(pid, nullptr, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    summary.print(seconds);
    // Lines are counted, not workers, so a worker that ends early is noticed even if the runs it
    // did report passed; the soak then fails.
    if (done != s.runs) {
        std::printf("soak: only %llu of %llu runs reported (a worker died)\n", static_cast<unsigned long long>(done),
            static_cast<unsigned long long>(s.runs));
        return 1;
    }
    return summary.failed() ? 1 : 0;
}

} // namespace

// The environment is set before any worker is forked, so the workers inherit it. The last argument
// 0 of setenv keeps a value the caller has already set.
int main(int argc, char** argv)
{
    Settings s = parse(argc, argv);
    ::setenv("FERNHILL_GAME_DATA", FERNHILL_SOAK_DATA, 0);
    ::setenv("FERNHILL_BUILD_DIR", FERNHILL_SOAK_BUILD, 0);
    s.options.hostProgram = FERNHILL_SOAK_HOST;
    return s.one ? runOne(s) : runMany(s);
}
