/*
 * Runs the whole game on a scripted headless device in a forked child and brings back what probes
 * saw of it. The child parses the script, installs a scheduler probe that serves the registered
 * probes and the player, and then enters runHere(), which starts the device and calls WinMain.
 * Findings travel through a pipe as lines of name, tab and value. Script, probes and player must
 * be set before run(), because the child works on its own copy of the object.
 */
#include "game/tests/GameReplay.h"

#include "platform/Device.h"
#include "platform/HostInput.h"
#include "platform/Profiles.h"
#include "platform/Resources.h"
#include "platform/WideText.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Globals.h"
#include "shell/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Leaves no raw newline or tab in a name or value, so the parent can split the stream at those two
// characters.
std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Stepping past the escaped character keeps a doubled backslash followed by n as a
        // backslash and an n, not a newline. A lone backslash at the end is kept.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            out += c == 'n' ? '\n' : (c == 't' ? '\t' : c);
        } else {
            out += s[i];
        }
    }
    return out;
}

// The running device of the child process, for shots taken by probes.
device::HeadlessBackend* s_backend;
std::string s_shotDirectory;

void writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so each turn goes on from what was written; an
        // error drops the rest.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

} // namespace

void GameReplay::Report::add(const std::string& name, const std::string& value) { m_entries.emplace_back(name, value); }

std::string GameReplay::Report::operator[](const std::string& name) const
{
    // Searched from the back so that the latest value of a repeated name wins. A missing name also
    // gives "", which has() tells apart from an empty value.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->first == name)
            return it->second;
    return "";
}

bool GameReplay::Report::has(const std::string& name) const
{
    for (const auto& e : m_entries)
        if (e.first == name)
            return true;
    return false;
}

GameReplay::GameReplay(std::string profile, std::string programDir)
    : m_profile(std::move(profile))
    , m_programDir(std::move(programDir))
{
}

void GameReplay::script(const std::string& text) { m_script += text + "\n"; }

void GameReplay::probe(uint64_t ms, Probe probe) { m_probes.emplace(ms, std::move(probe)); }

void GameReplay::player(Player player) { m_player = std::move(player); }

bool GameReplay::shot(const std::string& name)
{
    return s_backend && s_backend->writeScreen(s_shotDirectory + "/" + name + ".png");
}

// Returns, with false, only for an unknown profile; otherwise the process ends in here.
bool GameReplay::runHere(
    const std::string& profile, const std::string& programDir, device::HeadlessOptions options, bool soundDevice)
{
    device::StartOptions start;
    start.soundAvailable = soundDevice;
    start.profile = device::findProfile(profile);
    if (!start.profile)
        return false;
    start.resources = &g_programResources;
    start.modulePath = device::widen(programDir + "/fernhill.exe");
    // Read before the options are moved into the backend below.
    s_shotDirectory = options.outputDirectory;
    auto backend = std::make_unique<device::HeadlessBackend>(std::move(options));
    device::HeadlessBackend* b = backend.get();
    s_backend = b;
    device::start(start, std::move(backend));
    b->beginRun();
    static PlatformModule module;
    char16_t commandLine[1] = { 0 };
    int code = WinMain(&module, nullptr, commandLine, SW_SHOW);
    ExitProcess(UINT(code));
}

GameReplay::Result GameReplay::run(const std::string& outputDirectory)
{
    Result result;
    fs::create_directories(outputDirectory);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return result;
    // Output still buffered at the fork would be copied into the child and could appear twice.
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        int out = pipeEnds[1];
        // Real seconds, so a run whose virtual clock stands still ends too; the parent then sees
        // the signal.
        if (m_realTimeLimit > 0)
            ::alarm(m_realTimeLimit);
        device::HeadlessOptions options;
        std::string error;
        if (!device::parseScript(m_script, options.script, error)) {
            writeAll(out, "error\t" + escaped(error) + "\n");
            _exit(2);
        }
        options.outputDirectory = outputDirectory;
        options.logPath = outputDirectory + "/log.txt";
        if (m_sound == Sound::Recorded)
            options.wavPath = outputDirectory + "/sound.wav";
        options.probe = [this, out](uint64_t now) -> uint64_t {
            Golf* game = dynamic_cast<Golf*>(g_game.get());
            uint64_t next = device::Scheduler::kNever;
            // Before the game object exists, probes stay queued: with one due at 500 and now at
            // 700, the next look is at 701.
            if (!game)
                return m_probes.empty() ? next : std::max(m_probes.begin()->first, now + 1);
            Report report;
            while (!m_probes.empty() && m_probes.begin()->first <= now) {
                Probe probe = std::move(m_probes.begin()->second);
                m_probes.erase(m_probes.begin());
                probe(*game, report);
            }
            if (m_player)
                next = std::min(next, m_player(*game, now, report));
            // Sent at every stop, so earlier findings survive if the child dies later.
            for (const auto& [name, value] : report.entries())
                writeAll(out, escaped(name) + "\t" + escaped(value) + "\n");
            if (!m_probes.empty())
                next = std::min(next, m_probes.begin()->first);
            // The next stop must lie after now, or virtual time would not advance.
            return next > now ? next : now + 1;
        };
        runHere(m_profile, m_programDir, std::move(options), m_sound != Sound::NoDevice);
        writeAll(out, "error\tno profile " + m_profile + "\n");
        _exit(2);
    }
    ::close(pipeEnds[1]);
    // Read to the end before waiting: a child blocked on a full pipe would never exit.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos)
            result.report.add(unescaped(line.substr(0, tab)), unescaped(line.substr(tab + 1)));
    }
    return result;
}
