/*
 * Keeps the program's window classes and windows in two lists and delivers messages by calling the
 * window procedure directly. Functions here change a window's fields under the device lock but
 * send messages with it released, because a procedure that calls back here would lock the same
 * mutex twice. Invalid areas gather in one rectangle per window until a paint takes them. A class
 * must be registered before a window can be created from it, and a destroyed window is only
 * marked, staying in its list until resetWindows.
 */
#include "platform/Window.h"

#include "platform/Backend.h"
#include "platform/DeviceCore.h"
#include "platform/Painting.h"
#include "platform/Profiles.h"
#include "platform/SystemBars.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace device {
namespace {

struct WindowClass {
    WNDCLASSW wc;
    std::u16string name;
};

// The raw pointers serve as HWNDs, and unique_ptr keeps those addresses fixed while the vector
// grows.
std::vector<std::unique_ptr<PlatformWindow>> s_windows;
std::vector<WindowClass> s_classes;
// What FindWindowW returns for the window of another running instance.
PlatformWindow s_foreign;

// Adds r (client coordinates) to the window's update rectangle, clipped to
// the client area. REQUIRES: lock() held.
void addUpdate(PlatformWindow& w, const RECT& r, bool erase)
{
    RECT c = r;
    if (!intersectRect(c, RECT { 0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top }))
        return;
    if (!w.hasUpdate) {
        w.update = c;
        w.hasUpdate = true;
    } else {
        // Separate areas merge into their bounding box: (0,0,10,10) pending and (50,50,60,60)
        // added give (0,0,60,60), so ground that neither asked for is repainted too.
        w.update.left = std::min(w.update.left, c.left);
        w.update.top = std::min(w.update.top, c.top);
        w.update.right = std::max(w.update.right, c.right);
        w.update.bottom = std::max(w.update.bottom, c.bottom);
    }
    // One request with erase is enough; a later one without it does not cancel it.
    w.erase = w.erase || erase;
}

void activate(HWND window, bool active) { SendMessageW(window, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0); }

} // namespace

void resetWindows()
{
    std::lock_guard<std::mutex> guard(lock());
    s_windows.clear();
    s_classes.clear();
    s_foreign = PlatformWindow {};
    s_foreign.foreign = true;
}

PlatformWindow* liveWindow(HWND window)
{
    // A destroyed window can still be read here because s_windows keeps its memory, which is what
    // lets an old handle be refused.
    if (!window || window->foreign || window->destroyed)
        return nullptr;
    return window;
}

HWND programWindow()
{
    std::lock_guard<std::mutex> guard(lock());
    for (auto& w : s_windows)
        if (!w->destroyed)
            return w.get();
    return nullptr;
}

HWND windowToPaint()
{
    for (auto& w : s_windows)
        if (w->hasUpdate && w->visible && !w->destroyed)
            return w.get();
    return nullptr;
}

} // namespace device

using namespace device;

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    {
        std::lock_guard<std::mutex> guard(lock());
        for (auto& w : s_windows)
            if (!w->destroyed && (!className || w->className == className) && (!windowName || w->title == windowName))
                return w.get();
    }
    // The other instance's window is not examined: s_foreign takes on the names searched for, null
    // becoming empty, and its address is the handle SetForegroundWindow recognises.
    if (backend().otherInstanceRunning()) {
        s_foreign.className = className ? className : u"";
        s_foreign.title = windowName ? windowName : u"";
        return &s_foreign;
    }
    return nullptr;
}

BOOL SetForegroundWindow(HWND window)
{
    // The handle may carry the low bit that asks for the window's last
    // active pop-up; it names the same window.
    auto* w = reinterpret_cast<PlatformWindow*>(reinterpret_cast<uintptr_t>(window) & ~uintptr_t(1));
    counters().foregroundRequests++;
    // Recorded as passed in, low bit included: 0x1001 is kept as 0x1001 although w points at
    // 0x1000.
    counters().lastForegroundHandle = reinterpret_cast<uintptr_t>(window);
    if (w == &s_foreign) {
        backend().bringOtherInstanceForward();
        return TRUE;
    }
    return liveWindow(w) ? TRUE : FALSE;
}

