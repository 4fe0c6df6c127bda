/*
 * Joins the window backend's needs to the page: waits go through the cooperative threads, while
 * commands, settings and the exit code are passed on to device::page.
 */
#include "platform/web/PageHost.h"

#include "platform/web/Page.h"

namespace device {

bool PageHost::waitEvent(SDL_Event& e, int ms)
{
    // A successful poll takes the event off the queue and into e, so it is delivered once.
    std::function<bool()> ready = [&e] { return SDL_PollEvent(&e) != 0; };
    // A negative ms would turn into a huge unsigned wait, so it counts as 0.
    return m_threads.waitFor(ready, uint32_t(ms > 0 ? ms : 0));
}

bool PageHost::perform(const HostCommand& command)
{
    switch (command.kind) {
    case HostCommand::ToggleFullscreen:
        page::toggleFullscreen();
        return true;
    case HostCommand::CaptureScreen:
    case HostCommand::CaptureWindow:
        page::downloadCapture();
        return true;
    case HostCommand::SetScale:
    case HostCommand::ScaleUp:
    case HostCommand::ScaleDown:
        // Reported as handled, though nothing is done here.
        return true;
    case HostCommand::VolumeUp:
    case HostCommand::VolumeDown: // the window's own, shown in the page's title
    case HostCommand::None:
        break;
    }
    return false;
}

bool PageHost::keepSettings(const std::string& text, std::string& error)
{
    if (page::keepSettings(text))
        return true;
    error = "the browser refused to store them";
    return false;
}

void PageHost::finished(int exitCode) { page::ended(exitCode); }

} // namespace device
