#include "course/Vswf.h"

Vswf::Vswf() = default;
Vswf::~Vswf() = default;

int32_t Vswf::chordDistance(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t Vswf::readByte() { return -1; }
int32_t Vswf::readBits(int32_t) { return 0; }
int32_t Vswf::readColor(int32_t) { return 0; }
int32_t Vswf::readInt() { return 0; }
void Vswf::readMatrix() { }
void Vswf::readRect() { }
int32_t Vswf::readSignedBits(int32_t) { return 0; }
int32_t Vswf::readShort() { return 0; }
int32_t Vswf::readTagHeader() { return 0; }
void Vswf::alignBits() { }
void Vswf::lineTo(int32_t, int32_t) { }
void Vswf::load(Ref<Vpolyn>, Ref<String>, int32_t, int32_t, int32_t, int32_t, int32_t) { }
bool Vswf::readShapeFile(Ref<String>, int32_t) { return false; }
void Vswf::readShape(int32_t) { }
bool Vswf::readShapeRecord(int32_t) { return true; }
void Vswf::readStyles(int32_t) { }
void Vswf::readTags() { }
void Vswf::curveTo(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { }
int32_t Vswf::readRawByte() { return -1; }
void Vswf::moveByDelta(int32_t) { }
void Vswf::movePen(int32_t, int32_t) { }
int32_t Vswf::fillEntry(int32_t) { return 0; }
void Vswf::flatten(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { }
