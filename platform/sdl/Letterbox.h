#pragma once

// Where the device screen lies in the host window: scaled by the largest
// whole factor that fits the window's drawable pixels (at least 1), centred,
// black bars around it. On a high-DPI display the drawable is larger than
// the window's size in points; working in drawable pixels keeps every device
// pixel a sharp square of whole pixels.
namespace device {

struct Letterbox {
    int factor = 1;
    int x = 0, y = 0; // top left corner in drawable pixels
    int width = 0, height = 0; // screen size times factor

    // REQUIRES: screenWidth, screenHeight > 0. A drawable smaller than the
    // screen still gets factor 1 (the screen's corner shows).
    static Letterbox fit(int drawableWidth, int drawableHeight, int screenWidth, int screenHeight);

    // A mouse position in window points to device screen pixels (outside
    // the screen when it lies on a bar); windowWidth and windowHeight in
    // points, the drawable's size in pixels.
    void toScreen(int pointX, int pointY, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight,
        int& screenX, int& screenY) const;
};

// The largest whole factor up to `most` at which a screen fits the area; at
// least 1.
int largestFittingScale(int areaWidth, int areaHeight, int screenWidth, int screenHeight, int most);

} // namespace device
