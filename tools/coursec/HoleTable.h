#pragma once

// The course facts the sources and checks are held to: the game's hole table
// (tee, cup and first aiming point in whole map pixels), the par of every
// hole and the names of the files that hold three holes each.

#include "course/HoleTable.h"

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

// Par of every hole index, the same on every course.
constexpr int kPar[kHoles] = { 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5, 4, 3, 5 };

constexpr const char* kFileNames[6]
    = { "holes_1-3", "holes_4-6", "holes_7-9", "holes_10-12", "holes_13-15", "holes_16-18" };

} // namespace holes
