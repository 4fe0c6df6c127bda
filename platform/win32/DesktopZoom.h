#pragma once

// Whole zoom factors of the 240 x 320 screen in a desktop window whose frame
// (caption and borders) takes frameWidth x frameHeight pixels, on a work
// area of workWidth x workHeight.

// The largest factor at which the window fits the work area, from 1 to
// desktop::kMaxZoom.
int fittingZoom(int workWidth, int workHeight, int frameWidth, int frameHeight);
// The zoom of a first start: the fitting zoom, 2 at least (a smaller work
// area shows part of the window).
int desktopZoom(int workWidth, int workHeight, int frameWidth, int frameHeight);
