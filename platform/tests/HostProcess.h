#pragma once

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs the host program (or any program) as a child process for the tests of
// the real program: arguments without a shell, a few environment variables
// changed, standard output and error caught in files.
class HostProcess {
public:
    struct Result {
        int status = -1; // the exit status; -1 when it ended by a signal
        std::string out, err;
    };
    using Environment = std::map<std::string, std::string>; // "" unsets

    // Starts program with args; its output goes to files in folder.
    HostProcess(const std::string& program, const std::vector<std::string>& args, const Environment& env,
        const std::string& folder);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Waits for the end (killing it after timeoutMs).
    Result wait(int timeoutMs = 60000);
    // Asks it to end (SIGTERM), so that it cleans up after itself; kills it
    // when it has not ended after timeoutMs.
    void stop(int timeoutMs = 5000);
    // What it has written so far, on standard output and error.
    std::string out() const;
    std::string err() const;
    pid_t pid() const { return m_pid; }

    // Starts, waits, returns.
    static Result run(const std::string& program, const std::vector<std::string>& args, const Environment& env,
        const std::string& folder);

private:
    pid_t m_pid = -1;
    std::string m_outPath, m_errPath;
    bool m_done = false;
    Result m_result;
};

// Polls until done() holds or timeoutMs passes; whether it held.
bool waitUntil(int timeoutMs, const std::function<bool()>& done);
