#pragma once

#include "platform/Backend.h"
#include "platform/Script.h"
#include "platform/SingleInstance.h"
#include "platform/sdl/Gamepad.h"
#include "platform/sdl/HostKeys.h"
#include "platform/sdl/InputSink.h"
#include "platform/sdl/WindowInput.h"

#include <SDL.h>
#include <atomic>
#include <memory>
#include <string>

namespace device {

struct SdlOptions {
    int scale = 0; // whole-number zoom of the device screen; 0: fit the desktop
    bool fullscreen = false; // start in borderless fullscreen
    bool muteWhenUnfocused = true;
    std::string instanceLock; // empty: the program's default lock
    std::string screenshotPath; // a read-back of the host window, taken once
    uint32_t screenshotAtMs = 0;
    uint32_t quitAtMs = 0; // closes the program window then (0: never)
    // Timed input as in a headless run, on the real clock from the start.
    std::vector<ScriptEvent> script;
    std::string outputDirectory = ".";
    std::string traceInputPath; // every input given to the device, one a line
    std::string iconFolder; // looked in for the window icon when the program directory lacks it
};

// A real window showing the device screen scaled up by a whole factor
// (nearest neighbour, aspect kept, black bars: platform/sdl/Letterbox.h),
// in a window or borderless fullscreen; real keyboard, mouse
// (platform/sdl/WindowInput.h) and game controllers (platform/sdl/Gamepad.h);
// real sound, muted while the window has no focus if so asked; captures of
// the screen into the user's pictures folder.
class SdlBackend final : public Backend {
public:
    explicit SdlBackend(SdlOptions options);
    ~SdlBackend() override;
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
    void handleWindowEvent(const SDL_WindowEvent& e);
    void perform(const HostCommand& command);
    // A mouse position in window points to device screen pixels.
    void mouseToScreen(int x, int y, int& screenX, int& screenY, bool& insideWindow);
    void setScale(int scale);
    int currentScale();
    void setFullscreen(bool on);
    bool isFullscreen();
    void setMuted(bool muted);
    // Writes the device screen (or the window as shown) into the pictures
    // folder and says where.
    void capture(bool window);
    // Draws the device screen into the host window (not yet shown).
    void draw();
    void present();
    // What the window is about to show, as 0x00RRGGBB pixels.
    bool readBack(int& width, int& height, std::vector<uint32_t>& pixels);
    void takeScreenshot();

    SdlOptions m_options;
    DeviceInput m_sink;
    WindowInput m_input { m_sink };
    GamepadInput m_gamepads { m_sink };
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_AudioDeviceID m_audio = 0;
    Uint32 m_wakeEvent = 0;
    Uint32 m_forwardEvent = 0;
    std::atomic<bool> m_dirty { true };
    std::atomic<bool> m_muted { false }; // read by the audio thread
    std::atomic<uint32_t> m_position { 0 };
    uint32_t m_lastPresent = 0;
    int m_windowedX = 0, m_windowedY = 0, m_windowedWidth = 0, m_windowedHeight = 0;
    bool m_screenshotTaken = false;
    bool m_quitSent = false;
    size_t m_nextEvent = 0;
    uint32_t m_startTicks = 0;
    std::unique_ptr<SingleInstance> m_instance;
};

// "Fernhill Golf - Generic Pocket PC, 240 x 320": the program's title and
// the emulated device, in ASCII: SDL also writes the title as the window's
// plain WM_NAME, which window managers read as Latin-1 when the program's
// locale is not UTF-8.
std::string windowTitle(const std::string& programTitle);

} // namespace device
