/*
 * Works out where the scaled device screen lies in the window and turns mouse points back into
 * device pixels. Both directions use the same factor and corner, so a point must be converted with
 * the box fitted to the current drawable size.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>

namespace device {
namespace {

// Division rounding towards minus infinity, so that a point just left of the
// screen maps to -1, not 0.
int floorDivide(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

Letterbox Letterbox::fit(int drawableWidth, int drawableHeight, int screenWidth, int screenHeight)
{
    Letterbox b;
    // A 240 x 320 screen in a 1000 x 700 drawable gets min(4, 2) = 2, so 480 x 640 with its corner
    // at 260, 30.
    b.factor = std::max(1, std::min(drawableWidth / screenWidth, drawableHeight / screenHeight));
    b.width = screenWidth * b.factor;
    b.height = screenHeight * b.factor;
    b.x = std::max(0, (drawableWidth - b.width) / 2);
    b.y = std::max(0, (drawableHeight - b.height) / 2);
    return b;
}

void Letterbox::toScreen(int pointX, int pointY, int windowWidth, int windowHeight, int drawableWidth,
    int drawableHeight, int& screenX, int& screenY) const
{
    // Points become drawable pixels first, as x, y and factor are in those; the product is widened
    // before dividing.
    long long px = windowWidth > 0 ? (long long)pointX * drawableWidth / windowWidth : pointX;
    long long py = windowHeight > 0 ? (long long)pointY * drawableHeight / windowHeight : pointY;
    screenX = floorDivide(int(px) - x, factor);
    screenY = floorDivide(int(py) - y, factor);
}

int largestFittingScale(int areaWidth, int areaHeight, int screenWidth, int screenHeight, int most)
{
    int scale = 1;
    while (scale < most && (scale + 1) * screenWidth <= areaWidth && (scale + 1) * screenHeight <= areaHeight)
        ++scale;
    return scale;
}

} // namespace device
