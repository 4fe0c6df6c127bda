/*
 * Stands between the system and the shell's window procedure. adopt() puts procedure() in front of
 * it, and handle() then sorts each message: sizes and pen positions go on in screen pixels, keys
 * are remapped, kept as commands or passed on. WM_SIZE stores the layout that painting, the pen
 * and invalidate() read. beginPaint() lends the shell the device screen, and endPaint() must
 * follow to show it. Commands change the window first and then give remember() a changed copy of
 * the settings, which writes them if they differ.
 */
#include "platform/win32/DesktopWindow.h"

#include "platform/win32/DesktopCapture.h"
#include "platform/win32/DesktopClock.h"
#include "platform/win32/DesktopSound.h"
#include "platform/win32/DesktopZoom.h"

#include "platform/KeyNames.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace desktop {
namespace {

constexpr UINT_PTR kPadTimer = 1;
constexpr UINT kPadMs = 16; // a frame
constexpr int kPadScanFrames = 60; // an empty slot is read about once a second: that read is slow
constexpr UINT_PTR kTitleTimer = 2;
constexpr UINT kTitleMs = 2000;
// Caps the key presses that one wheel message can send.
constexpr int kMostWheelNotches = 8;

// s_owner keeps the object alive; s_window is the atomic pointer to it that of() may read from any
// thread.
std::unique_ptr<DesktopWindow> s_owner;
std::atomic<DesktopWindow*> s_window;

// GetKeyState gives the state as of the message being handled, not of this instant; the high bit,
// hence a negative value, means down.
bool held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// A key message's lParam as the keyboard would give it.
LPARAM keyMessageBits(bool down, bool repeat)
{
    // The low bits are a repeat count of 1. A first press gives 1, a repeat 0x40000001 and a
    // release 0xC0000001; the scan code stays 0.
    LPARAM bits = 1;
    if (repeat || !down)
        bits |= LPARAM(1) << 30; // was down before
    if (!down)
        bits |= LPARAM(1) << 31;
    return bits;
}

RECT workAreaOf(HWND window)
{
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    return { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
}

SIZE frameOf(DWORD style)
{
    RECT frame { 0, 0, 0, 0 };
    // Around an empty client area the adjusted rectangle is the frame alone, so its size is what
    // the frame adds to any client size.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    return { frame.right - frame.left, frame.bottom - frame.top };
}

} // namespace

// ---- Taking the window over ---------------------------------------------------

void DesktopWindow::adopt(HWND window)
{
    // A second call changes nothing: the first window stays the one taken over.
    if (s_owner)
        return;
    s_owner.reset(new DesktopWindow(window));
    DesktopWindow& d = *s_owner;
    if (!d.m_screen.made())
        std::fprintf(stderr, "fernhill: the system cannot make the screen's bitmap: the window stays black\n");
    wchar_t title[100] = L"";
    GetWindowTextW(window, title, 100);
    // Kept because flashTitle() builds on it and the title timer puts it back.
    d.m_title = title;
    setWindowThread(GetCurrentThreadId());
    d.m_shellProcedure
        = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    // Published only after m_shellProcedure is filled in, since handle() passes messages on
    // through it. Until then procedure() gives messages to DefWindowProcW.
    s_window.store(&d);
    // The new style's frame takes effect with SWP_FRAMECHANGED, which placeWindow() passes when
    // applySettings() runs below.
    SetWindowLongPtrW(window, GWL_STYLE, kWindowStyle);
    d.m_settingsFile = settingsFile();
    d.m_settings = loadSettings(d.m_settingsFile);
    d.applySettings();
    d.m_readPad = loadXInput();
    // Without XInput there is no timer, so readPads() does not run with a null m_readPad.
    if (d.m_readPad)
        SetTimer(window, kPadTimer, kPadMs, nullptr);
}

DesktopWindow* DesktopWindow::of(HWND window)
{
    DesktopWindow* d = s_window.load();
    return d && d->m_window == window ? d : nullptr;
}

DesktopWindow::DesktopWindow(HWND window)
    : m_window(window)
    , m_pads([this](int vk, bool down, bool repeat) { padKey(vk, down, repeat); },
          [](const std::string& what) {
              std::printf("fernhill: %s\n", what.c_str());
              std::fflush(stdout);
          })
{
}

void DesktopWindow::padKey(int virtualKey, bool down, bool repeat)
{
    // Goes straight to toDevice(), past commandForKey() and the remapping: a pad's key is neither
    // a window command nor remapped.
    toDevice(down ? WM_KEYDOWN : WM_KEYUP, UINT(virtualKey), keyMessageBits(down, repeat));
}

LRESULT CALLBACK DesktopWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (DesktopWindow* d = of(window))
        return d->handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT DesktopWindow::toShell(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_shellProcedure, m_window, message, wParam, lParam);
}

