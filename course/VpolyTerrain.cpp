#include "course/VpolyTerrain.h"

#if __has_include("sprites/Vilib.h")
#include "sprites/Vilib.h"
#else
// Until the picture library lands: only counted references are taken here.
class Vilib : public V { };
#endif

VpolyTerrain::VpolyTerrain() = default;
VpolyTerrain::~VpolyTerrain() = default;

void VpolyTerrain::draw(IntArray&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { }
void VpolyTerrain::allocColors(int32_t capacity) { Vpolyn::allocColors(capacity); }
void VpolyTerrain::smooth(ByteArray&, ByteArray&) { }
void VpolyTerrain::blurRows(ByteArray&, ByteArray&, int32_t, int32_t) { }
int32_t VpolyTerrain::pictureAt(int32_t, int32_t) { return 0; }
void VpolyTerrain::makeHeightMap() { }
void VpolyTerrain::setSurface(int32_t, int32_t, int32_t) { }
int32_t VpolyTerrain::shade(int32_t color, int32_t) { return color; }
int32_t VpolyTerrain::heightAt(int32_t, int32_t) { return 0; }
int32_t VpolyTerrain::slopeShade(int32_t, int32_t, int32_t color) { return color; }
