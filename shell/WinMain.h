#pragma once

#include "platform/Platform.h"

// Window set-up: device facts of the keyboard, single instance, class and
// full-screen window, size and double-size mode. False when another instance
// runs (it was brought forward) or the window cannot be made.
bool initInstance(HINSTANCE instance, int showMode);
// Start-up up to the game thread: program directory, clock, platform type,
// raw frame buffer, window, display and game objects. False when the program
// is to end at once with 0.
bool startProgram(HINSTANCE instance, int showMode);
// The game thread's body: runs the game.
DWORD WINAPI gameThread(void* parameter);
