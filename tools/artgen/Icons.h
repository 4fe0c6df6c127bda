#pragma once
// Flat pictures: arrows, key-bar icons, menu buttons, the ball, its shadow
// and the flag. All are stored run-coded ('r').

#include "tools/artgen/Canvas.h"

namespace artgen {

enum class Arrow { Right, Left, Up, Down };

// A small arrow (10 x 12 for left and right, 12 x 10 for up and down): it
// fits the 12-pixel margin of the help screen and a key-bar cell.
void drawArrow(Arrow direction, Canvas& canvas);

// Key-bar icons on a round disc, 40 x 40: 16 swing, 17 menu, 19 club,
// 20 overhead map, 21 zoom out, 22 zoom in.
void drawKeyIcon(int picture, Canvas& canvas);

// The help screen's close mark, 12 x 12.
void drawCloseMark(Canvas& canvas);

// A menu button filling the canvas (a text line is centred on it).
void drawButton(Canvas& canvas);

void drawBall(Canvas& canvas); // 8 x 8, resting on the bottom row
void drawBallShadow(Canvas& canvas); // 8 x 4, centred
void drawFlag(Canvas& canvas); // 24 x 64, pin foot at the bottom centre

} // namespace artgen
