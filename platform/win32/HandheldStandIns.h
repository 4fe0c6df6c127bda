#pragma once

// The device services on desktop Windows: the system's own headers, plus
// stand-ins for what exists only on the handheld: the shell library's four
// calls, the raw frame-buffer escape, the display orientation query, the
// platform-type and OEM queries, the device's way of asking for a window's
// last active pop-up, and the wave-out callback, which the device's audio
// service lets call wave-out functions and desktop Windows does not. Each stand-in keeps the device call's name
// (a macro points the shell's call at it) and does what a desktop user
// expects (HandheldStandIns.cpp).

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include <windows.h>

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

// The zoom of the desktop window: the largest whole factor by which the
// 240 by 320 screen fits the work area, 2 at least.
int desktopZoom(int workWidth, int workHeight, int frameWidth, int frameHeight);
