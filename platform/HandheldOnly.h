#pragma once

// What only the handheld has, in every build: the shell library's
// activation record and its calls by ordinal, the raw frame buffer's record
// and codes, the platform-type and OEM queries' actions and a key. Included
// by platform/Platform.h after the basic types (ours, or the system's on
// Windows, where platform/win32 supplies the calls).

#include <cstdint>

// Answer of the raw frame-buffer escape: where the screen's pixels are and
// how to step through them. Strides are in bytes and may be negative.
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
constexpr WORD FORMAT_OTHER = 33; // a 16-bit one of these is laid out as 5-6-5

// The key marked "/" (the desktop's VK_OEM_2).
constexpr int VK_SLASH = 191;

// The shell library (ordinals 9, 65, 84 and 83).
BOOL SHInitExtraControls(); // ordinal 9
BOOL SHFullScreen(HWND window, DWORD flags); // ordinal 65
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags); // ordinal 84
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info); // ordinal 83
