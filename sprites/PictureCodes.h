#pragma once

#include "runtime/Array.h"

#include <cstdint>

// The run codes of 'r' pictures (see Vilib.h for the code table), decoded
// into pixel words or copied straight into a frame buffer. Both walks stop at
// the end of the data or of the picture, whichever comes first, so damaged
// codes can never write outside the picture.

// Pictures larger than this many pixels count as damaged and stay undecoded.
constexpr int32_t kMaxPicturePixels = 1 << 22;

// Decodes width x height pixel words into pixels (zeroed by the caller;
// skipped pixels stay 0).
void decodeCodes(const ByteArray& codes, int32_t width, int32_t height, int32_t* pixels);

// Draws the codes straight into the target with the picture's top-left
// corner at (left, top), blending by level (1-2 a quarter, 3-4 a half, 5-6
// three quarters, 7 opaque), writing depth 0 and without a depth test.
// REQUIRES: the width x height rectangle at (left, top) lies inside the target.
void copyCodes(const ByteArray& codes, int32_t width, int32_t height, IntArray& target, int32_t stride,
    int32_t targetHeight, int32_t left, int32_t top);
