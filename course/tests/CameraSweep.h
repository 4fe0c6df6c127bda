#pragma once

#include "course/VpolyTerrain.h"
#include "runtime/Ref.h"
#include "sprites/Vilib.h"

#include <cstdint>
#include <string>
#include <vector>

// Random cameras over the game's holes, each view of the landscape compared
// with the step-by-step model (LandscapeModel) and drawn twice: on a terrain
// that has drawn the views before it, into the view's own buffer as the
// game draws, and on a freshly loaded terrain. Every pixel must agree.
// Shared by the view tests (a few cameras per hole) and view_sweep (many).

// A camera in world units (fixed point): its place, heading, eye height
// above the ground under it and the horizon's screen row.
struct SweepCamera {
    int32_t x, z, heading, eye, horizon;
};

// count cameras for hole (0..17) of course (0..2), the same for the same
// seed on every build: half anywhere on the map or up to 128 map pixels
// beyond it, half near the line from the tee to the cup; any heading; eyes
// from 1/256 to 1024 map pixels above the ground, spread evenly in their
// logarithm; the game's horizon for three in four, any row for the rest.
std::vector<SweepCamera> sweepCameras(int32_t course, int32_t hole, int32_t count, uint32_t seed);

struct SweepResult {
    int32_t views = 0; // cameras drawn
    int32_t differing = 0; // views with any pixel that differs
    int64_t pixels = 0; // differing pixels, over all of them
    std::vector<std::string> faults; // the first few, described
};

// Sweeps the three holes of one hole file of a course (file 0..5), count
// cameras each, at 240 x 320. REQUIRES: the program directory holds the hole
// files and the picture library "golf" (pictures).
SweepResult sweepHoleFile(Ref<Vilib> pictures, int32_t course, int32_t file, int32_t count, uint32_t seed);

// Loads hole file file (0..5) of course (0..2) into a new terrain as the game
// loads it (region map, ground kinds, height map, cell tables); its water
// index into water. REQUIRES: the program directory holds the hole files.
Ref<VpolyTerrain> loadHoleTerrain(Ref<Vilib> pictures, int32_t course, int32_t file, int32_t* water);

// The data directory of the game's files for the tests: FERNHILL_GAME_DATA,
// else the host build's (FERNHILL_BUILD_DIR) data; empty when neither holds
// the hole files and pictures.
std::string sweepDataDirectory();
