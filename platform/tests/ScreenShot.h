#pragma once

#include "platform/MediaFiles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A screen shot that a headless run wrote (the input script's "shot"), read
// back for the tests that run the real program, and the colours of the
// device's 5-6-5 screen to hold its pixels to.
struct ScreenShot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0x00RRGGBB, row after row
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// The shot at path; one that cannot be read fails the test and is empty.
inline ScreenShot loadScreenShot(const std::string& path)
{
    ScreenShot shot;
    EXPECT_TRUE(device::readPng(path, shot.width, shot.height, shot.rgb)) << path;
    return shot;
}

// 0xRRGGBB as the 5-6-5 screen shows it.
inline uint32_t shownOnScreen(uint32_t rgb)
{
    uint32_t r = (rgb >> 19) & 31, g = (rgb >> 10) & 63, b = (rgb >> 3) & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}
