#pragma once

#include "course/VpolyTerrain.h"

#include <string>
#include <vector>

// Overhead pictures of holes, drawn from the loaded terrain: every pixel takes
// its ground kind's colour, shaded by the terrain's own slope shading, with
// the tee, the line of play and the flag on top.
struct PreviewHole {
    std::string file; // the PNG written
    std::string label; // e.g. "c0 1  par 4  360 yd"
};

// Writes <dir>/c<course>_hole<NN>.png (256 x 256) and returns it.
PreviewHole drawHolePreview(int course, int hole, VpolyTerrain& terrain, const std::string& dir);
// One sheet of all previews, nine to a row, labelled.
bool writeContactSheet(const std::vector<PreviewHole>& holes, const std::string& path);
