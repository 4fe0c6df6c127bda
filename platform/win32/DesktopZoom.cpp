/*
 * Takes the window's frame off the work area, asks for the largest whole zoom that fits the rest,
 * and for a first start raises the answer to 2.
 */
#include "platform/win32/DesktopZoom.h"

#include "platform/sdl/Letterbox.h"
#include "platform/win32/DesktopKeys.h"
#include "platform/win32/DesktopScreen.h"

#include <algorithm>

namespace {
constexpr int kLeastStartZoom = 2;
}

int fittingZoom(int workWidth, int workHeight, int frameWidth, int frameHeight)
{
    // The frame comes off before scaling because it does not grow with the zoom.
    return device::largestFittingScale(workWidth - frameWidth, workHeight - frameHeight, desktop::kScreenWidth,
        desktop::kScreenHeight, desktop::kMaxZoom);
}

int desktopZoom(int workWidth, int workHeight, int frameWidth, int frameHeight)
{
    return std::max(kLeastStartZoom, fittingZoom(workWidth, workHeight, frameWidth, frameHeight));
}
