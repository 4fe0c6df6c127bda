#pragma once

#include "course/VpolyTerrain.h"
#include "runtime/Ref.h"

#include <cstdint>

class Vilib;

// How a hole file's colours become ground: each colour is classified by which
// of its red, green and blue bytes are non-zero (alpha ignored). The class
// gives the ground kind (the picture number of its texture, also the lie), the
// height byte and the surface factor the ball physics reads.
struct GroundClass {
    int32_t kind;
    int32_t heightByte;
    int32_t surface; // fixed point
};

// The ground kinds 1 to 11. Kinds 1 to 4 and 6 are the same on every
// course; each course has its own red-and-blue ground (woods, waste or
// heather) and its own ground where no shape lies (parkland turf, desert
// sand or moor).
constexpr int32_t kRoughKind = 1;
constexpr int32_t kFairwayKind = 2;
constexpr int32_t kWaterKind = 3;
constexpr int32_t kGreenKind = 4; // the putting surface
constexpr int32_t kWasteKind = 5; // course 1's red and blue
constexpr int32_t kBunkerKind = 6;
constexpr int32_t kDesertSandKind = 7; // course 1's own ground
constexpr int32_t kWoodsKind = 8; // course 0's red and blue
constexpr int32_t kParklandKind = 9; // course 0's own ground
constexpr int32_t kHeatherKind = 10; // course 2's red and blue
constexpr int32_t kMoorKind = 11; // course 2's own ground
constexpr int32_t kLastGroundKind = kMoorKind;

// Classifies one colour word for a course (its row: courseRow, course/HoleTable.h).
GroundClass classifyGround(int32_t color, int32_t course);

// Gives every colour index of a loaded terrain its ground picture, height
// byte and surface factors (restitution 0), as hole loading does before the
// height map is built. Returns the water index: the last blue-only colour
// index, or noWater when the file has none.
int32_t applyGroundKinds(VpolyTerrain& terrain, int32_t course, Ref<Vilib> pictures, int32_t noWater);
