#pragma once

#include "course/RayMarch.h"
#include "course/VpolyTerrain.h"
#include "runtime/Ref.h"
#include "sprites/Vilib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

// The rays of a 240-pixel-wide view, as the landscape sets them up, for the
// tests of the march and of the painting of its hits.

struct RayCamera {
    int32_t x, z, heading, eye; // whole map pixels; eye height in fixed point
    int32_t horizon, top, bottom; // screen rows
};

// The ray of every column; each writes its hits to room, which is made big
// enough for the tallest column and its end record, and shares cellTerms
// (kCellTermsEntries, for the ARM march) with the others.
std::vector<ray::Start> raysOf(
    VpolyTerrain& t, const RayCamera& cam, std::vector<ray::Hit>& room, ray::CellTerms* cellTerms);

// Views over the varied terrain: the game's eye height, high and low
// cameras, the map's edges and outside, the sky, a strip of the screen.
std::vector<RayCamera> variedCameras();

// A grid of walls of the whole height range and single spikes, with an
// outside higher than everything inside; views of it.
void makeSteepGround(VpolyTerrain& t);
std::vector<RayCamera> steepCameras();

// The tests that compare the ARM routines of the landscape with their
// portable references: skipped where there are none; a flat picture
// library, for the varied terrain, in a folder of the test's own.
class ArmRoutineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path m_dir;
    Ref<Vilib> m_library;
};
