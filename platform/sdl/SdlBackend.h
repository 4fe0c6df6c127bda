#pragma once

#include "platform/Backend.h"
#include "platform/Script.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/sdl/Gamepad.h"
#include "platform/sdl/HostKeys.h"
#include "platform/sdl/InputSink.h"
#include "platform/sdl/PausableClock.h"
#include "platform/sdl/WindowActivity.h"
#include "platform/sdl/WindowInput.h"

#include <SDL.h>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace device {

// What a host other than a desktop process does in the backend's place (the
// browser page, platform/web/): how the program's threads run and wait, the
// window's flags, the window's own commands it handles itself, and the
// program's end. Without one, threads are host threads and the window is a
// desktop window.
class SdlHost {
public:
    virtual ~SdlHost() = default;
    virtual void startThread(std::function<void()> body) = 0;
    // True on the thread that opened the backend (the window's).
    virtual bool onMainThread() = 0;
    virtual void sleep(uint32_t ms) = 0;
    // The message loop's wait: true with the next event within ms, else false.
    virtual bool waitEvent(SDL_Event& e, int ms) = 0;
    virtual Uint32 windowFlags() = 0;
    // True when the host carried the command out itself.
    virtual bool perform(const HostCommand& command) = 0;
    // The settings file's text, just written: kept wherever the host keeps
    // files beyond the process (a page's file system is gone at a reload).
    // False, with the reason, when it could not be kept.
    virtual bool keepSettings(const std::string& text, std::string& error) = 0;
    // The program ends (ExitProcess) with this code.
    virtual void finished(int exitCode) = 0;
};

struct SdlOptions {
    int scale = 0; // whole-number zoom of the device screen; 0: fit the desktop
    bool fullscreen = false; // start in borderless fullscreen
    // While the window has no focus or is minimised the device's clock stands
    // still (the program sees no time pass) and its sound waits.
    bool pauseWhenUnfocused = true;
    // Where the window's settings are kept ("": nowhere), what they are (the
    // sound's volume and the key remapping are taken from them), and whether
    // to write them at once (the file was missing or damaged).
    std::string settingsPath;
    Settings settings;
    bool writeSettingsNow = false;
    std::string instanceLock; // empty: the program's default lock
    std::string screenshotPath; // a read-back of the host window, taken once
    uint32_t screenshotAtMs = 0;
    uint32_t quitAtMs = 0; // closes the program window then (0: never)
    // Timed input as in a headless run, on the real clock from the start.
    std::vector<ScriptEvent> script;
    std::string outputDirectory = ".";
    std::string traceInputPath; // every input given to the device, one a line
    std::string iconFolder; // looked in for the window icon when the program directory lacks it
    SdlHost* host = nullptr; // outlives the backend; null: a desktop process
};

// A real window showing the device screen scaled up by a whole factor
// (nearest neighbour, aspect kept, black bars: platform/sdl/Letterbox.h),
// in a window or borderless fullscreen; real keyboard, mouse
// (platform/sdl/WindowInput.h) and game controllers (platform/sdl/Gamepad.h);
// real sound, muted while the window has no focus if so asked; captures of
// the screen into the user's pictures folder.
class SdlBackend final : public Backend {
public:
    // The volume keys' step, in percent.
    static constexpr int kVolumeStep = 10;
    // How long the title shows the volume after a change.
    static constexpr uint32_t kVolumeTitleMs = 2000;

    explicit SdlBackend(SdlOptions options);
    ~SdlBackend() override;
    // Opens the host window: 0, or the program's exit status after one line
    // on standard error (2: there is no display, and SDL would fall back on
    // its invisible offscreen or dummy driver, which only an explicit
    // SDL_VIDEODRIVER asks for; 1: another fault). Call on the main thread.
    int open();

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
    // Waits ms real milliseconds (the host's way, if there is one).
    void delay(uint32_t ms);
    // True on the thread that opened the window (the host's threads may all
    // be one system thread).
    bool onMainThread();
    void handle(const SDL_Event& e);
    void handleWindowEvent(const SDL_WindowEvent& e);
    void perform(const HostCommand& command);
    // A mouse position in window points to device screen pixels.
    void mouseToScreen(int x, int y, int& screenX, int& screenY, bool& insideWindow);
    void setScale(int scale);
    int currentScale();
    void setFullscreen(bool on);
    bool isFullscreen();
    // Tells the device what the window's focus or visibility did, and
    // pauses or resumes it accordingly.
    void windowActivity(WindowActivity::Event e);
    void stepVolume(int steps);
    void showTitle();
    void saveSettings();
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
    PausableClock m_clock;
    std::atomic<bool> m_paused { false }; // read by the audio thread
    std::atomic<int> m_volume { 100 }; // percent, read by the audio thread
    WindowActivity m_activity;
    bool m_soundLost = false; // the one line about no sound device was written
    std::string m_programTitle;
    uint32_t m_volumeTitleUntil = 0; // 0: the title names no volume
    std::thread::id m_mainThread;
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
