#pragma once
// The golfer: a posed, shaded figure seen from behind the ball looking down
// the target line (the golfer stands left of the ball, facing it). The
// figure is a small 3-D body of capsules, posed per frame, projected with
// the play camera's downward tilt and drawn back to front.
//
// Every frame has the same size and hot spot: the ball's place at the feet.

#include "tools/artgen/Canvas.h"

namespace artgen {

constexpr int kGolferWidth = 68;
constexpr int kGolferHeight = 114;
constexpr int kGolferHotX = 56; // the ball's column
constexpr int kGolferHotY = 107; // the ground row under the ball

enum class Golfer { Male, Female };

// Frame 0 stance; 1..16 the full swing (the strike falls between 9 and 10);
// 17 the putting stance; 18..22 the putt (the strike follows 18).
constexpr int kGolferFrames = 23;
void drawGolferFrame(Golfer golfer, int frame, Canvas& canvas);

} // namespace artgen
