#pragma once

#include "platform/win32/Win32.h"

// The device's millisecond clock on the desktop, which stands still while
// the game is paused (its window unfocused or minimised): the game sees no
// time pass and carries on where it was. The shell's GetTickCount and Sleep
// come here (platform/win32/HandheldStandIns.h).
namespace desktop {

// The thread that runs the window's messages: its sleeps never wait for the
// pause to end, since its messages are what ends it. Set once, at window
// set-up, before the game thread starts.
void setWindowThread(DWORD threadId);

// Main thread. Pausing twice, or resuming a clock that runs, does nothing.
void pauseClock();
void resumeClock();
bool clockPaused();

// Any thread: the system's tick less the time spent paused; while paused,
// the tick at which the pause began.
DWORD deviceTick();
// Any thread: sleeps ms; on any thread but the window's, a sleep that ends
// while paused returns only once the pause is over.
void deviceSleep(DWORD ms);

} // namespace desktop
