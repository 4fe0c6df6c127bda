#include "sprites/Vpicture.h"

Vpicture::Vpicture() = default;
Vpicture::~Vpicture() = default;

int32_t Vpicture::draw(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
    int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t opacity)
{
    return 0;
}

void Vpicture::drawShadow(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
    int32_t bottom, int32_t absX, int32_t absY, int32_t scale, int32_t depth, int32_t strength)
{
}
