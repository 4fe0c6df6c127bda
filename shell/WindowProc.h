#pragma once

#include "platform/Platform.h"

// The game window's procedure (main thread).
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
