#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <string>
#include <vector>

// Key and pen messages of the window, turned into game keys and pen words of
// the game's root viewport. Main thread only. Every handler does nothing and
// returns 0 while the game object does not exist.

// The game key of a virtual key code (0: none); the letter keys count only on
// a MotoQ.
int8_t translateKey(WPARAM virtualKey);
// The device's keys that give this game key, translateKey read backwards:
// its virtual key codes, and the characters that reach the game as
// themselves (the keypad's "9", "*" and "#"), on a MotoQ or another device.
void deviceKeysOf(int32_t gameKey, bool motoQ, std::vector<WPARAM>& virtualKeys, std::string& characters);

LRESULT onKeyDown(WPARAM wParam);
LRESULT onKeyUp(WPARAM wParam);
LRESULT onChar(WPARAM wParam);
// Pen messages carry window pixels; they are divided by the zoom (halved in
// double-size mode). A move counts only with the button down, and the pen
// holds the capture from touch to release.
LRESULT onPenDown(LPARAM lParam);
LRESULT onPenMove(WPARAM wParam, LPARAM lParam);
LRESULT onPenUp(LPARAM lParam);
