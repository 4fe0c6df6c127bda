#include "platform/win32/HandheldStandIns.h"

// The system's own calls, under the names the header points at the stand-ins.
#undef SystemParametersInfoW
#undef ExtEscape
#undef ChangeDisplaySettingsEx
#undef SetForegroundWindow
#undef GetWindowRect
#undef BeginPaint
#undef EndPaint
#undef InvalidateRect
#undef GetTickCount
#undef Sleep
#undef FindWindowW

#include "platform/win32/DesktopClock.h"
#include "platform/win32/DesktopWindow.h"

#include <cwchar>

// Ordinal 9 sets up the handheld's extra controls; the desktop has them all.
BOOL SHInitExtraControls() { return TRUE; }

// Ordinal 65. On the handheld the window then covers the screen; on the
// desktop the first call hands the window to the desktop window, which
// makes it a normal window showing the handheld's screen zoomed. Later
// calls (every activation) leave it as the user set it.
BOOL SHFullScreen(HWND window, DWORD)
{
    if (!window)
        return FALSE;
    if (!desktop::DesktopWindow::of(window))
        desktop::DesktopWindow::adopt(window);
    return TRUE;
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
// area; on the desktop the handheld's screen inside the window plays that
// part, and another window's client area on the screen.
BOOL desktopGetWindowRect(HWND window, RECT* rect)
{
    if (!rect)
        return FALSE;
    if (desktop::DesktopWindow* d = desktop::DesktopWindow::of(window)) {
        *rect = d->screenOnDesktop();
        return TRUE;
    }
    if (!GetClientRect(window, rect))
        return FALSE;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(rect), 2);
    return TRUE;
}

HDC desktopBeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (desktop::DesktopWindow* d = desktop::DesktopWindow::of(window))
        return d->beginPaint(paint);
    return BeginPaint(window, paint);
}

BOOL desktopEndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (desktop::DesktopWindow* d = desktop::DesktopWindow::of(window))
        return d->endPaint();
    return EndPaint(window, paint);
}

BOOL desktopInvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (desktop::DesktopWindow* d = desktop::DesktopWindow::of(window))
        return d->invalidate(rect, erase);
    return InvalidateRect(window, rect, erase);
}

DWORD desktopGetTickCount() { return desktop::deviceTick(); }

void desktopSleep(DWORD ms) { desktop::deviceSleep(ms); }

HWND desktopFindWindow(LPCWSTR className, LPCWSTR title)
{
    if (!title)
        return FindWindowW(className, nullptr);
    const size_t length = std::wcslen(title);
    for (HWND w = FindWindowExW(nullptr, nullptr, className, nullptr); w;
         w = FindWindowExW(nullptr, w, className, nullptr)) {
        wchar_t text[256] = L"";
        GetWindowTextW(w, text, 256);
        if (std::wcsncmp(text, title, length) == 0
            && (text[length] == 0 || std::wcsncmp(text + length, L" - ", 3) == 0))
            return w;
    }
    return nullptr;
}
