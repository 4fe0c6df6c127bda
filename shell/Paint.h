#pragma once

#include "platform/Platform.h"

#include <cstdint>

// Presentation of the game's pixel buffer: through GDI (direct, or stretched
// by 2 in double-size mode) or straight into the raw frame buffer.

// Start-up: asks the display driver for the raw frame buffer and sets
// g_useRawFrameBuffer when it is 16-bit 5-6-5.
void queryRawFrameBuffer();
// WM_PAINT.
LRESULT onPaint(HWND window);
// Writes the game pixels of the paint rectangle (game pixels, right and
// bottom exclusive) into the frame buffer as 5-6-5, for a window whose top
// edge is at windowTop on the screen. Pixels that would fall outside the
// frame buffer's description are left out.
void copyToFrameBuffer(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t windowTop);

// 0x..RRGGBB to 5-6-5: the top bits of each channel, no rounding.
inline uint16_t to565(uint32_t p) { return uint16_t(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F)); }
