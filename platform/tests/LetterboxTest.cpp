// The device screen in the host window: the largest whole factor, centred,
// in drawable pixels; and mouse points back to screen pixels.

#include "platform/sdl/Letterbox.h"

#include <gtest/gtest.h>

TEST(Letterbox, TheLargestWholeFactorCentred)
{
    struct Case {
        int drawableWidth, drawableHeight, screenWidth, screenHeight;
        int factor, x, y;
    };
    const Case cases[] = {
        { 480, 640, 240, 320, 2, 0, 0 }, // the window at 2x
        { 1280, 1024, 240, 320, 3, 280, 32 }, // fullscreen: 720 x 960 in the middle
        { 1920, 1080, 320, 240, 4, 320, 60 }, // a MotoQ on a wide display
        { 500, 700, 176, 220, 2, 74, 130 }, { 100, 100, 240, 320, 1, 0, 0 }, // too small: the corner shows
        { 960, 1280, 240, 320, 4, 0, 0 }, // a 2x window on a display of twice the density
    };
    for (const Case& c : cases) {
        device::Letterbox b = device::Letterbox::fit(c.drawableWidth, c.drawableHeight, c.screenWidth, c.screenHeight);
        EXPECT_EQ(b.factor, c.factor) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(b.x, c.x) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(b.y, c.y) << c.drawableWidth << "x" << c.drawableHeight;
        EXPECT_EQ(b.width, c.screenWidth * c.factor);
        EXPECT_EQ(b.height, c.screenHeight * c.factor);
    }
}

TEST(Letterbox, MousePointsToScreenPixels)
{
    struct Case {
        int windowWidth, windowHeight, drawableWidth, drawableHeight;
        int pointX, pointY;
        int screenX, screenY;
    };
    const Case cases[] = {
        { 480, 640, 480, 640, 120, 200, 60, 100 }, { 480, 640, 480, 640, 479, 639, 239, 319 },
        { 480, 640, 960, 1280, 120, 200, 60, 100 }, // high density: 4 drawable pixels a device pixel
        { 1280, 1024, 1280, 1024, 280, 32, 0, 0 },
        { 1280, 1024, 1280, 1024, 279, 31, -1, -1 }, // on the bar, just beside the screen
        { 1280, 1024, 1280, 1024, 0, 0, -94, -11 },
        { 1280, 1024, 1280, 1024, 1000, 992, 240, 320 }, // just past the far corner
        { 480, 640, 480, 640, -5, 700, -3, 350 }, // the mouse outside the window while held
    };
    for (const Case& c : cases) {
        device::Letterbox b = device::Letterbox::fit(c.drawableWidth, c.drawableHeight, 240, 320);
        int x = 0, y = 0;
        b.toScreen(c.pointX, c.pointY, c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight, x, y);
        EXPECT_EQ(x, c.screenX) << c.pointX << "," << c.pointY << " in " << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(y, c.screenY) << c.pointX << "," << c.pointY << " in " << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST(Letterbox, TheLargestScaleThatFits)
{
    EXPECT_EQ(device::largestFittingScale(1280, 1024, 240, 320, 8), 3);
    EXPECT_EQ(device::largestFittingScale(1280 * 9 / 10, 1024 * 9 / 10, 240, 320, 4), 2);
    EXPECT_EQ(device::largestFittingScale(3840, 2160, 176, 220, 4), 4) << "at most the limit";
    EXPECT_EQ(device::largestFittingScale(100, 100, 240, 320, 8), 1) << "at least 1";
}
