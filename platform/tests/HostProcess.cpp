/*
 * Forks a child whose output goes to numbered files in the given folder, then reaps it by polling.
 * The constructor, wait, stop and the destructor share m_pid and m_done, so the child is reaped
 * once and its result is kept for later calls.
 */
#include "platform/tests/HostProcess.h"

#include "platform/tests/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
int s_serial = 0;
}

HostProcess::HostProcess(
    const std::string& program, const std::vector<std::string>& args, const Environment& env, const std::string& folder)
{
    // Counted in the parent before the fork, so runs sharing a folder keep separate files:
    // out-1.txt, then out-2.txt.
    int serial = ++s_serial;
    m_outPath = folder + "/out-" + std::to_string(serial) + ".txt";
    m_errPath = folder + "/err-" + std::to_string(serial) + ".txt";
    m_pid = ::fork();
    if (m_pid == 0) {
        // Done after the fork, so the parent's own environment stays as it was.
        for (const auto& [name, value] : env) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        int out = ::open(m_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execvp needs the closing null. It returns only on failure, and _exit then leaves without
        // running the parent's exit handlers in the child.
        argv.push_back(nullptr);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
}

HostProcess::~HostProcess()
{
    if (m_pid > 0 && !m_done) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

HostProcess::Result HostProcess::wait(int timeoutMs)
{
    // A repeated call gets the stored result; after a failed fork that is status -1 with no
    // output.
    if (m_done || m_pid <= 0)
        return m_result;
    int status = 0;
    bool ended = waitUntil(timeoutMs, [&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; });
    if (!ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    m_done = true;
    // A child killed at the timeout counts as -1 whatever its status says.
    m_result.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_result.out = readFileBytes(m_outPath);
    m_result.err = readFileBytes(m_errPath);
    return m_result;
}

void HostProcess::stop(int timeoutMs)
{
    if (m_done || m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    wait(timeoutMs);
}

std::string HostProcess::out() const { return readFileBytes(m_outPath); }
std::string HostProcess::err() const { return readFileBytes(m_errPath); }

HostProcess::Result HostProcess::run(
    const std::string& program, const std::vector<std::string>& args, const Environment& env, const std::string& folder)
{
    HostProcess p(program, args, env, folder);
    return p.wait();
}

bool waitUntil(int timeoutMs, const std::function<bool()>& done)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Asked before the clock, so even a timeout of 0 tests the condition once.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
