#pragma once

#include "platform/win32/Win32.h"

#include "platform/win32/DesktopKeys.h"
#include "platform/win32/DesktopScreen.h"
#include "platform/win32/DesktopSettings.h"
#include "platform/win32/XInputPads.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <string>

// The game's window on the desktop. The shell made it for a handheld's
// screen; this takes it over at the shell's first full-screen call and
// stands between the system and the shell's window procedure:
// - the shell paints into the 240 x 320 device screen (DeviceScreen), which
//   the window shows zoomed by a whole factor: in a normal window (Ctrl+1 to
//   Ctrl+8, Ctrl+'+'/'-'), or in borderless fullscreen at the largest factor
//   that fits, centred on black bars (F11, Alt+Enter); sizes, pen positions
//   and paint rectangles reach the shell in screen pixels;
// - F12 and PrintScreen write the device screen as a PNG into the pictures
//   folder, Shift+F12 the window as shown (DesktopCapture);
// - Ctrl+Up and Ctrl+Down (and a pad's triggers) step the sound's volume,
//   shown briefly in the title;
// - XInput pads are read every frame and play as the device's keys;
// - while the window is unfocused or minimised the game is paused: its clock
//   stands still (DesktopClock) and its sound holds (DesktopSound), and the
//   activation message still reaches it;
// - the zoom, fullscreen and the volume last from one start to the next, and
//   keys may be remapped (DesktopSettings).
// The keys it keeps (DesktopKeys.h) never reach the shell; of Escape, F1 and
// F2 the shell sees the release alone, as on the handheld.
namespace desktop {

// A normal desktop window: a caption, the system menu and a minimize box;
// the zoom is chosen with keys, so neither a sizing border nor a maximize box.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE;

class DesktopWindow {
public:
    // Takes the shell's new window over: its procedure, its style and size
    // (centred in the work area), the game's clock and the pads. Main thread,
    // once, before the game thread starts.
    static void adopt(HWND window);
    // The taken-over window's, when window is it, else null. Any thread.
    static DesktopWindow* of(HWND window);

    // The shell's paint: into the device screen, then shown (main thread).
    HDC beginPaint(PAINTSTRUCT* paint);
    BOOL endPaint();
    // A rectangle of the device screen to paint again; null for all. Any
    // thread (the game's repaint asks from its own).
    BOOL invalidate(const RECT* screenRect, BOOL erase);
    // The device screen's rectangle on the desktop (its size is the screen's).
    RECT screenOnDesktop() const;

private:
    explicit DesktopWindow(HWND window);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT toShell(UINT message, WPARAM wParam, LPARAM lParam);
    // A key as the handheld delivers it (Escape, F1 and F2 by their release).
    LRESULT toDevice(UINT message, UINT virtualKey, LPARAM lParam);

    LRESULT keyDown(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT keyUp(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT pen(UINT message, WPARAM wParam, LPARAM lParam);
    void liftPen();
    void padKey(int virtualKey, bool down, bool repeat);
    void wheel(int delta);
    void perform(const Command& command);

    void setZoom(int zoom);
    int fittingZoom() const;
    void placeWindow(int zoom, bool centred);
    // setFullscreen also keeps the choice in the settings.
    void setFullscreen(bool on);
    void switchFullscreen(bool on);
    void coverMonitor();
    void capture(bool window);
    void stepVolume(int step);
    void flashTitle(const std::wstring& text);
    void updatePause();
    void readPads();
    void applySettings();
    void remember(const device::Settings& changed);

    device::Letterbox layout() const;
    void setLayout(int clientWidth, int clientHeight);

    HWND m_window;
    WNDPROC m_shellProcedure = nullptr;
    DeviceScreen m_screen;
    std::wstring m_title;
    // The layout the game thread reads when it invalidates: factor, left
    // and top, packed.
    std::atomic<uint64_t> m_layout { 1 };
    int m_clientWidth = kScreenWidth, m_clientHeight = kScreenHeight;
    PAINTSTRUCT m_paint {};

    int m_zoom = 1; // of the normal window
    bool m_fullscreen = false;
    WINDOWPLACEMENT m_windowed {}; // the normal window, while fullscreen
    bool m_active = true;
    bool m_pauseOnFocusLoss = true;
    bool m_paused = false;

    std::filesystem::path m_settingsFile;
    device::Settings m_settings;
    // A host key's device key when the settings remap it, else 0.
    uint8_t m_remapped[256] = {};

    // Kept keys that are down, by virtual key; the scan codes of kept and
    // remapped keys that are down, whose characters are dropped.
    std::bitset<256> m_keptKeys;
    std::bitset<512> m_quietScanCodes;
    bool m_penDown = false;
    LPARAM m_penAt = 0; // the pen's last position, in screen pixels
    int m_wheel = 0; // wheel movement short of a notch

    XInputPads m_pads;
    XInputGetStateFunction m_readPad = nullptr;
    int m_padScan = 0; // frames to the next look for newly plugged pads
};

} // namespace desktop
