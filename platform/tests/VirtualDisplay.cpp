#include "platform/tests/VirtualDisplay.h"

#include "platform/tests/HostProcess.h"
#include "platform/tests/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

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
    // The server picks a free display itself and writes its number, once it
    // is ready, to a file it inherits (a number guessed here could be taken
    // by another server starting at the same time).
    std::string numberFile = folder + "/display-number";
    int numberFd = ::open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (numberFd < 0) {
        m_fault = "cannot write " + numberFile;
        return;
    }
    m_server = std::make_unique<HostProcess>("Xvfb",
        std::vector<std::string> {
            "-displayfd", std::to_string(numberFd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp" },
        HostProcess::Environment {}, folder);
    ::close(numberFd);
    std::string number;
    if (!waitUntil(30000, [&] {
            number = readFileBytes(numberFile);
            return !number.empty() && number.back() == '\n';
        })) {
        m_fault = "Xvfb named no display within 30 s: " + m_server->out() + readFileBytes(numberFile);
        return;
    }
    number.pop_back();
    std::string display = ":" + number;
    ::setenv("DISPLAY", display.c_str(), 1);
    if (!waitUntil(10000, [] { return std::system("xdotool getdisplaygeometry >/dev/null 2>&1") == 0; })) {
        m_fault = "display " + display + " did not answer within 10 s";
        return;
    }
    m_manager
        = std::make_unique<HostProcess>("openbox", std::vector<std::string> {}, HostProcess::Environment {}, folder);
    // The manager is up once it has claimed the screen.
    m_ready = waitUntil(10000,
        [] { return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0; });
    if (!m_ready)
        m_fault = "openbox did not claim display " + display + " within 10 s: " + m_manager->wait(0).err;
}

VirtualDisplay::~VirtualDisplay()
{
    m_manager.reset();
    m_server.reset();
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
    std::string s = geometry.substr(at + 10);
    return s.substr(0, s.find('\n'));
}
