#pragma once

#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "course/VpolyTerrain.h"
#include "runtime/Ref.h"

#include <string>

// A hole file loaded the way the game loads it: read by the game's shape
// reader with the game's sizes (course/HoleFile.h), every colour classified
// into ground kind, height and surface, the height grid built and smoothed.
struct HoleMap {
    Ref<VpolyTerrain> terrain;
    bool opened = false;
};

// Loads "c<course>_<file>" from the program directory (set it first with
// setProgramDirectory). `colourCapacity` is the game's kHoleColorCapacity by
// default; a larger one counts colours the game would not have room for.
HoleMap loadHoleMap(int course, int fileIndex, int colourCapacity = kHoleColorCapacity);

// The file name of a course's file index 0..5, e.g. "c1_holes_4-6".
std::string holeFileName(int course, int fileIndex);

// Ground kind at a map point (whole or fractional pixels); 0 outside the map.
int kindAt(VpolyTerrain& terrain, double x, double z);

// Length of the line of play tee -> aiming point -> cup (straight when the
// aiming point is the cup), in map pixels (about yards).
double playLength(const HolePositions& row);
