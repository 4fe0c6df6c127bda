#pragma once
// The list of every picture of the game's "golf" library: number, file
// name and size. The library compiler's manifest names the same files.

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace artgen {

struct PictureEntry {
    int number;
    std::string file; // PNG name, relative to the pictures folder
    int width;
    int height;
    std::function<void(Canvas&)> draw;
};

// All pictures 0..77 in number order.
std::vector<PictureEntry> allPictures();

} // namespace artgen
