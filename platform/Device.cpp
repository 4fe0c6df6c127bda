#include "platform/Device.h"

#include "platform/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace device {
namespace {

struct WindowClass {
    WNDCLASSW wc;
    std::u16string name;
};

struct State {
    StartOptions options;
    std::unique_ptr<Backend> backend;
    std::vector<std::unique_ptr<PlatformWindow>> windows;
    std::vector<WindowClass> classes;
    std::deque<MSG> queue;
    bool quit = false;
    int quitCode = 0;
    bool keyState[256] {};
    PlatformWindow foreign;
    PlatformModule module {};
};

State* s_state;
std::mutex s_lock;
std::unique_ptr<Counters> s_counters = std::make_unique<Counters>();

State& state() { return *s_state; }

PlatformWindow* liveWindow(HWND window)
{
    if (!window || window->foreign || window->destroyed)
        return nullptr;
    return window;
}

void addUpdate(PlatformWindow& w, const RECT& r, bool erase)
{
    RECT client { 0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top };
    RECT c { std::max(r.left, client.left), std::max(r.top, client.top), std::min(r.right, client.right),
        std::min(r.bottom, client.bottom) };
    if (c.left >= c.right || c.top >= c.bottom)
        return;
    if (!w.hasUpdate) {
        w.update = c;
        w.hasUpdate = true;
    } else {
        w.update.left = std::min(w.update.left, c.left);
        w.update.top = std::min(w.update.top, c.top);
        w.update.right = std::max(w.update.right, c.right);
        w.update.bottom = std::max(w.update.bottom, c.bottom);
    }
    w.erase = w.erase || erase;
}

// The message GetMessageW would return now, if any (device lock held).
bool takeMessage(MSG& msg)
{
    State& s = state();
    if (!s.queue.empty()) {
        msg = s.queue.front();
        s.queue.pop_front();
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
            s.keyState[msg.wParam & 0xFF] = msg.message == WM_KEYDOWN;
        return true;
    }
    if (s.quit) {
        s.quit = false;
        msg = MSG { nullptr, WM_QUIT, WPARAM(s.quitCode), 0, 0, { 0, 0 } };
        return true;
    }
    for (auto& w : s.windows) {
        if (w->hasUpdate && w->visible && !w->destroyed) {
            msg = MSG { w.get(), WM_PAINT, 0, 0, 0, { 0, 0 } };
            return true;
        }
    }
    return false;
}

bool messageWaiting()
{
    State& s = state();
    if (!s.queue.empty() || s.quit)
        return true;
    for (auto& w : s.windows)
        if (w->hasUpdate && w->visible && !w->destroyed)
            return true;
    return false;
}

void activate(HWND window, bool active) { SendMessageW(window, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0); }

} // namespace

void start(const StartOptions& options, std::unique_ptr<Backend> backend)
{
    delete s_state;
    s_state = new State();
    s_state->options = options;
    s_state->backend = std::move(backend);
    s_state->foreign.foreign = true;
    initScreen();
    resetAudio();
}

void reset()
{
    resetAudio();
    delete s_state;
    s_state = nullptr;
    s_counters = std::make_unique<Counters>();
}

bool started() { return s_state != nullptr; }
Backend& backend() { return *state().backend; }
const Profile& profile() { return *state().options.profile; }
const StartOptions& options() { return state().options; }
std::mutex& lock() { return s_lock; }
Counters& counters() { return *s_counters; }

HWND programWindow()
{
    std::lock_guard<std::mutex> guard(s_lock);
    for (auto& w : state().windows)
        if (!w->destroyed)
            return w.get();
    return nullptr;
}

void postKey(int virtualKey, bool down)
{
    if (HWND w = programWindow())
        PostMessageW(w, down ? WM_KEYDOWN : WM_KEYUP, WPARAM(virtualKey & 0xFF), down ? 1 : LPARAM(0xC0000001u));
}

void postChar(int character)
{
    if (HWND w = programWindow())
        PostMessageW(w, WM_CHAR, WPARAM(character), 1);
}

