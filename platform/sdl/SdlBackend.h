#pragma once

#include "platform/Backend.h"
#include "platform/SingleInstance.h"
#include "platform/headless/Script.h"

#include <SDL.h>
#include <atomic>
#include <memory>
#include <string>

namespace device {

struct SdlOptions {
    int scale = 0; // whole-number zoom of the device screen; 0: fit the desktop
    std::string instanceLock; // empty: the program's default lock
    std::string screenshotPath; // a read-back of the host window, taken once
    uint32_t screenshotAtMs = 0;
    uint32_t quitAtMs = 0; // closes the program window then (0: never)
    // Timed input as in a headless run, on the real clock from the start.
    std::vector<ScriptEvent> script;
    std::string outputDirectory = ".";
};

// A real window showing the device screen scaled up by a whole factor
// (nearest neighbour, aspect kept), real keyboard and mouse (the left button
// is the pen) and real sound.
class SdlBackend final : public Backend {
public:
    explicit SdlBackend(SdlOptions options);
    // Opens the host window; false (with a message) when there is no display.
    bool open();

    uint32_t tick() override;
    void sleep(uint32_t ms) override;
    void startThread(std::function<void()> body) override;
    void waitForMessage(const std::function<bool()>& ready) override;
    void wake() override;
    void screenChanged() override { m_dirty = true; }
    bool audioOpen() override;
    void audioQueued() override { }
    void audioStopped() override;
    uint32_t audioPosition() override { return m_position.load(); }
    bool otherInstanceRunning() override;
    void bringOtherInstanceForward() override;
    void windowCreated(HWND window) override;
    void finish(int exitCode) override;

private:
    static void audioCallback(void* self, Uint8* stream, int length);
    void handle(const SDL_Event& e);
    // Draws the device screen into the host window (not yet shown).
    void draw();
    void present();
    void takeScreenshot();

    SdlOptions m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_AudioDeviceID m_audio = 0;
    Uint32 m_wakeEvent = 0;
    Uint32 m_forwardEvent = 0;
    std::atomic<bool> m_dirty { true };
    std::atomic<uint32_t> m_position { 0 };
    uint32_t m_lastPresent = 0;
    bool m_penDown = false;
    bool m_screenshotTaken = false;
    bool m_quitSent = false;
    size_t m_nextEvent = 0;
    uint32_t m_startTicks = 0;
    std::unique_ptr<SingleInstance> m_instance;
};

// The device's virtual key code for a host key, or 0.
int virtualKeyForSdl(SDL_Keycode key);

} // namespace device
