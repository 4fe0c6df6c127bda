#pragma once

#include "platform/Platform.h"

#include <string>

// A window of the device (HWND points at one).
struct PlatformWindow {
    WNDPROC proc = nullptr;
    std::u16string className;
    std::u16string title;
    RECT rect {};
    bool visible = false;
    bool destroyed = false;
    bool foreign = false; // the window of another instance of the program
    bool hasUpdate = false; // the update region, as one rectangle
    bool erase = false;
    RECT update {};
};

// The device's windows: classes, windows and their update regions
// (Window.cpp), and the paints that take the regions (WindowPaint.cpp). The
// fields of a window are read and written under the device lock.
namespace device {

// Drops every window and class (device start-up and tests).
void resetWindows();
// The window, when it is one of this program's and not destroyed; else null.
PlatformWindow* liveWindow(HWND window);
// The first window the program created, or null.
HWND programWindow();
// A visible window with an update pending, or null. REQUIRES: lock() held.
HWND windowToPaint();

} // namespace device
