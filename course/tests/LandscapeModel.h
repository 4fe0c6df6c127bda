#pragma once

#include "course/Vterrain.h"
#include "runtime/Array.h"

#include <cstdint>

// The landscape drawn the slow, obvious way: every height, region, picture
// and shade asked of the terrain and the library through their ordinary
// operations, one step of the ray after the other, as the view's design
// lays the ray caster out. The reference of Vterrain::renderLandscape.
struct LandscapeModel {
    Vterrain& view;
    ShortArray topRow; // the model's own copy of the highest drawn rows

    // Draws the clip rectangle of out (rows of stride words); own: out is
    // the view's own buffer, whose rows above the last landscape line
    // still hold sky. REQUIRES: the view's ground pictures are 64 x 64.
    void render(IntArray& out, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom, bool own);
};