WORD RegisterClassW(const WNDCLASSW* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    std::lock_guard<std::mutex> guard(lock());
    for (auto& c : s_classes)
        if (c.name == windowClass->lpszClassName)
            return 0;
    s_classes.push_back(WindowClass { *windowClass, windowClass->lpszClassName });
    // The one-based position in the list, so the first class gives 1 and 0 is left to mean
    // failure.
    return WORD(s_classes.size());
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND, HMENU, HINSTANCE, void*)
{
    HWND window;
    {
        std::lock_guard<std::mutex> guard(lock());
        const WindowClass* wc = nullptr;
        for (auto& c : s_classes)
            if (className && c.name == className)
                wc = &c;
        if (!wc)
            return nullptr;
        auto w = std::make_unique<PlatformWindow>();
        w->proc = wc->wc.lpfnWndProc;
        w->className = wc->name;
        w->title = windowName ? windowName : u"";
        RECT r = profile().windowRect;
        // Position and size default in pairs: one CW_USEDEFAULT leaves both values of its pair to
        // the profile. The size comes second because right and bottom are counted from the left
        // and top just settled.
        if (x != CW_USEDEFAULT && y != CW_USEDEFAULT)
            r.left = x, r.top = y;
        if (width != CW_USEDEFAULT && height != CW_USEDEFAULT)
            r.right = r.left + width, r.bottom = r.top + height;
        w->rect = r;
        window = w.get();
        s_windows.push_back(std::move(w));
    }
    // The procedure sees WM_CREATE, then its size, before ShowWindow can invalidate and activate
    // the window.
    SendMessageW(window, WM_CREATE, 0, 0);
    SendMessageW(
        window, WM_SIZE, 0, MAKELPARAM(window->rect.right - window->rect.left, window->rect.bottom - window->rect.top));
    backend().windowCreated(window);
    if (style & WS_VISIBLE)
        ShowWindow(window, SW_SHOW);
    return window;
}

BOOL DestroyWindow(HWND window)
{
    if (!liveWindow(window))
        return FALSE;
    // Sent while the window is still live, since SendMessageW drops messages to a destroyed one.
    SendMessageW(window, WM_DESTROY, 0, 0);
    std::lock_guard<std::mutex> guard(lock());
    window->destroyed = true;
    window->visible = false;
    return TRUE;
}

// The touch screen already sends every pen message to the window the pen
// went down on; the capture is only recorded.
HWND SetCapture(HWND window)
{
    static std::atomic<HWND> s_capture { nullptr };
    return s_capture.exchange(window);
}

BOOL ReleaseCapture() { return SetCapture(nullptr) != nullptr; }

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!liveWindow(window) || !rect)
        return FALSE;
    std::lock_guard<std::mutex> guard(lock());
    *rect = window->rect;
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    if (!liveWindow(window))
        return FALSE;
    bool sized;
    {
        std::lock_guard<std::mutex> guard(lock());
        RECT& r = window->rect;
        // Compared before r, a reference to the window's own rectangle, is overwritten; a move
        // that keeps the size sends no WM_SIZE.
        sized = r.right - r.left != width || r.bottom - r.top != height;
        r = RECT { x, y, x + width, y + height };
    }
    if (sized)
        SendMessageW(window, WM_SIZE, 0, MAKELPARAM(width, height));
    if (repaint)
        InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

BOOL ShowWindow(HWND window, int showMode)
{
    if (!liveWindow(window))
        return FALSE;
    bool was;
    {
        std::lock_guard<std::mutex> guard(lock());
        was = window->visible;
        window->visible = showMode != SW_HIDE;
    }
    // Only a change of visibility has effects, so showing a visible window again neither
    // invalidates nor reactivates it.
    if (!was && showMode != SW_HIDE) {
        drawSystemBars(window->title); // the window in front names the title bar
        InvalidateRect(window, nullptr, TRUE);
        activate(window, true);
    } else if (was && showMode == SW_HIDE) {
        activate(window, false);
    }
    return was ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    if (!liveWindow(window))
        return FALSE;
    bool pending;
    {
        std::lock_guard<std::mutex> guard(lock());
        pending = window->hasUpdate && window->visible;
    }
    // The flags were copied under the lock, which must be free again by now because BeginPaint
    // takes it.
    if (pending)
        SendMessageW(window, WM_PAINT, 0, 0);
    return TRUE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!liveWindow(window) || !window->proc)
        return 0;
    return window->proc(window, message, wParam, lParam);
}

// ---- Update regions ---------------------------------------------------------

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (!liveWindow(window))
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(lock());
        RECT all { 0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top };
        addUpdate(*window, rect ? *rect : all, erase != 0);
    }
    backend().wake();
    return TRUE;
}
