/*
 * Passes the window's input on to the emulated device and records it in the trace. The key,
 * character, pen and activate methods post first and then write their line through note(), so the
 * trace can also tell whether a key or pen input was taken.
 */
#include "platform/sdl/InputSink.h"

#include "platform/HostInput.h"

namespace device {

DeviceInput::DeviceInput(const std::string& tracePath)
{
    if (!tracePath.empty()) {
        // An existing trace is overwritten. With an empty path no file is opened and m_ready stays
        // true.
        m_trace = std::fopen(tracePath.c_str(), "w");
        m_ready = m_trace != nullptr;
    }
}

DeviceInput::~DeviceInput()
{
    if (m_trace)
        std::fclose(m_trace);
}

void DeviceInput::key(int virtualKey, bool down)
{
    bool posted = postKey(virtualKey, down);
    char line[48];
    // The mask keeps the traced code to two hex digits; the device gets the full value.
    std::snprintf(line, sizeof line, "key 0x%02x %s%s", virtualKey & 0xFF, down ? "down" : "up",
        posted ? "" : " (not the program's)");
    note(line);
}

void DeviceInput::character(int code)
{
    postChar(code);
    char line[32];
    std::snprintf(line, sizeof line, "char 0x%02x", code & 0xFF);
    note(line);
}

bool DeviceInput::pen(UINT message, int screenX, int screenY)
{
    bool taken = postPen(message, screenX, screenY);
    const char* what = message == WM_LBUTTONDOWN ? "down" : message == WM_LBUTTONUP ? "up" : "move";
    note(std::string("pen ") + what + " " + std::to_string(screenX) + " " + std::to_string(screenY)
        + (taken ? "" : " (not the program's)"));
    return taken;
}

void DeviceInput::activate(bool active)
{
    postActivate(active);
    note(active ? "activate 1" : "activate 0");
}

void DeviceInput::note(const std::string& what)
{
    if (!m_trace)
        return;
    std::fprintf(m_trace, "%s\n", what.c_str());
    std::fflush(m_trace);
}

} // namespace device
