#pragma once

#include "hostio/Image.h"

#include <string>

// Whether a screenshot of a zoomed window shows a device frame: every window
// pixel against the frame pixel it shows (the window is the frame zoomed by
// a whole factor, nearest neighbour), both reduced to the 5-6-5 colours of
// the device's screen, since the device frame holds no more than those.
struct ShotMatch {
    int zoom = 0; // 0: the sizes are no whole multiple
    long differing = 0; // window pixels that show another colour
    long compared = 0;
    int firstX = -1, firstY = -1; // the first differing window pixel
};

// A rectangle of the frame, in frame pixels (right and bottom exclusive).
struct FrameRegion {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// Compares the window pixels that show the region (clipped to the frame;
// an empty region: the whole frame).
ShotMatch matchShot(const hostio::Image& window, const hostio::Image& frame, FrameRegion region = {});

// A picture of the differences: the frame zoomed, with differing pixels red.
hostio::Image differences(const hostio::Image& window, const hostio::Image& frame, int zoom);
