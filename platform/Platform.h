#pragma once

// The device services the shell is written against: windows and messages,
// painting of device-independent bitmaps, the raw frame-buffer escape and the
// display orientation, system information, threads, the millisecond clock,
// wave-out audio, the module's own path, the wide-character file open and the
// four calls of the shell library. This header is the whole list: the device
// core (platform/) emulates it, with a backend (platform/Backend.h: window or
// headless) for what differs between hosts, and the shell includes nothing
// else of the platform.
//
// The records keep the device's field names and meaning; where a field holds
// a pointer it has the host's pointer size.
//
// Built for Windows, the shell compiles against the system's own headers
// instead, with desktop stand-ins for the calls only the handheld has
// (platform/win32/HandheldStandIns.h).

#ifdef _WIN32
#include "platform/win32/HandheldStandIns.h"
#else

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---- Basic types -----------------------------------------------------------

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using WCHAR = char16_t;
using LPCWSTR = const char16_t*;
using LPWSTR = char16_t*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct PlatformWindow;
struct PlatformDC;
struct PlatformModule;
struct PlatformWaveOut;
struct PlatformIcon;
struct PlatformAccel;
struct PlatformGdiObject;

using HWND = PlatformWindow*;
using HDC = PlatformDC*;
using HINSTANCE = PlatformModule*;
using HWAVEOUT = PlatformWaveOut*;
using HICON = PlatformIcon*;
using HCURSOR = PlatformIcon*;
using HACCEL = PlatformAccel*;
using HGDIOBJ = PlatformGdiObject*;
using HBRUSH = PlatformGdiObject*;
using HMENU = void*;
using HANDLE = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);
using WAVEOUTPROC = void (*)(HWAVEOUT, UINT message, uintptr_t instance, uintptr_t param1, uintptr_t param2);

// The calling conventions of callbacks and entry points: the host's own.
#define WINAPI
#define CALLBACK
// A wide-character text literal.
#define TEXT(text) u##text

inline WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
inline WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
inline LPARAM MAKELPARAM(int lo, int hi) { return LPARAM((uint32_t(lo) & 0xFFFF) | ((uint32_t(hi) & 0xFFFF) << 16)); }
// A resource named by its number.
inline LPCWSTR MAKEINTRESOURCE(int id) { return reinterpret_cast<LPCWSTR>(uintptr_t(WORD(id))); }
inline bool IS_INTRESOURCE(LPCWSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// ---- Records ---------------------------------------------------------------

struct RECT {
    LONG left, top, right, bottom;
};

struct POINT {
    LONG x, y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: top row first
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// The display settings record, reduced to the fields the shell reads.
struct DEVMODEW {
    WORD dmSize;
    DWORD dmFields;
    DWORD dmDisplayOrientation;
};

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct WAVEHDR {
    char* lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    uintptr_t dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    uintptr_t reserved;
};

struct MMTIME {
    UINT wType;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
    } u;
};

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// ---- Messages and constants ------------------------------------------------

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;

constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM MK_LBUTTON = 0x0001;

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr int CW_USEDEFAULT = int(0x80000000u);
constexpr int SW_SHOW = 5;
constexpr int SW_HIDE = 0;
constexpr int WHITE_BRUSH = 0;

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;

// Virtual key codes of the device.
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
constexpr int VK_F8 = 119;
constexpr int VK_F9 = 120;
constexpr int VK_F23 = 134;

constexpr DWORD SRCCOPY = 0xCC0020;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;

constexpr DWORD CDS_TEST = 0x00000002;
constexpr DWORD DM_DISPLAYORIENTATION = 0x00800000;
constexpr DWORD DMDO_0 = 0;
constexpr DWORD DMDO_90 = 1;
constexpr DWORD DMDO_180 = 2;
constexpr DWORD DMDO_270 = 4;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;

constexpr UINT WAVE_MAPPER = 0xFFFFFFFFu;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;
constexpr UINT WOM_OPEN = 0x3BB;
constexpr UINT WOM_CLOSE = 0x3BC;
constexpr UINT WOM_DONE = 957;
constexpr DWORD WHDR_DONE = 0x00000001;
constexpr DWORD WHDR_PREPARED = 0x00000002;
constexpr UINT MMSYSERR_NOERROR = 0;
constexpr UINT MMSYSERR_ERROR = 1;
constexpr UINT MMSYSERR_BADDEVICEID = 2;
constexpr UINT MMSYSERR_INVALHANDLE = 5;
constexpr UINT WAVERR_BADFORMAT = 32;
constexpr UINT WAVERR_STILLPLAYING = 33;
constexpr UINT WAVERR_UNPREPARED = 34;
constexpr UINT TIME_BYTES = 0x0004;
constexpr WORD WAVE_FORMAT_PCM = 1;

// ---- Module, system information, strings -----------------------------------

DWORD GetModuleFileNameW(HINSTANCE module, LPWSTR buffer, DWORD size);
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
HGDIOBJ GetStockObject(int object);

// ---- Windows and messages --------------------------------------------------

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
BOOL SetForegroundWindow(HWND window);
WORD RegisterClassW(const WNDCLASSW* windowClass);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND window, int showMode);
BOOL UpdateWindow(HWND window);
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* msg);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// ---- Painting --------------------------------------------------------------

