#pragma once
// The colours of the game's art. Shared ground (rough, fairway, water, the
// putting surface, sand) uses the common colours; each course has its own
// palette for its ground kinds and its scenery.

#include "tools/artgen/Canvas.h"

namespace artgen::palette {

// Common to every course.
inline const Rgb kRough = hex(0x3F7A2E);
inline const Rgb kFairway = hex(0x6DB34A);
inline const Rgb kGreen = hex(0x86D060);
inline const Rgb kWater = hex(0x2C78B8);
inline const Rgb kSand = hex(0xE8D49C);
inline const Rgb kOutline = hex(0x1B2A22);
inline const Rgb kWhite = hex(0xF8F8F2);

// Fernhill Classic: lush parkland, warm greens, deep foliage.
namespace fernhill {
inline const Rgb kWildflowerGrass = hex(0x4C8834);
inline const Rgb kMeadow = hex(0x68A040);
inline const Rgb kFoliageDark = hex(0x1F5A2A);
inline const Rgb kFoliage = hex(0x3C8A3A);
inline const Rgb kFoliageLight = hex(0x7CC45A);
inline const Rgb kBark = hex(0x6B4A2E);
} // namespace fernhill

// Desert Palms: sun-baked sand, terracotta, sage.
namespace desert {
inline const Rgb kHardpan = hex(0xC4875A);
inline const Rgb kDesertSand = hex(0xDDB47C);
inline const Rgb kSage = hex(0x7E9A5A);
inline const Rgb kPalmLeaf = hex(0x4E9A3C);
inline const Rgb kPalmLeafDark = hex(0x2E6A2A);
inline const Rgb kPalmTrunk = hex(0x9A7450);
inline const Rgb kCactus = hex(0x4F8F4A);
} // namespace desert

// Maritime Moors: heather, olive moor grass, wind-bent trees, slate.
namespace moors {
inline const Rgb kHeather = hex(0x6A5A4A);
inline const Rgb kHeatherBloom = hex(0x9A5A9E);
inline const Rgb kMoorGrass = hex(0x8A9050);
inline const Rgb kFoliageDark = hex(0x2E4A2E);
inline const Rgb kFoliage = hex(0x4E6E3A);
inline const Rgb kFoliageLight = hex(0x8AA05A);
inline const Rgb kBark = hex(0x5A4A3E);
} // namespace moors

} // namespace artgen::palette