LRESULT DesktopWindow::toDevice(UINT message, UINT virtualKey, LPARAM lParam)
{
    // The handheld's system takes the press of these keys for itself and
    // the program sees the release alone (which the shell counts as a
    // press); handing on the desktop's press as well would make one
    // Escape two back presses.
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        && (virtualKey == VK_ESCAPE || virtualKey == VK_F1 || virtualKey == VK_F2))
        return 0;
    return toShell(message, virtualKey, lParam);
}

LRESULT DesktopWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // A minimised window has no useful client size, so the last layout stays and the message
        // goes on unchanged.
        if (wParam != SIZE_MINIMIZED) {
            setLayout(LOWORD(lParam), HIWORD(lParam));
            InvalidateRect(m_window, nullptr, FALSE);
            lParam = MAKELPARAM(kScreenWidth, kScreenHeight); // the device screen's size never changes
        }
        // Minimising and restoring both arrive as WM_SIZE, and updatePause() asks IsIconic().
        updatePause();
        return toShell(message, wParam, lParam);
    case WM_ACTIVATE:
        // The high word is set when the window is minimised; activated in that state it still
        // counts as inactive.
        m_active = LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam);
        if (!m_active) {
            // Their releases may go elsewhere once the focus is lost, so keys and pen are let go
            // now, before the clock is paused.
            m_pads.releaseAll();
            liftPen();
        }
        updatePause();
        return toShell(message, wParam, lParam); // the game is told either way
    case WM_ERASEBKGND:
        return 1; // every paint covers its whole area
    case WM_DISPLAYCHANGE:
        if (m_fullscreen)
            coverMonitor(); // the monitor's new size
        return toShell(message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return keyDown(message, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return keyUp(message, wParam, lParam);
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        // Bits 16 to 24 are the scan code and the extended-key flag, an index from 0 to 511. A
        // character carries those of the key that typed it, which is how it is matched to the key
        // press.
        if (m_quietScanCodes[(lParam >> 16) & 0x1FF])
            return 0; // typed by a kept or a remapped key
        return toShell(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return pen(message, wParam, lParam);
    case WM_CAPTURECHANGED:
        // With the mouse captured by another window or by none, the button's release may never
        // come here, so the pen is lifted now.
        if (reinterpret_cast<HWND>(lParam) != m_window)
            liftPen();
        return toShell(message, wParam, lParam);
    case WM_MOUSEWHEEL:
        wheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kPadTimer) {
            readPads();
            return 0;
        }
        if (wParam == kTitleTimer) {
            // A window timer repeats until it is killed; the title needs restoring only once.
            KillTimer(m_window, kTitleTimer);
            SetWindowTextW(m_window, m_title.c_str());
            return 0;
        }
        return toShell(message, wParam, lParam);
    default:
        return toShell(message, wParam, lParam);
    }
}

// ---- Painting -------------------------------------------------------------------

device::Letterbox DesktopWindow::layout() const
{
    // The reverse of the packing in setLayout(): 16 bits of factor, 24 of left, 24 of top. Width
    // and height follow from the factor and are not stored.
    uint64_t packed = m_layout.load();
    device::Letterbox box;
    box.factor = int(packed & 0xFFFF);
    box.x = int((packed >> 16) & 0xFFFFFF);
    box.y = int(packed >> 40);
    box.width = kScreenWidth * box.factor;
    box.height = kScreenHeight * box.factor;
    return box;
}