HDC GetDC(HWND window); // null: the whole screen
int ReleaseDC(HWND window, HDC dc);
int ExtEscape(HDC dc, int escape, int inSize, const char* in, int outSize, char* out);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// The pen's messages go to this window until the capture is released; the
// previous capturing window, or null.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
    UINT lines, const void* bits, const BITMAPINFO* info, UINT colorUse);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
    int srcHeight, const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop);
LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, DEVMODEW* mode, HWND window, DWORD flags, void* param);

// ---- Threads and time ------------------------------------------------------

HANDLE CreateThread(
    void* attributes, DWORD stackSize, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags, DWORD* threadId);
void Sleep(DWORD ms);
DWORD GetTickCount();
// Ends the process at once with this exit code. Nothing is released: threads
// still running are never handed freed objects.
[[noreturn]] void ExitProcess(UINT exitCode);

// ---- Wave-out --------------------------------------------------------------

UINT waveOutOpen(
    HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, uintptr_t callback, uintptr_t instance, DWORD flags);
UINT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
UINT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size);
UINT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size);
UINT waveOutGetPosition(HWAVEOUT device, MMTIME* time, UINT size);
UINT waveOutReset(HWAVEOUT device);
UINT waveOutClose(HWAVEOUT device);

// ---- What only the handheld has ----------------------------------------------

// The shell library, the raw frame buffer, the device facts' queries.
#include "platform/HandheldOnly.h"

// ---- The program's side ----------------------------------------------------

// The program's resources, as its resource script lists them. The program
// defines one table; the host program hands it to the device at start-up.
struct ResourceString {
    UINT id;
    const char16_t* text;
};
struct ResourceIcon {
    UINT id;
    const char* imageFile; // the icon's image beside the program (BMP)
};
struct ResourceAccelerators {
    UINT id;
    const ACCEL* entries;
    int count;
};
struct ProgramResources {
    const ResourceString* strings;
    int stringCount;
    const ResourceIcon* icons;
    int iconCount;
    const ResourceAccelerators* accelerators;
    int acceleratorCount;
    // The "CEUX" "HI_RES_AWARE" value: 1 when the program scales by itself.
    WORD hiResAware;
};

// What one key of the program does on one of its screens, and the device's
// keys that give it: virtual key codes, characters typed, and a pen gesture
// on a touch screen. The host program's help names them as the desktop's
// keys (platform/HostHelp.h).
struct ProgramKey {
    const char* screen;
    const char* action;
    std::vector<WPARAM> virtualKeys;
    std::string characters;
    const char* pen; // null: none
};
// The program's keys on a device with or without a touch screen, with or
// without the MotoQ's letter keys, in the order the help lists them. The
// program defines it; the host program hands it to the help.
using ProgramKeysFunction = std::vector<ProgramKey> (*)(bool touchScreen, bool motoQ);
std::vector<ProgramKey> programKeys(bool touchScreen, bool motoQ);

// The program's entry point, called by the host program on its main thread.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showMode);

#endif