void postPen(UINT message, int screenX, int screenY)
{
    HWND w = programWindow();
    if (!w)
        return;
    RECT r;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        r = w->rect;
    }
    const Profile& p = profile();
    r.right = std::min<LONG>(r.right, p.screenWidth);
    r.bottom = std::min<LONG>(r.bottom, p.screenHeight);
    bool inside = screenX >= r.left && screenX < r.right && screenY >= r.top && screenY < r.bottom;
    if (message == WM_LBUTTONDOWN && !inside)
        return; // the pen went down outside the program's window
    int x = std::clamp<int>(screenX, r.left, std::max<int>(r.left, r.right - 1)) - r.left;
    int y = std::clamp<int>(screenY, r.top, std::max<int>(r.top, r.bottom - 1)) - r.top;
    PostMessageW(w, message, message == WM_MOUSEMOVE ? 1 : 0, MAKELPARAM(x, y));
}

void postActivate(bool active)
{
    if (HWND w = programWindow())
        PostMessageW(w, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void postClose()
{
    if (HWND w = programWindow())
        PostMessageW(w, WM_CLOSE, 0, 0);
}

void hostResized()
{
    HWND w = programWindow();
    if (!w)
        return;
    RECT r;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        r = w->rect;
    }
    PostMessageW(w, WM_SIZE, 0, MAKELPARAM(r.right - r.left, r.bottom - r.top));
    InvalidateRect(w, nullptr, TRUE);
}

std::string narrow(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(char(*text & 0xFF));
    return out;
}

std::u16string widen(const std::string& text)
{
    std::u16string out;
    for (unsigned char c : text)
        out.push_back(char16_t(c));
    return out;
}

} // namespace device

using namespace device;

// ---- Module, system information, strings -----------------------------------

DWORD GetModuleFileNameW(HINSTANCE, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    const std::u16string& path = options().modulePath;
    DWORD n = std::min<DWORD>(DWORD(path.size()), size - 1);
    std::copy_n(path.data(), n, buffer);
    buffer[n] = 0;
    return n < path.size() ? size : n;
}

static BOOL copyText(const char16_t* text, void* data, UINT bytes)
{
    if (!text || !data)
        return FALSE;
    size_t n = std::char_traits<char16_t>::length(text);
    if ((n + 1) * 2 > bytes)
        return FALSE;
    std::memcpy(data, text, (n + 1) * 2);
    return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT)
{
    switch (action) {
    case SPI_GETPLATFORMTYPE:
        return copyText(profile().platformType, data, param);
    case SPI_GETOEMINFO:
        return copyText(profile().oemInfo, data, param);
    default:
        return FALSE;
    }
}

int lstrcmpW(LPCWSTR a, LPCWSTR b)
{
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (!*a)
            return 0;
    }
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax)
{
    const ProgramResources* r = options().resources;
    if (!r || !buffer || bufferMax <= 0)
        return 0;
    for (int i = 0; i < r->stringCount; ++i) {
        if (r->strings[i].id != id)
            continue;
        int n = int(std::char_traits<char16_t>::length(r->strings[i].text));
        n = std::min(n, bufferMax - 1);
        std::copy_n(r->strings[i].text, n, buffer);
        buffer[n] = 0;
        return n;
    }
    buffer[0] = 0;
    return 0;
}

HICON LoadIconW(HINSTANCE, LPCWSTR name)
{
    const ProgramResources* r = options().resources;
    if (!r || !IS_INTRESOURCE(name))
        return nullptr;
    static std::vector<std::unique_ptr<PlatformIcon>> icons;
    for (int i = 0; i < r->iconCount; ++i)
        if (r->icons[i].id == reinterpret_cast<uintptr_t>(name)) {
            std::lock_guard<std::mutex> guard(s_lock);
            icons.push_back(std::make_unique<PlatformIcon>(PlatformIcon { &r->icons[i] }));
            return icons.back().get();
        }
    return nullptr;
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name)
{
    const ProgramResources* r = options().resources;
    if (!r || !IS_INTRESOURCE(name))
        return nullptr;
    static std::vector<std::unique_ptr<PlatformAccel>> tables;
    for (int i = 0; i < r->acceleratorCount; ++i)
        if (r->accelerators[i].id == reinterpret_cast<uintptr_t>(name)) {
            std::lock_guard<std::mutex> guard(s_lock);
            tables.push_back(std::make_unique<PlatformAccel>(PlatformAccel { &r->accelerators[i] }));
            return tables.back().get();
        }
    return nullptr;
}

