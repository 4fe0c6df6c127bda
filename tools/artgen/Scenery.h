#pragma once
// Scenery beside the tee, one kind per course, all standing on the bottom
// centre of their picture (the hot spot): 96 x 128 trees and a 40 x 64
// cactus. Stored as JPEG with a mask ('j').

#include "tools/artgen/Canvas.h"

namespace artgen {

void drawParklandTree(Canvas& canvas); // 26, Fernhill Classic
void drawMoorTree(Canvas& canvas); // 27, Maritime Moors: wind-bent pine
void drawPalm(Canvas& canvas); // 28, Desert Palms
void drawCactus(Canvas& canvas); // 29, Desert Palms

} // namespace artgen
