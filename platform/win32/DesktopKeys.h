#pragma once

#include "platform/win32/Win32.h"

// The keys the desktop window keeps for itself: neither they, their release
// nor the characters they type reach the game.
//   Ctrl+1 ... Ctrl+8            zoom factor (the number keys or the keypad's)
//   Ctrl+'+', Ctrl+'-'           one factor up or down ('=' and the keypad's too)
//   Alt+Enter, F11               borderless fullscreen on and off
//   F12, PrintScreen             capture of the device screen
//   Shift+F12                    capture of the window as shown
//   Ctrl+Up, Ctrl+Down           sound volume one step up or down
// The game does not use F11 or F12.
namespace desktop {

struct Command {
    enum Kind { None, SetZoom, ZoomUp, ZoomDown, ToggleFullscreen, CaptureScreen, CaptureWindow, VolumeUp, VolumeDown };
    Kind kind = None;
    int zoom = 0; // SetZoom: 1 .. kMaxZoom
};

constexpr int kMaxZoom = 8;

// The command of a key press (a virtual key with the modifiers held), or None.
Command commandForKey(UINT virtualKey, bool ctrl, bool alt, bool shift);

} // namespace desktop
