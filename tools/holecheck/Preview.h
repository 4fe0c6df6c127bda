#pragma once

#include "course/VpolyTerrain.h"
#include "runtime/Ref.h"
#include "sprites/Vilib.h"

#include <string>
#include <vector>

// Overhead pictures of holes, drawn from the loaded terrain: every pixel takes
// its ground kind's texture from the game's picture library (or, without one,
// a flat colour per kind), shaded by the terrain's own slope shading, with
// the tee, the line of play and the flag on top. Beside it, when the view tool
// is given, the perspective view from the tee as the game shows it.
struct PreviewHole {
    std::string file; // the overhead PNG written
    std::string view; // the perspective PNG, or empty
    std::string label; // e.g. "Fernhill Classic 1  par 4  360 yd"
};

// Writes <dir>/c<course>_hole<NN>.png (256 x 256) and, with a view tool,
// <dir>/c<course>_hole<NN>_tee.png; pictures may be null (flat colours).
// With pictures the overhead picture is the terrain's own textured, slope
// shaded drawing of the map.
PreviewHole drawHolePreview(int course, int hole, VpolyTerrain& terrain, Ref<Vilib> pictures, const std::string& dir,
    const std::string& viewTool, const std::string& dataDir);
// The wind arrow in its 32 directions as the game draws it (4x enlarged),
// to <dir>/arrow.png.
bool writeArrowSheet(const std::string& dir);
// One sheet of all previews, overhead and tee view side by side, labelled.
bool writeContactSheet(const std::vector<PreviewHole>& holes, const std::string& path);
