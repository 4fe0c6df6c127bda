#pragma once
// The title picture (number 0), 160 x 96: the game's name over a green with
// its flag, on a transparent ground so the title screen's sky shows around
// it. Stored as JPEG with a mask ('j').

#include <string>

#include "tools/artgen/Canvas.h"

namespace artgen {

// fontFile: a TrueType file for the lettering (a bold sans face).
void drawTitle(Canvas& canvas, const std::string& fontFile);

} // namespace artgen
