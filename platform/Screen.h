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

namespace device {

// Frame buffer geometry of the current profile.
struct FrameBufferLayout {
    int width; // pixels per memory row
    int height; // memory rows
};
FrameBufferLayout frameBufferLayout();
// Sets up the frame buffer for the current profile (white screen).
void initScreen();
// A device context for a window (whole window, or clipped to rect, client
// coordinates) or, for a null window, the screen.
HDC makeDC(HWND window, const RECT* clientClip);
void freeDC(HDC dc);
// Writes one visible pixel (0x..RRGGBB), already clipped.
void putPixel(int x, int y, uint32_t rgb);
// Fills a rectangle of a DC with a colour, clipped.
void fillDC(HDC dc, const RECT& clientRect, uint32_t rgb);

} // namespace device
