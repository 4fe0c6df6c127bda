#pragma once

#include "course/HoleTable.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdint>

class Vswf;
class Vpolyn;

// The facts of a hole shape file as the game reads it: three holes drawn on
// one square map of kMapSize x kMapSize map pixels, with room for
// kHoleEdgeCapacity crossings and kHoleColorCapacity fill colours.
constexpr int32_t kMapSize = 512;
constexpr int32_t kHoleEdgeCapacity = 16900;
constexpr int32_t kHoleColorCapacity = 48;

// A course's hole files: its prefix followed by the name of the file that
// holds holes 3f + 1 to 3f + 3 (for example "c1_" and "holes_4-6").
constexpr int32_t kHoleFilesPerCourse = 6;
constexpr int32_t kHolesPerFile = 3;
constexpr const char* kCourseFilePrefixes[kCourseCount] = { "c0_", "c1_", "c2_" };
constexpr const char* kHoleFileNames[kHoleFilesPerCourse]
    = { "holes_1-3", "holes_4-6", "holes_7-9", "holes_10-12", "holes_13-15", "holes_16-18" };

// The wind arrow's shape file "arrow": drawn pointing up in a square of
// kWindArrowSize pixels and read at that size with room for
// kArrowEdgeCapacity crossings and kArrowColorCapacity colours (its one fill
// and none); the heads-up display turns it in kArrowDirections steps of
// kArrowTurnStep (1/32 turn).
constexpr int32_t kWindArrowSize = 24;
constexpr int32_t kArrowEdgeCapacity = 48;
constexpr int32_t kArrowColorCapacity = 2;
constexpr int32_t kArrowDirections = 32;
constexpr int32_t kArrowTurnStep = 0x400;

// Reads the hole file name (relative to the program directory) into map with
// the game's sizes, unrotated. A missing file prints the reader's diagnostic
// and leaves the map empty.
void loadHoleShapes(Vswf& reader, Ref<Vpolyn> map, Ref<String> name);
