#pragma once

#include <cstdint>

// The built-in positions of every hole, in whole map pixels: the ball starts
// on the tee and the first shot is aimed at the aiming point, which is the cup
// on straight holes and the bend of a dog-leg on the others.
struct HolePositions {
    int32_t teeX, teeZ;
    int32_t cupX, cupZ;
    int32_t aimX, aimZ;
};

constexpr int32_t kCourseCount = 3;
constexpr int32_t kHolesPerCourse = 18;

// The row of the per-course tables (hole positions, file prefixes, ground
// kinds) that a course index reads: the courses before the last as
// themselves, any other index as the last course.
constexpr int32_t courseRow(int32_t course)
{
    return course >= 0 && course < kCourseCount - 1 ? course : kCourseCount - 1;
}

// REQUIRES: 0 <= course < 3, 0 <= hole < 18.
const HolePositions& holePositions(int32_t course, int32_t hole);
