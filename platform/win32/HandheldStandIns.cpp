#include "platform/win32/HandheldStandIns.h"

// The system's own calls, under the names the header points at the stand-ins.
#undef SystemParametersInfoW
#undef ExtEscape
#undef ChangeDisplaySettingsEx
#undef SetForegroundWindow
#undef GetWindowRect
#undef waveOutOpen
#undef waveOutWrite
#undef waveOutClose

#include <atomic>
#include <memory>

namespace {

// The screen the game is made for: a Pocket PC's, upright.
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kLeastZoom = 2;
// A normal desktop window: a caption, the system menu and a minimize box;
// the game's size is fixed, so neither a sizing border nor a maximize box.
constexpr DWORD kDesktopStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

} // namespace

int desktopZoom(int workWidth, int workHeight, int frameWidth, int frameHeight)
{
    int zoom = kLeastZoom;
    while (kScreenWidth * (zoom + 1) + frameWidth <= workWidth && kScreenHeight * (zoom + 1) + frameHeight <= workHeight)
        ++zoom;
    return zoom;
}

// Ordinal 9 sets up the handheld's extra controls; the desktop has them all.
BOOL SHInitExtraControls() { return TRUE; }

// Ordinal 65. On the handheld the window then covers the screen; on the
// desktop the first call makes it a normal window whose client area is the
// Pocket PC screen zoomed by the largest whole factor that fits the work
// area, centred there. Later calls (every activation) leave the window where
// the user put it.
BOOL SHFullScreen(HWND window, DWORD)
{
    if (!window)
        return FALSE;
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU)
        return TRUE;
    SetWindowLongPtrW(window, GWL_STYLE, kDesktopStyle);
    RECT frame { 0, 0, 0, 0 };
    AdjustWindowRectEx(&frame, kDesktopStyle, FALSE, 0);
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    RECT work { 0, 0, kScreenWidth * kLeastZoom + frameWidth, kScreenHeight * kLeastZoom + frameHeight };
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
        work = monitor.rcWork;
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const int zoom = desktopZoom(workWidth, workHeight, frameWidth, frameHeight);
    const int width = kScreenWidth * zoom + frameWidth, height = kScreenHeight * zoom + frameHeight;
    const int x = work.left + (workWidth > width ? (workWidth - width) / 2 : 0);
    const int y = work.top + (workHeight > height ? (workHeight - height) / 2 : 0);
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
}

// Ordinal 84 restores the input panel and the focus on activation. The
// desktop has no input panel; it gives the activated window the keyboard
// focus, as the default handling the shell skips would have done.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO*, DWORD)
{
    if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
        SetFocus(window);
    return TRUE;
}

// Ordinal 83 follows input-panel changes; the desktop has none.
BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO*) { return TRUE; }

// The platform type: a desktop with a mouse plays as a Pocket PC (the mouse
// is the pen). It has no OEM text, so it is no MotoQ. Every other action is
// the system's.
BOOL desktopSystemParametersInfo(UINT action, UINT param, void* data, UINT winIni)
{
    if (action == SPI_GETPLATFORMTYPE) {
        static const wchar_t kPlatform[] = L"PocketPC";
        if (!data || param < sizeof kPlatform)
            return FALSE;
        for (size_t i = 0; i < sizeof kPlatform / sizeof kPlatform[0]; ++i)
            static_cast<wchar_t*>(data)[i] = kPlatform[i];
        return TRUE;
    }
    if (action == SPI_GETOEMINFO)
        return FALSE;
    return SystemParametersInfoW(action, param, data, winIni);
}

// The desktop never hands out its frame buffer: the game paints through GDI.
int desktopExtEscape(HDC dc, int escape, int inSize, LPCSTR in, int outSize, LPSTR out)
{
    if (escape == GETRAWFRAMEBUFFER)
        return 0;
    return ExtEscape(dc, escape, inSize, in, outSize, out);
}

// The handheld answers a test of the orientation field with the current
// orientation; the desktop reads it from the current display settings.
LONG desktopChangeDisplaySettingsEx(LPCWSTR deviceName, DEVMODEW* mode, HWND window, DWORD flags, void* param)
{
    if (mode && (flags & CDS_TEST) && (mode->dmFields & DM_DISPLAYORIENTATION)) {
        DEVMODEW current {};
        current.dmSize = sizeof current;
        if (!EnumDisplaySettingsExW(deviceName, ENUM_CURRENT_SETTINGS, &current, 0))
            return DISP_CHANGE_FAILED;
        mode->dmDisplayOrientation = current.dmDisplayOrientation;
        return DISP_CHANGE_SUCCESSFUL;
    }
    return ChangeDisplaySettingsExW(deviceName, mode, window, flags, param);
}

// On the handheld a window handle with its lowest bit set asks for that
// window's last active pop-up. A minimized window is restored first.
BOOL desktopSetForegroundWindow(HWND window)
{
    auto bits = reinterpret_cast<uintptr_t>(window);
    if (bits & 1) {
        window = reinterpret_cast<HWND>(bits & ~uintptr_t(1));
        if (HWND popup = GetLastActivePopup(window))
            window = popup;
    }
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    return SetForegroundWindow(window);
}

