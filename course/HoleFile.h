#pragma once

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

// Reads the hole file name (relative to the program directory) into map with
// the game's sizes, unrotated. A missing file prints the reader's diagnostic
// and leaves the map empty.
void loadHoleShapes(Vswf& reader, Ref<Vpolyn> map, Ref<String> name);
