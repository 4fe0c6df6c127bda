#pragma once

#include "platform/Platform.h"

#include <cstdint>

// The device's device contexts: where a paint may draw, in screen pixels.
struct PlatformDC {
    HWND window; // null: the whole screen
    int originX; // screen position of the window's client origin
    int originY;
    RECT clip; // screen pixels, right and bottom exclusive
};

// Painting into the screen through device contexts: the GDI side of the
// device (SetDIBitsToDevice, StretchDIBits) and the contexts the window side
// hands out (GetDC, BeginPaint).
namespace device {

// Narrows r to its overlap with `with`; false when nothing is left.
bool intersectRect(RECT& r, const RECT& with);
// A device context for a window whose rectangle on the screen is windowRect,
// clipped to clientClip (client coordinates) when given; for a null window,
// the whole screen. Free it with freeDC.
HDC makeDC(HWND window, const RECT& windowRect, const RECT* clientClip);
void freeDC(HDC dc);
// Fills a rectangle of a DC (client coordinates) with a colour, clipped.
void fillDC(HDC dc, const RECT& clientRect, uint32_t rgb);

} // namespace device
