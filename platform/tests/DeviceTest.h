#pragma once

#include "platform/Device.h"
#include "platform/Profiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A started device for each test: the plain Pocket PC profile on the
// headless backend (not running a program: waits only move the virtual
// clock), with a black screen.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { restart("pocketpc"); }
    void TearDown() override { device::reset(); }
    // Starts the device anew with another profile.
    void restart(const char* profileName);

    device::Profile m_profile {};
};

// What a 5-6-5 screen shows of a 0x00RRGGBB colour: each channel cut to its
// high bits and widened again from them.
uint32_t quantize(uint32_t rgb);

// A 32-bit device-independent bitmap of hashed colours, top row first or
// bottom row first in memory.
struct Bitmap {
    Bitmap(int w, int h, bool topDown);
    // Logical pixel (x, y), top row first, whatever the memory order.
    uint32_t at(int x, int y) const;

    int width, height;
    std::vector<uint32_t> pixels;
    BITMAPINFO info {};
};