HGDIOBJ GetStockObject(int object)
{
    static PlatformGdiObject white { 0xFFFFFF };
    return object == WHITE_BRUSH ? &white : nullptr;
}

// ---- Windows and messages --------------------------------------------------

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    {
        std::lock_guard<std::mutex> guard(s_lock);
        for (auto& w : state().windows)
            if (!w->destroyed && (!className || w->className == className) && (!windowName || w->title == windowName))
                return w.get();
    }
    if (backend().otherInstanceRunning()) {
        PlatformWindow& f = state().foreign;
        f.className = className ? className : u"";
        f.title = windowName ? windowName : u"";
        return &f;
    }
    return nullptr;
}

BOOL SetForegroundWindow(HWND window)
{
    // The handle may carry the low bit that asks for the window's last
    // active pop-up; it names the same window.
    auto* w = reinterpret_cast<PlatformWindow*>(reinterpret_cast<uintptr_t>(window) & ~uintptr_t(1));
    counters().foregroundRequests++;
    counters().lastForegroundHandle = reinterpret_cast<uintptr_t>(window);
    if (w == &state().foreign) {
        backend().bringOtherInstanceForward();
        return TRUE;
    }
    return liveWindow(w) ? TRUE : FALSE;
}

WORD RegisterClassW(const WNDCLASSW* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    std::lock_guard<std::mutex> guard(s_lock);
    for (auto& c : state().classes)
        if (c.name == windowClass->lpszClassName)
            return 0;
    state().classes.push_back(WindowClass { *windowClass, windowClass->lpszClassName });
    return WORD(state().classes.size());
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
    HWND, HMENU, HINSTANCE, void*)
{
    HWND window;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        const WindowClass* wc = nullptr;
        for (auto& c : state().classes)
            if (className && c.name == className)
                wc = &c;
        if (!wc)
            return nullptr;
        auto w = std::make_unique<PlatformWindow>();
        w->proc = wc->wc.lpfnWndProc;
        w->className = wc->name;
        w->title = windowName ? windowName : u"";
        RECT r = profile().windowRect;
        if (x != CW_USEDEFAULT && y != CW_USEDEFAULT)
            r.left = x, r.top = y;
        if (width != CW_USEDEFAULT && height != CW_USEDEFAULT)
            r.right = r.left + width, r.bottom = r.top + height;
        w->rect = r;
        window = w.get();
        state().windows.push_back(std::move(w));
    }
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
    SendMessageW(window, WM_DESTROY, 0, 0);
    std::lock_guard<std::mutex> guard(s_lock);
    window->destroyed = true;
    window->visible = false;
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!liveWindow(window) || !rect)
        return FALSE;
    std::lock_guard<std::mutex> guard(s_lock);
    *rect = window->rect;
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    if (!liveWindow(window))
        return FALSE;
    bool sized;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        RECT& r = window->rect;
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
        std::lock_guard<std::mutex> guard(s_lock);
        was = window->visible;
        window->visible = showMode != SW_HIDE;
    }
    if (!was && showMode != SW_HIDE) {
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
        std::lock_guard<std::mutex> guard(s_lock);
        pending = window->hasUpdate && window->visible;
    }
    if (pending)
        SendMessageW(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetMessageW(MSG* msg, HWND, UINT, UINT)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(s_lock);
            if (takeMessage(*msg)) {
                msg->time = backend().tick();
                return msg->message != WM_QUIT;
            }
        }
        backend().waitForMessage([] {
            std::lock_guard<std::mutex> guard(s_lock);
            return messageWaiting();
        });
    }
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (window && (window->foreign || window->destroyed))
            return FALSE;
        state().queue.push_back(MSG { window, message, wParam, lParam, 0, { 0, 0 } });
    }
    backend().wake();
    return TRUE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!liveWindow(window) || !window->proc)
        return 0;
    return window->proc(window, message, wParam, lParam);
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* msg)
{
    if (!table || !msg || msg->message != WM_KEYDOWN)
        return 0;
    bool control, shift;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        control = state().keyState[VK_CONTROL];
        shift = state().keyState[VK_SHIFT];
    }
    const ResourceAccelerators& a = *table->resource;
    for (int i = 0; i < a.count; ++i) {
        const ACCEL& e = a.entries[i];
        if (!(e.fVirt & FVIRTKEY) || e.key != msg->wParam)
            continue;
        if (bool(e.fVirt & FCONTROL) != control || bool(e.fVirt & FSHIFT) != shift)
            continue;
        SendMessageW(window, WM_COMMAND, WPARAM(e.cmd) | (WPARAM(1) << 16), 0);
        return 1;
    }
    return 0;
}

