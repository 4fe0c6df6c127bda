#pragma once

#include "course/Vphob.h"

#include <cstdint>

// The rules of a stroke that do not depend on the screen: the launch of the
// ball from club, power and aim, and the judgement of each frame of its
// flight (out of bounds, in the cup, at rest, in the water). The game object
// (Golf::hitBall, Golf::moveBall) plays its strokes with them, and the course
// tools simulate strokes with the same functions.
//
// Units: positions fixed point in map pixels (1.0 = 32768), speeds in map
// pixels per ball time unit, aims in 1/32768 of a turn, frame times in ms.
namespace stroke {

// The swing meter's full value (100 << 16).
constexpr int32_t kFullPower = 6553600;
// The ball's gravity (Vphob::g, set again with every hole file), about
// -10.98 map pixels per time unit squared; the launch speeds are reckoned
// with it.
constexpr int32_t kGravity = -359834;
// A frame's time outside 1..60 ms counts as 60; the ball takes 32 time units
// a millisecond.
constexpr int32_t kLongestFrameMs = 60;
constexpr int32_t kTimePerMs = 32;
// Positions with any of these bits in x or z lie outside the 512-pixel map.
constexpr int32_t kOutsideMap = int32_t(0xFF000000u);
// The cup: the ball is near it within 0.667 of the flag, in it within
// 911 / 32768 or when its path between two frames passes that close; it drops
// when slower than about 11.1.
constexpr int32_t kNearCup = 21844;
constexpr int32_t kInCup = 911;
constexpr int32_t kDropSpeed = 364000;
// Rest: the distance to the flag changing by less than 910 for 30 frames; a
// ball on the ground slower than kCreepSpeed (0.25: under 0.004 map pixels a
// frame) keeps counting once it was still, however far it drifts.
constexpr int32_t kStillChange = 910;
constexpr int32_t kStillFrames = 30;
constexpr int32_t kCreepSpeed = 8192;
// The segment test's answer when the closest point is not on the segment.
constexpr int32_t kFar = 0x7FFFFFFF;

struct Velocity {
    int32_t x, y, z;
};

// The launch velocity of a stroke: club 0..10 (its carry and launch angle),
// power 0..kFullPower from the swing meter, aim the heading. The putter rolls
// the ball (no vertical speed); other clubs launch at the vacuum speed that
// carries 0.9 of the club's share of the carry.
// REQUIRES: 0 <= club < 11.
Velocity launch(int32_t club, int32_t power, int32_t aim);

// The ball time of a frame of frameMs.
int32_t flightTime(int32_t frameMs);

// Squared distance from P to the segment A-B in the ground plane (x, z), or
// kFar when the segment is a point or P's foot lies beyond its ends.
int32_t segmentDistance(int32_t px, int32_t pz, int32_t ax, int32_t az, int32_t bx, int32_t bz);

enum class Outcome {
    Flying, // the stroke goes on
    OutOfBounds,
    Holed,
    InWater,
    AtRest,
};

// Where a frame of flight left the ball and what it means.
struct Frame {
    Outcome outcome;
    int32_t x, y, z; // the ball's position
    int32_t ground; // the terrain's height under it
    int32_t flagDistance; // fast length of flag - ball, 0 when out of bounds
};

// The rest detection of one stroke: the distance to the flag last seen moving
// and the frames it has stayed. The game keeps them in its own fields.
struct RestWatch {
    int32_t& lastFlagDistance;
    int32_t& stillFrames;
};

// One frame of flight: steps the ball over frameMs and judges where it is.
// (prevX, prevZ) is where the ball was shown the frame before; the flag's
// world position is (flagX, flagY, flagZ). toFlag receives flag - ball.
// Out of bounds is judged before anything else, the cup before rest, and the
// rest watch moves only for a ball that is neither out nor holed.
Frame flyFrame(Vphob& ball, int32_t frameMs, int32_t prevX, int32_t prevZ, int32_t flagX, int32_t flagY,
    int32_t flagZ, Vector& toFlag, RestWatch rest);

} // namespace stroke
