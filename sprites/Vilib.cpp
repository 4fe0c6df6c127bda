#include "sprites/Vilib.h"

Vilib::Vilib(Ref<Vdisplay> display, Ref<String> name)
{
    m_display = display;
    open(name);
}

Vilib::~Vilib() = default;

void Vilib::free(int32_t n) { }
void Vilib::freeAlternate(int32_t first, int32_t last) { }
int32_t Vilib::drawPicture(int32_t n, IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top,
    int32_t right, int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t opacity)
{
    return 0;
}
bool Vilib::evict(int32_t bytes) { return false; }
Ref<Vpicture> Vilib::getPicture(int32_t n) { return nullptr; }
Ref<Vpicture> Vilib::loadPicture(int32_t n) { return nullptr; }
void Vilib::open(Ref<String> name) { }
int32_t Vilib::readVarInt() { return -1; }
int32_t Vilib::readByte() { return -1; }
int32_t Vilib::readFully(ByteArray& a, int32_t n) { return 0; }
bool Vilib::loadRange(int32_t first, int32_t last) { return true; }
