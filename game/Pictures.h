#pragma once

#include "course/GroundKinds.h"

#include <cstdint>

// The numbers of the pictures in the game's picture library "golf"
// (assets/pictures/golf.manifest).
namespace pictures {

constexpr int32_t kTitle = 0;
// Pictures 1..11 are the ground textures, numbered by the ground kinds they
// show (course/GroundKinds.h): kinds and picture numbers share one range. A
// new ground kind therefore takes the number after the last kind, and every
// picture from kArrowRight on moves up by one (here, in the picture
// library's manifest and in the golfers' bases alike).
constexpr int32_t kArrowRight = 12;
static_assert(kArrowRight == kLastGroundKind + 1, "the pictures after the ground textures follow the last kind");
constexpr int32_t kArrowLeft = 13;
constexpr int32_t kArrowUp = 14;
constexpr int32_t kArrowDown = 15;
constexpr int32_t kKeySwing = 16;
constexpr int32_t kKeyMenu = 17;
constexpr int32_t kClose = 18;
constexpr int32_t kKeyClub = 19;
constexpr int32_t kKeyMap = 20;
constexpr int32_t kKeyZoomOut = 21;
constexpr int32_t kKeyZoomIn = 22;
constexpr int32_t kButtonNarrow = 23;
constexpr int32_t kButtonWide = 24;
constexpr int32_t kFlag = 25;
constexpr int32_t kTreeParkland = 26;
constexpr int32_t kTreeMoor = 27;
constexpr int32_t kPalm = 28;
constexpr int32_t kCactus = 29;
constexpr int32_t kBall = 30;
constexpr int32_t kBallShadow = 31;

// A golfer's 23 pictures from its base b: b the stance, b + 1 .. b + 16 the
// full swing, b + 17 the putting stance, b + 18 .. b + 22 the putt.
constexpr int32_t kMaleGolfer = 32;
constexpr int32_t kFemaleGolfer = 55;
constexpr int32_t kPuttingStance = 17;
constexpr int32_t kSwingFirst = 1;
constexpr int32_t kSwingLast = 16;
constexpr int32_t kPuttFirst = 18;
constexpr int32_t kPuttLast = 22;
constexpr int32_t kLastGolferPicture = 77;

} // namespace pictures
