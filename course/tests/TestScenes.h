#pragma once

#include "course/VpolyTerrain.h"
#include "runtime/Ref.h"
#include "sprites/Vilib.h"

#include <cstdint>
#include <string>

// Fixtures shared by the course tests and benchmarks.

// The 15-bit colour of ground kind k in the flat test library, widened to
// 8 bits per channel as the library widens it.
int32_t testKindColor(int k);

// Writes "<dir>/<name>0.bin": twelve flat 64 x 64 'r' pictures, one colour
// per ground kind, and opens it.
Ref<Vilib> writeFlatLibrary(const std::string& dir, const char* name);

// A varied 512 x 512 terrain: rough everywhere with a few dozen hills,
// hollows, fairways, greens, bunkers and ponds of different heights, the
// same for the same seed.
Ref<VpolyTerrain> makeVariedTerrain(Ref<Vilib> pictures, uint32_t seed, int32_t* waterIndex);
