#pragma once

#include "platform/Platform.h"

// Input from the host, as a backend hands it to the device: posted to the
// program's window as the device's own messages. Any thread; nothing happens
// while the program has no window.
namespace device {

// A key's press or release. The system takes the press of Escape (the back
// key), F1 and F2 (the soft keys): only their release reaches the program.
// True when the message was posted.
bool postKey(int virtualKey, bool down);
void postChar(int character);
// The pen at a screen position: WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONUP.
// A pen that goes down outside the window is not the program's: false then
// (and while the program has no window, and always on a device without a
// touch screen), true when the message was posted.
bool postPen(UINT message, int screenX, int screenY);
void postActivate(bool active);
void postClose();
// The window's size changed by the host (screen turned, host resize).
void hostResized();

} // namespace device