void DesktopWindow::setLayout(int clientWidth, int clientHeight)
{
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    device::Letterbox box = device::Letterbox::fit(clientWidth, clientHeight, kScreenWidth, kScreenHeight);
    // One atomic store, so a reader on another thread cannot pair the factor of one layout with
    // the corner of another. Factor 2, left 160 and top 30 become 2 | 160 << 16 | 30 << 40.
    m_layout.store(uint64_t(box.factor) | (uint64_t(box.x) << 16) | (uint64_t(box.y) << 40));
}

HDC DesktopWindow::beginPaint(PAINTSTRUCT* paint)
{
    // m_paint keeps the window's own context and client area for endPaint(). The shell's copy gets
    // the device screen's context and the screen pixels under that area instead.
    BeginPaint(m_window, &m_paint);
    *paint = m_paint;
    paint->hdc = m_screen.dc();
    paint->fErase = FALSE;
    paint->rcPaint = screenRectOf(layout(), m_paint.rcPaint);
    // The shell paints its whole buffer; as on the device, only the part
    // being painted changes.
    HDC dc = m_screen.dc();
    // The memory context outlives the paint, so the last paint's clip must go first; otherwise
    // each paint could only narrow it further.
    SelectClipRgn(dc, nullptr);
    IntersectClipRect(dc, paint->rcPaint.left, paint->rcPaint.top, paint->rcPaint.right, paint->rcPaint.bottom);
    return dc;
}

BOOL DesktopWindow::endPaint()
{
    // Finishes GDI's batched drawing into the bitmap before it is copied to the window.
    GdiFlush();
    m_screen.show(m_paint.hdc, layout(), m_clientWidth, m_clientHeight, m_paint.rcPaint);
    return EndPaint(m_window, &m_paint);
}

BOOL DesktopWindow::invalidate(const RECT* screenRect, BOOL erase)
{
    if (!screenRect)
        return InvalidateRect(m_window, nullptr, erase);
    // Uses only m_window and the atomic layout, which is what lets the game thread call this.
    RECT client = clientRectOf(layout(), *screenRect);
    return InvalidateRect(m_window, &client, erase);
}

RECT DesktopWindow::screenOnDesktop() const
{
    device::Letterbox box = layout();
    POINT corner { box.x, box.y };
    ClientToScreen(m_window, &corner);
    return { corner.x, corner.y, corner.x + kScreenWidth, corner.y + kScreenHeight };
}

// ---- Keys, pen and wheel ---------------------------------------------------------

LRESULT DesktopWindow::keyDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT vk = UINT(wParam) & 0xFF;
    const int scanCode = int((lParam >> 16) & 0x1FF);
    // Remapping comes before the window's commands, so a remapped key gives no command. Its own
    // character is silenced, as it would belong to the host key and not to the one sent.
    if (m_remapped[vk]) {
        m_quietScanCodes.set(scanCode);
        return toDevice(message, m_remapped[vk], lParam);
    }
    if (m_keptKeys[vk]) {
        m_quietScanCodes.set(scanCode);
        return 0; // a held kept key repeats: neither the game nor a second command
    }
    // Bit 29 of lParam is set while Alt is down.
    Command command = commandForKey(vk, held(VK_CONTROL), (lParam >> 29) & 1, held(VK_SHIFT));
    if (command.kind == Command::None)
        return toDevice(message, vk, lParam);
    // Remembered by key and not by command: if Ctrl is let go before '+', the repeats and the
    // release of '+' are still kept from the game.
    m_keptKeys.set(vk);
    m_quietScanCodes.set(scanCode);
    perform(command);
    // The system's own handling of Alt keys must see the key, or the Alt
    // released after Alt+Enter would open the window menu.
    if (message == WM_SYSKEYDOWN)
        DefWindowProcW(m_window, message, wParam, lParam);
    return 0;
}

