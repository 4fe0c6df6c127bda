#pragma once

#include "platform/Platform.h"

#include <cstdint>

// Key and pen messages of the window, turned into game keys and pen words of
// the game's root viewport. Main thread only. Every handler does nothing and
// returns 0 while the game object does not exist.

// The game key of a virtual key code (0: none); the letter keys count only on
// a MotoQ.
int8_t translateKey(WPARAM virtualKey);

LRESULT onKeyDown(WPARAM wParam);
LRESULT onKeyUp(WPARAM wParam);
LRESULT onChar(WPARAM wParam);
// Pen messages carry window pixels; they are divided by the zoom (halved in
// double-size mode). A move counts only with the button down, and the pen
// holds the capture from touch to release.
LRESULT onPenDown(LPARAM lParam);
LRESULT onPenMove(WPARAM wParam, LPARAM lParam);
LRESULT onPenUp(LPARAM lParam);