// The handheld's game window has no frame, so its rectangle is its client
// area; the desktop window's client area, on the screen, plays that part.
BOOL desktopGetWindowRect(HWND window, RECT* rect)
{
    if (!rect || !GetClientRect(window, rect))
        return FALSE;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(rect), 2);
    return TRUE;
}

namespace {

// The program's wave-out callback.
using ProgramCallback = void(CALLBACK*)(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

// One open wave-out device with a program callback: the buffers written and
// not yet reported done, and the thread that reports them.
struct CallbackDevice {
    HWAVEOUT device;
    HANDLE event;
    HANDLE thread;
    ProgramCallback callback;
    DWORD_PTR instance;
    std::atomic<bool> closing;
    CRITICAL_SECTION lock;
    WAVEHDR* pending[8];
};

constexpr int kDevices = 4;
CallbackDevice* s_devices[kDevices];
std::atomic<int> s_deviceLock;

class DeviceTableLock {
public:
    DeviceTableLock()
    {
        while (s_deviceLock.exchange(1, std::memory_order_acquire))
            Sleep(0);
    }
    ~DeviceTableLock() { s_deviceLock.store(0, std::memory_order_release); }
};

CallbackDevice* findDevice(HWAVEOUT device)
{
    DeviceTableLock guard;
    for (CallbackDevice* d : s_devices)
        if (d && d->device == device)
            return d;
    return nullptr;
}

bool placeDevice(CallbackDevice* d)
{
    DeviceTableLock guard;
    for (CallbackDevice*& slot : s_devices)
        if (!slot) {
            slot = d;
            return true;
        }
    return false;
}

void removeDevice(CallbackDevice* d)
{
    DeviceTableLock guard;
    for (CallbackDevice*& slot : s_devices)
        if (slot == d)
            slot = nullptr;
}

// The service marks a buffer done on a thread of its own.
bool isDone(WAVEHDR* h) { return std::atomic_ref<DWORD>(h->dwFlags).load(std::memory_order_acquire) & WHDR_DONE; }

DWORD WINAPI reportDoneBuffers(void* parameter)
{
    auto* d = static_cast<CallbackDevice*>(parameter);
    while (WaitForSingleObject(d->event, INFINITE) == WAIT_OBJECT_0 && !d->closing.load()) {
        for (;;) {
            WAVEHDR* done = nullptr;
            EnterCriticalSection(&d->lock);
            for (WAVEHDR*& h : d->pending)
                if (!done && h && isDone(h)) {
                    done = h;
                    h = nullptr;
                }
            LeaveCriticalSection(&d->lock);
            if (!done)
                break;
            d->callback(d->device, WOM_DONE, d->instance, reinterpret_cast<DWORD_PTR>(done), 0);
        }
    }
    return 0;
}

} // namespace

MMRESULT desktopWaveOutOpen(
    HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if ((flags & CALLBACK_TYPEMASK) != CALLBACK_FUNCTION || !callback || !device)
        return waveOutOpen(device, deviceId, format, callback, instance, flags);
    auto d = std::make_unique<CallbackDevice>();
    d->callback = reinterpret_cast<ProgramCallback>(callback);
    d->instance = instance;
    d->event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!d->event)
        return MMSYSERR_NOMEM;
    MMRESULT result = waveOutOpen(&d->device, deviceId, format, reinterpret_cast<DWORD_PTR>(d->event), 0,
        (flags & ~CALLBACK_TYPEMASK) | CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) {
        CloseHandle(d->event);
        return result;
    }
    InitializeCriticalSection(&d->lock);
    if (!placeDevice(d.get()) || !(d->thread = CreateThread(nullptr, 0, reportDoneBuffers, d.get(), 0, nullptr))) {
        removeDevice(d.get());
        waveOutClose(d->device);
        DeleteCriticalSection(&d->lock);
        CloseHandle(d->event);
        return MMSYSERR_NOMEM;
    }
    *device = d->device;
    d.release(); // the table holds it until desktopWaveOutClose
    return MMSYSERR_NOERROR;
}

MMRESULT desktopWaveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size)
{
    CallbackDevice* d = findDevice(device);
    if (!d)
        return waveOutWrite(device, header, size);
    bool kept = false;
    EnterCriticalSection(&d->lock);
    for (WAVEHDR*& h : d->pending)
        if (!kept && (!h || h == header)) {
            h = header;
            kept = true;
        }
    LeaveCriticalSection(&d->lock);
    if (!kept)
        return MMSYSERR_NOMEM;
    MMRESULT result = waveOutWrite(device, header, size);
    if (result != MMSYSERR_NOERROR) {
        EnterCriticalSection(&d->lock);
        for (WAVEHDR*& h : d->pending)
            if (h == header)
                h = nullptr;
        LeaveCriticalSection(&d->lock);
    }
    return result;
}

MMRESULT desktopWaveOutClose(HWAVEOUT device)
{
    CallbackDevice* d = findDevice(device);
    if (!d)
        return waveOutClose(device);
    MMRESULT result = waveOutClose(device);
    if (result != MMSYSERR_NOERROR)
        return result; // still playing: the device stays open
    d->closing.store(true);
    SetEvent(d->event);
    WaitForSingleObject(d->thread, INFINITE);
    removeDevice(d);
    CloseHandle(d->thread);
    CloseHandle(d->event);
    DeleteCriticalSection(&d->lock);
    delete d; // placed by desktopWaveOutOpen
    return MMSYSERR_NOERROR;
}
