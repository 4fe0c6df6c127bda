#pragma once

// The device services on desktop Windows: the system's own headers, plus
// stand-ins for what exists only on the handheld: the shell library's four
// calls, the raw frame-buffer escape, the display orientation query, the
// platform-type and OEM queries, the device's way of asking for a window's
// last active pop-up, and the wave-out callback, which the device's audio
// service lets call wave-out functions and desktop Windows does not. Each
// stand-in keeps the device call's name (a macro points the shell's call at
// it) and does what a desktop user expects (HandheldStandIns.cpp). Through
// the same calls the window gets the desktop's own features: zoom and
// fullscreen, captures, the volume, the gamepad and the pause on focus loss
// (DesktopWindow.h).

#include "platform/win32/Win32.h"

#include <mmsystem.h>

#include <cstdint>
#include <cstdio>

#include "platform/HandheldOnly.h"

// The emulated device's resource table; on Windows the resources are in the
// program file (its resource script).
struct ProgramResources;

// The device calls the program's WinMain with a wide command line; desktop
// Windows calls that entry point wWinMain.
#define WinMain wWinMain

// ---- Stand-ins ---------------------------------------------------------------

// The shell library's four calls (platform/HandheldOnly.h) and:
BOOL desktopSystemParametersInfo(UINT action, UINT param, void* data, UINT winIni);
int desktopExtEscape(HDC dc, int escape, int inSize, LPCSTR in, int outSize, LPSTR out);
LONG desktopChangeDisplaySettingsEx(LPCWSTR deviceName, DEVMODEW* mode, HWND window, DWORD flags, void* param);
BOOL desktopSetForegroundWindow(HWND window);
BOOL desktopGetWindowRect(HWND window, RECT* rect);

#undef SystemParametersInfoW
#define SystemParametersInfoW desktopSystemParametersInfo
#undef ExtEscape
#define ExtEscape desktopExtEscape
#undef ChangeDisplaySettingsEx
#define ChangeDisplaySettingsEx desktopChangeDisplaySettingsEx
#define SetForegroundWindow desktopSetForegroundWindow
#define GetWindowRect desktopGetWindowRect

// Wave-out with a callback function: desktop Windows may deadlock when its
// callback calls wave-out functions, as the shell's refill does. The stand-in
// opens the device with an event instead and calls the program's callback
// from a thread of its own, one WOM_DONE per finished buffer.
MMRESULT desktopWaveOutOpen(
    HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT desktopWaveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size);
MMRESULT desktopWaveOutClose(HWAVEOUT device);
#define waveOutOpen desktopWaveOutOpen
#define waveOutWrite desktopWaveOutWrite
#define waveOutClose desktopWaveOutClose

// The desktop window (DesktopWindow.h): the shell paints the handheld's
// screen, which the window shows zoomed; it names rectangles of that screen.
HDC desktopBeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL desktopEndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL desktopInvalidateRect(HWND window, const RECT* rect, BOOL erase);
#define BeginPaint desktopBeginPaint
#define EndPaint desktopEndPaint
#define InvalidateRect desktopInvalidateRect

// The device's clock, which stands still while the game is paused
// (DesktopClock.h).
DWORD desktopGetTickCount();
void desktopSleep(DWORD ms);
#define GetTickCount desktopGetTickCount
#define Sleep desktopSleep

// The single-instance search: the running game's title may show a passing
// note ("Fernhill Golf - volume 70 %"), so a window of the class whose title
// starts with the title and such a note counts too.
HWND desktopFindWindow(LPCWSTR className, LPCWSTR title);
#undef FindWindowW
#define FindWindowW desktopFindWindow

// The zoom of the desktop window.
#include "platform/win32/DesktopZoom.h"
