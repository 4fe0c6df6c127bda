#pragma once
// Ground textures: 64 x 64, seamless, one per ground kind (picture numbers
// 1..11). They repeat every 64 map pixels on the map and every 32 in the
// perspective view, so they keep low contrast at fine scales (no shimmer at
// a distance) and carry their character in the middle frequencies.

#include "tools/artgen/Canvas.h"

namespace artgen {

constexpr int kTextureSize = 64;

// Draws ground kind 1..11 into a 64 x 64 canvas.
void drawGroundTexture(int kind, Canvas& canvas);

} // namespace artgen
