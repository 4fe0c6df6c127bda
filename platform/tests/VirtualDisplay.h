#pragma once

#include <memory>
#include <string>

class HostProcess;

// A virtual X server (Xvfb, 1280 x 1024) with a window manager (openbox, so
// that fullscreen windows really fill the screen) for the tests of the real
// program in a window; DISPLAY points at it while it lives. Programs on it
// are driven with xdotool.
class VirtualDisplay {
public:
    // Why the tests cannot run here ("" when they can): a missing program.
    static std::string missingTools();

    explicit VirtualDisplay(const std::string& folder);
    ~VirtualDisplay();
    bool ready() const { return m_ready; }
    // Why it is not ready: the step that did not finish and what the server
    // and the window manager said.
    const std::string& why() const { return m_why; }

    // Whether the window manager still runs, and what it said: a program's
    // window is shown only once the manager maps it.
    std::string managerState() const;
    // Runs xdotool with the arguments (a shell word list); its output.
    std::string xdotool(const std::string& args) const;
    // xprop's line for one property of a window, as a window manager reads it.
    std::string xprop(const std::string& window, const std::string& property) const;
    // The first window of the process whose name matches, or "" after
    // timeoutMs.
    std::string findWindow(int pid, const std::string& name, int timeoutMs = 10000) const;
    // "WxH" of a window.
    std::string size(const std::string& window) const;

private:
    std::unique_ptr<HostProcess> m_server, m_manager;
    std::string m_folder;
    bool m_ready = false;
    std::string m_why;
};