BOOL TranslateMessage(const MSG* msg)
{
    // Characters of printing keys come from the host's text input; the keys
    // with control characters produce theirs here.
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    switch (msg->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        PostMessageW(msg->hwnd, WM_CHAR, msg->wParam, msg->lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return 0;
    }
}

void PostQuitMessage(int exitCode)
{
    {
        std::lock_guard<std::mutex> guard(s_lock);
        state().quit = true;
        state().quitCode = exitCode;
    }
    backend().wake();
}

// ---- Painting (the window side) ---------------------------------------------

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (!liveWindow(window))
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        RECT all { 0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top };
        addUpdate(*window, rect ? *rect : all, erase != 0);
    }
    backend().wake();
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (!liveWindow(window) || !paint)
        return nullptr;
    counters().beginPaint++;
    bool erase;
    *paint = PAINTSTRUCT {};
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (window->hasUpdate)
            paint->rcPaint = window->update;
        erase = window->erase;
        window->hasUpdate = false;
        window->erase = false;
    }
    paint->hdc = makeDC(window, &paint->rcPaint);
    if (erase)
        fillDC(paint->hdc, paint->rcPaint, 0xFFFFFF); // the class's white background
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint || !paint->hdc)
        return FALSE;
    freeDC(paint->hdc);
    backend().screenChanged();
    return TRUE;
}

// ---- Threads and time ------------------------------------------------------

HANDLE CreateThread(void*, DWORD, LPTHREAD_START_ROUTINE start, void* parameter, DWORD, DWORD* threadId)
{
    static int s_threads;
    backend().startThread([start, parameter] { start(parameter); });
    if (threadId)
        *threadId = DWORD(++s_threads);
    return reinterpret_cast<HANDLE>(uintptr_t(0x1000 + s_threads));
}

void Sleep(DWORD ms) { backend().sleep(ms); }

DWORD GetTickCount() { return backend().tick(); }

void ExitProcess(UINT exitCode)
{
    backend().finish(int(exitCode));
    std::fflush(nullptr);
    std::_Exit(int(exitCode));
}

// ---- C run-time ------------------------------------------------------------

std::FILE* _wfopen(LPCWSTR path, LPCWSTR mode)
{
    if (!path || !mode)
        return nullptr;
    return std::fopen(narrow(path).c_str(), narrow(mode).c_str());
}

// ---- Shell library -----------------------------------------------------------

BOOL SHInitExtraControls()
{
    counters().shellInit++;
    return TRUE;
}

BOOL SHFullScreen(HWND window, DWORD)
{
    counters().shellFullScreen++;
    return window ? TRUE : FALSE;
}

BOOL SHHandleWMActivate(HWND, WPARAM, LPARAM, SHACTIVATEINFO* info, DWORD)
{
    counters().shellActivate++;
    return info && info->cbSize == sizeof(SHACTIVATEINFO);
}

BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO* info)
{
    counters().shellSettingChange++;
    return info && info->cbSize == sizeof(SHACTIVATEINFO);
}
