#pragma once

#include <SDL.h>

// The keys the window keeps for itself: they never reach the device.
//   Ctrl+1 ... Ctrl+8        zoom factor
//   Ctrl+'+', Ctrl+'-'       one factor up or down ('=' and the keypad's too)
//   Alt+Enter, F11           borderless fullscreen on and off
//   F12, PrintScreen         capture of the device screen
//   Shift+F12                capture of the window as shown
//   Ctrl+Up, Ctrl+Down       the sound's volume one step up or down
// The device's own F12 is therefore not reachable from the keyboard; the game
// does not use it.
namespace device {

struct HostCommand {
    enum Kind { None, SetScale, ScaleUp, ScaleDown, ToggleFullscreen, CaptureScreen, CaptureWindow, VolumeUp, VolumeDown };
    Kind kind = None;
    int scale = 0; // SetScale
};

// The command of a key press with these modifiers (SDL_Keymod), or None.
HostCommand hostCommandForKey(SDL_Keycode key, Uint16 modifiers);

} // namespace device
