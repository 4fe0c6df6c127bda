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

// ---- Records and codes of the handheld -------------------------------------

// Answer of the raw frame-buffer escape (the desktop never gives one).
struct RawFrameBufferInfo {
    WORD wFormat;
    WORD wBPP;
    void* pFramePointer;
    int32_t cxStride;
    int32_t cyStride;
    int32_t cxPixels;
    int32_t cyPixels;
};

// The shell library's activation record: 12 bytes, size field first.
struct SHACTIVATEINFO {
    DWORD cbSize;
    DWORD hwndLastFocus;
    DWORD flags;
};
static_assert(sizeof(SHACTIVATEINFO) == 12);

constexpr UINT SPI_GETPLATFORMTYPE = 257;
constexpr UINT SPI_GETOEMINFO = 258;
constexpr int GETRAWFRAMEBUFFER = 0x20001;
constexpr WORD FORMAT_565 = 1;
constexpr WORD FORMAT_OTHER = 33;
constexpr int VK_SLASH = 191; // the key marked "/"

// The emulated device's resource table; on Windows the resources are in the
// program file (its resource script).
struct ProgramResources;

// The device calls the program's WinMain with a wide command line; desktop
// Windows calls that entry point wWinMain.
#define WinMain wWinMain

// ---- Stand-ins ---------------------------------------------------------------

// The shell library, ordinals 9, 65, 84 and 83.
BOOL SHInitExtraControls();
BOOL SHFullScreen(HWND window, DWORD flags);
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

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
