#include "course/Vpolyn.h"

#if __has_include("sprites/Vilib.h")
#include "sprites/Vilib.h"
#else
// Until the picture library lands: only counted references are taken here.
class Vilib : public V { };
#endif

Vpolyn::Vpolyn() { m_hit.row = -1; }
Vpolyn::~Vpolyn() = default;

void Vpolyn::draw(IntArray&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { }
void Vpolyn::setSize(int32_t width, int32_t height) { Vsprite::setSize(width, height); }
int32_t Vpolyn::addColor(int32_t) { return 0; }
void Vpolyn::addEdge(int32_t, int32_t, int32_t, int32_t, int32_t, bool) { }
int32_t Vpolyn::endEdges() { return 0; }
int32_t Vpolyn::colorAt(int32_t, int32_t) { return 0; }
void Vpolyn::init(int32_t, int32_t, int32_t, int32_t) { }
void Vpolyn::addLine(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { }
void Vpolyn::setColorEntry(int32_t, int32_t) { }
void Vpolyn::allocColors(int32_t) { }
void Vpolyn::setFillPicture(int32_t, Ref<Vilib>, int32_t) { }
int32_t Vpolyn::regionAt(int32_t, int32_t) { return 0; }
int32_t Vpolyn::rowEnd(int32_t row) const { return m_rowStart[row + 1]; }
int32_t Vpolyn::moveGapTo(int32_t, int32_t e, int32_t&) { return e; }
void Vpolyn::drawRow(int32_t*, int32_t, int32_t, int32_t, int32_t) { }
