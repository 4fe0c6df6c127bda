/*
 * Starts an X server, then a window manager on the display that server chose, and drives windows
 * there through shell commands whose printed text is the result. The constructor works in steps,
 * each waiting for the one before: the display number arrives through a file, DISPLAY is set from
 * it for this whole process, and the manager follows. The query methods name no display
 * themselves, so they depend on that variable and on a constructor that got to its end.
 */
#include "platform/tests/VirtualDisplay.h"

#include "platform/tests/HostProcess.h"
#include "platform/tests/TempFolder.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The exit status is dropped: a pipe that did not open and a command that printed nothing both
// come back as "".
std::string command(const std::string& line)
{
    std::string out;
    if (std::FILE* p = ::popen(line.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

bool have(const char* program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

std::string VirtualDisplay::missingTools()
{
    for (const char* p : { "Xvfb", "xdotool", "xprop", "openbox" })
        if (!have(p))
            return std::string(p) + " is not installed";
    return "";
}

VirtualDisplay::VirtualDisplay(const std::string& folder)
    : m_folder(folder)
{
    // The server picks a free display itself and writes its number once it
    // is ready (-displayfd), so that no two servers ever guess the same.
    const std::string numberFile = folder + "/display-number";
    // The shell opens descriptor 3 onto the number file, then exec puts Xvfb in the shell's place,
    // so the process held here is the server itself.
    m_server = std::make_unique<HostProcess>("/bin/sh",
        std::vector<std::string> { "-c",
            "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>'" + numberFile + "'" },
        HostProcess::Environment {}, folder);
    std::string number;
    // Waits are generous: a loaded machine starts the server slowly.
    if (!waitUntil(30000, [&] {
            number = readFileBytes(numberFile);
            // The newline proves the number is whole: "1" could still become "12". On a timeout
            // the object stays not ready and has no manager.
            return !number.empty() && number.back() == '\n';
        }))
        return;
    number.pop_back();
    const std::string display = ":" + number;
    ::setenv("DISPLAY", display.c_str(), 1);
    m_manager
        = std::make_unique<HostProcess>("openbox", std::vector<std::string> {}, HostProcess::Environment {}, folder);
    // The manager is up once it has claimed the screen.
    m_ready = waitUntil(30000,
        [] { return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0; });
}

// The manager ends first, while its server still runs; the null checks cover a constructor that
// returned early.
VirtualDisplay::~VirtualDisplay()
{
    // Asked to end, the server removes its lock file and socket.
    if (m_manager)
        m_manager->stop();
    if (m_server)
        m_server->stop();
    ::unsetenv("DISPLAY");
}

std::string VirtualDisplay::xdotool(const std::string& args) const
{
    return command("xdotool " + args + " 2>/dev/null");
}

std::string VirtualDisplay::xprop(const std::string& window, const std::string& property) const
{
    return command("xprop -id " + window + " " + property + " 2>/dev/null");
}

std::string VirtualDisplay::findWindow(int pid, const std::string& name, int timeoutMs) const
{
    std::string id;
    waitUntil(timeoutMs, [&] {
        // --all asks for both the process and the name to match; without it either one would do.
        id = xdotool("search --all --pid " + std::to_string(pid) + " --name '" + name + "'");
        id = id.substr(0, id.find('\n'));
        return !id.empty();
    });
    return id;
}

std::string VirtualDisplay::size(const std::string& window) const
{
    std::string geometry = xdotool("getwindowgeometry " + window);
    size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos)
        return "";
    // 10 is the length of "Geometry: ", so a line "Geometry: 480x640" gives "480x640".
    std::string s = geometry.substr(at + 10);
    return s.substr(0, s.find('\n'));
}