LRESULT DesktopWindow::keyUp(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT vk = UINT(wParam) & 0xFF;
    if (m_remapped[vk]) {
        // From here on the key's characters count again, should it no longer be silenced by a new
        // press.
        m_quietScanCodes.reset(size_t((lParam >> 16) & 0x1FF));
        return toDevice(message, m_remapped[vk], lParam);
    }
    if (m_keptKeys[vk]) {
        m_keptKeys.reset(vk);
        m_quietScanCodes.reset(size_t((lParam >> 16) & 0x1FF));
        return 0;
    }
    // The system takes PrintScreen's press for itself; the window sees its
    // release alone.
    if (vk == VK_SNAPSHOT) {
        Command command = commandForKey(vk, held(VK_CONTROL), (lParam >> 29) & 1, held(VK_SHIFT));
        // PrintScreen with Ctrl or Alt is no command, and its release goes on to the shell.
        if (command.kind != Command::None) {
            perform(command);
            return 0;
        }
    }
    return toDevice(message, vk, lParam);
}

LRESULT DesktopWindow::pen(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are read as signed, since a captured mouse can be left of or above the
    // client area.
    POINT p = screenPointOf(layout(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    LPARAM at = MAKELPARAM(p.x, p.y);
    switch (message) {
    case WM_LBUTTONDOWN:
        // The pen touches the screen, not the bars around it.
        if (m_penDown || p.x < 0 || p.y < 0 || p.x >= kScreenWidth || p.y >= kScreenHeight)
            return 0;
        // From here moves and the release go to the shell even off the screen, so a drag may run
        // past its edge.
        m_penDown = true;
        break;
    case WM_MOUSEMOVE:
        // A mouse that comes onto the screen with its button held is no drag.
        if (!m_penDown)
            return 0;
        break;
    default:
        if (!m_penDown)
            return 0;
        // Cleared before the shell hears of it: if it releases the mouse capture in answer,
        // WM_CAPTURECHANGED calls liftPen(), which must not send a second release.
        m_penDown = false;
        break;
    }
    m_penAt = at;
    return toShell(message, wParam, at);
}

void DesktopWindow::liftPen()
{
    if (!m_penDown)
        return;
    m_penDown = false;
    // No mouse position comes with this release, so the last one sent is used.
    toShell(WM_LBUTTONUP, 0, m_penAt);
}

void DesktopWindow::wheel(int delta)
{
    // Fine wheels send parts of a notch, which add up: three deltas of 50 make 150, which is one
    // notch of 120 with 30 left over.
    m_wheel += delta;
    int notches = std::clamp(m_wheel / WHEEL_DELTA, -kMostWheelNotches, kMostWheelNotches);
    // Taken from the whole sum, so notches above the cap are dropped and not saved up: 1200 is ten
    // notches, of which eight are sent and none remain.
    m_wheel %= WHEEL_DELTA;
    // Away from the player is up.
    for (UINT vk = notches > 0 ? VK_UP : VK_DOWN; notches != 0; notches += notches > 0 ? -1 : 1) {
        // Sent past keyDown(), so a wheel turned with Ctrl held moves up or down in the game and
        // does not change the volume.
        toDevice(WM_KEYDOWN, vk, keyMessageBits(true, false));
        toDevice(WM_KEYUP, vk, keyMessageBits(false, false));
    }
}

void DesktopWindow::perform(const Command& command)
{
    switch (command.kind) {
    case Command::None:
        break;
    case Command::SetZoom:
        setZoom(command.zoom);
        break;
    case Command::ZoomUp:
        // One past either end is fine here, as setZoom() clamps it.
        setZoom(m_zoom + 1);
        break;
    case Command::ZoomDown:
        setZoom(m_zoom - 1);
        break;
    case Command::ToggleFullscreen:
        setFullscreen(!m_fullscreen);
        break;
    case Command::CaptureScreen:
        capture(false);
        break;
    case Command::CaptureWindow:
        capture(true);
        break;
    case Command::VolumeUp:
        stepVolume(kVolumeStep);
        break;
    case Command::VolumeDown:
        stepVolume(-kVolumeStep);
        break;
    }
}

// ---- Zoom and fullscreen --------------------------------------------------------

int DesktopWindow::fittingZoom() const
{
    RECT work = workAreaOf(m_window);
    SIZE frame = frameOf(kWindowStyle);
    // The :: is needed to reach the free function; without it the name would mean this member.
    return ::fittingZoom(work.right - work.left, work.bottom - work.top, frame.cx, frame.cy);
}

void DesktopWindow::setZoom(int zoom)
{
    // Never larger than the work area shows whole.
    zoom = std::clamp(zoom, 1, fittingZoom());
    // Before m_zoom changes, because leaving fullscreen puts the normal window back at its old
    // zoom and place; the new size then starts from there.
    switchFullscreen(false);
    m_zoom = zoom;
    placeWindow(zoom, false);
    device::Settings changed = m_settings;
    changed.scale = zoom;
    changed.fullscreen = false;
    remember(changed);
}

void DesktopWindow::placeWindow(int zoom, bool centred)
{
    SIZE frame = frameOf(kWindowStyle);
    // Zoom 2 with a frame of 6 x 29 gives 486 x 669; centred on a work area of 1920 x 1040 at 0, 0
    // that lands at 717, 185.
    const int width = kScreenWidth * zoom + frame.cx, height = kScreenHeight * zoom + frame.cy;
    RECT work = workAreaOf(m_window);
    RECT now {};
    GetWindowRect(m_window, &now);
    int x = now.left, y = now.top;
    if (centred) {
        x = work.left + (work.right - work.left - width) / 2;
        y = work.top + (work.bottom - work.top - height) / 2;
    }
    // Kept on the work area where it fits.
    x = std::max<int>(std::min<int>(x, work.right - width), work.left);
    // The max is applied last, so a window too large for the work area keeps its top left corner
    // in view.
    y = std::max<int>(std::min<int>(y, work.bottom - height), work.top);
    SetWindowPos(m_window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void DesktopWindow::coverMonitor()
{
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    // The primary monitor's size stands in when the system gives no monitor data.
    RECT r { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    if (GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor))
        r = monitor.rcMonitor;
    SetWindowPos(
        m_window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void DesktopWindow::setFullscreen(bool on)
{
    switchFullscreen(on);
    device::Settings changed = m_settings;
    changed.fullscreen = on;
    remember(changed);
}

void DesktopWindow::switchFullscreen(bool on)
{
    if (on == m_fullscreen)
        return;
    if (on) {
        // GetWindowPlacement needs the length set beforehand. It must run before the style and
        // size change, or the fullscreen rectangle would be saved as the normal one.
        m_windowed.length = sizeof m_windowed;
        GetWindowPlacement(m_window, &m_windowed);
        m_fullscreen = true;
        SetWindowLongPtrW(m_window, GWL_STYLE, kFullscreenStyle);
        coverMonitor();
    } else {
        m_fullscreen = false;
        SetWindowLongPtrW(m_window, GWL_STYLE, kWindowStyle);
        SetWindowPlacement(m_window, &m_windowed);
        // Moves and sizes nothing; it only makes the system apply the frame of the restored style.
        SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        // The size is worked out anew from m_zoom, and the window is kept on the work area, which
        // may have changed meanwhile.
        placeWindow(m_zoom, false);
    }
}

// ---- Captures, volume and the title -------------------------------------------------

void DesktopWindow::capture(bool window)
{
    std::vector<uint32_t> rgb;
    int width = kScreenWidth, height = kScreenHeight;
    if (!window) {
        // The device picture at 240 x 320, whatever the zoom.
        rgb = m_screen.pixels();
    } else {
        // The window as shown: drawn again the way its paint draws it.
        width = std::max(m_clientWidth, 1);
        // At least 1 each way, since a bitmap cannot be made with a side of 0.
        height = std::max(m_clientHeight, 1);
        Bitmap shown(width, height);
        if (shown.made()) {
            m_screen.show(shown.dc(), layout(), width, height, RECT { 0, 0, width, height });
            rgb = shown.pixels();
        }
    }
    // Stands as the message when the window's bitmap could not be made: rgb is then empty and
    // writeCapture() is not called.
    std::string error = "cannot draw the window";
    std::wstring path;
    if (!rgb.empty())
        path = writeCapture(capturesFolder(), window ? "-window" : "", width, height, rgb, error);
    if (path.empty()) {
        std::fprintf(stderr, "fernhill: no capture: %s\n", error.c_str());
        std::fflush(stderr);
        flashTitle(L"no capture");
        return;
    }
    std::printf("fernhill: capture%s written to %s\n", window ? " of the window" : "", narrowText(path).c_str());
    std::fflush(stdout);
    // Only the file name is shown. Without a backslash find_last_of gives npos, npos + 1 wraps to
    // 0, and the whole text is kept.
    flashTitle(L"capture " + path.substr(path.find_last_of(L'\\') + 1));
}

void DesktopWindow::stepVolume(int step)
{
    // The volume is read back below because the setter keeps it within 0 to 100: 95 and a step of
    // 10 give 100, which is what the title shows and the settings store.
    setSoundVolume(soundVolume() + step);
    flashTitle(L"volume " + std::to_wstring(soundVolume()) + L" %");
    device::Settings changed = m_settings;
    changed.volume = soundVolume();
    remember(changed);
}

void DesktopWindow::flashTitle(const std::wstring& text)
{
    SetWindowTextW(m_window, (m_title + L" - " + text).c_str());
    // Setting a timer that is already running restarts it, so a later text gets its full time too.
    SetTimer(m_window, kTitleTimer, kTitleMs, nullptr);
}

// ---- Settings ------------------------------------------------------------------------

void DesktopWindow::applySettings()
{
    const device::Settings& s = m_settings;
    RECT work = workAreaOf(m_window);
    SIZE frame = frameOf(kWindowStyle);
    // A stored zoom too large for this monitor is reduced for this run only; m_settings keeps the
    // stored value.
    m_zoom = s.scale ? std::clamp(*s.scale, 1, fittingZoom())
                     : desktopZoom(work.right - work.left, work.bottom - work.top, frame.cx, frame.cy);
    placeWindow(m_zoom, true);
    RECT client {};
    GetClientRect(m_window, &client);
    // Done directly as well, since placing a window whose size does not change sends no WM_SIZE.
    setLayout(client.right, client.bottom);
    if (s.volume)
        setSoundVolume(*s.volume);
    for (const auto& [from, to] : s.keys) {
        int host = device::virtualKeyByName(from), sent = device::virtualKeyByName(to);
        // 0 marks a key as not remapped, and the table has 256 entries, so pairs with a key
        // outside 1 to 255 are left out.
        if (host > 0 && host < 256 && sent > 0 && sent < 256)
            m_remapped[host] = uint8_t(sent);
    }
    // Last, so that the normal window placed above is what leaving fullscreen returns to.
    // switchFullscreen() and not setFullscreen(), as there is no new choice to store.
    if (s.fullscreen.value_or(false))
        switchFullscreen(true);
}

void DesktopWindow::remember(const device::Settings& changed)
{
    // No write without a change, such as a volume step at 100 or the same zoom chosen again.
    if (changed == m_settings)
        return;
    m_settings = changed;
    saveSettings(m_settingsFile, m_settings);
}

// ---- Pause and pads ------------------------------------------------------------------

void DesktopWindow::updatePause()
{
    bool pause = m_pauseOnFocusLoss && (!m_active || IsIconic(m_window));
    // Called on each size and activation message, but clock and sound hear only of real changes,
    // so their pauses and resumes alternate.
    if (pause == m_paused)
        return;
    m_paused = pause;
    if (pause) {
        pauseClock();
        pauseSound();
    } else {
        resumeClock();
        resumeSound();
    }
}

void DesktopWindow::readPads()
{
    if (!m_active)
        return; // the pads play only the window in front; they were let go
    const DWORD now = GetTickCount();
    // True on the first call and then on every 60th; slots with a pad are read each time.
    const bool scan = m_padScan == 0;
    m_padScan = (m_padScan + 1) % kPadScanFrames;
    for (int slot = 0; slot < XInputPads::kSlots; ++slot) {
        if (!m_pads.connected(slot) && !scan)
            continue;
        XINPUT_STATE state {};
        bool there = m_readPad(DWORD(slot), &state) == ERROR_SUCCESS;
        // A failed read passes null, which tells m_pads that the slot has no pad.
        m_pads.update(slot, there ? &state.Gamepad : nullptr, now);
    }
    m_pads.repeat(now);
    // Steps gathered from all slots go in one call: two steps change the volume by 20, with one
    // title and at most one write.
    if (int steps = m_pads.takeVolumeSteps())
        stepVolume(steps * kVolumeStep);
}

} // namespace desktop
