#pragma once

#include "platform/sdl/SdlBackend.h"
#include "platform/web/CooperativeThreads.h"

namespace device {

// The window backend in a browser page: the program's threads take turns
// on the page's one thread (CooperativeThreads); the window is the page's
// canvas at the device screen's own size, which the page zooms by a whole
// factor (so the window neither resizes nor asks for high-DPI pixels);
// fullscreen is the page's (the canvas with the on-screen keys, by F11,
// Alt+Enter or the page's button); a capture is a PNG the browser
// downloads; the zoom keys leave the zoom to the page; each write of the
// settings file is kept in the browser's storage, from which the page puts
// it back at the next start. Page thread only.
class PageHost final : public SdlHost {
public:
    void startThread(std::function<void()> body) override { m_threads.start(std::move(body)); }
    bool onMainThread() override { return m_threads.inFirst(); }
    void sleep(uint32_t ms) override { m_threads.sleep(ms); }
    bool waitEvent(SDL_Event& e, int ms) override;
    Uint32 windowFlags() override { return 0; }
    bool perform(const HostCommand& command) override;
    bool keepSettings(const std::string& text, std::string& error) override;
    void finished(int exitCode) override;

private:
    CooperativeThreads m_threads;
};

} // namespace device
