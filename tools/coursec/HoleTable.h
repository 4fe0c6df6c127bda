#pragma once

// The course facts the sources and checks are held to: the game's hole table
// (tee, cup and first aiming point in whole map pixels) and the par of every
// hole. The names of the files that hold three holes each are the game's own
// (course/HoleFile.h).

#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "game/Courses.h"

namespace holes {

struct HoleRow {
    int teeX, teeZ;
    int cupX, cupZ;
    int aimX, aimZ;
};

constexpr int kCourses = 3;
constexpr int kHoles = 18;

// The game's own table of tee, cup and aiming point.
inline HoleRow row(int course, int hole)
{
    const HolePositions& p = holePositions(course, hole);
    return { p.teeX, p.teeZ, p.cupX, p.cupZ, p.aimX, p.aimZ };
}

// Par of every hole index, the same on every course: the game's own table.
inline int par(int hole) { return courses::par(hole); }

} // namespace holes
