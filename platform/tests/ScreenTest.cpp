#include "platform/Screen.h"

#include "platform/Profiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// The screen on its own: it needs no started device, only a profile's
// geometry, and its frame buffer memory is the visible screen turned as the
// profile mounts it.

namespace {

// The 16-bit word at memory column c of memory row r.
uint16_t memoryWord(int c, int r)
{
    uint16_t v;
    std::memcpy(&v, device::frameBufferMemory() + 2 * (size_t(r) * size_t(device::frameBufferLayout().width) + c), 2);
    return v;
}

} // namespace

TEST(ScreenTest, EachMountingTurnsTheVisibleScreenInMemory)
{
    // Where the visible screen's top-left, top-right and bottom-left corners
    // lie in memory, as (column, row).
    struct Case {
        const char* profile;
        int memoryWidth, memoryHeight;
        int topLeft[2], topRight[2], bottomLeft[2];
    } cases[] = {
        { "pocketpc", 240, 320, { 0, 0 }, { 239, 0 }, { 0, 319 } },
        { "pocketpc-sideways", 320, 240, { 0, 239 }, { 0, 0 }, { 319, 239 } },
        { "pocketpc-sideways270", 320, 240, { 319, 0 }, { 319, 239 }, { 0, 0 } },
        { "smartphone", 176, 220, { 0, 0 }, { 175, 0 }, { 0, 219 } },
        { "motoq", 320, 240, { 0, 0 }, { 319, 0 }, { 0, 239 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        const device::Profile& p = *device::findProfile(c.profile);
        device::initScreen(p);
        EXPECT_EQ(device::screenWidth(), p.screenWidth);
        EXPECT_EQ(device::screenHeight(), p.screenHeight);
        EXPECT_EQ(device::frameBufferLayout().width, c.memoryWidth);
        EXPECT_EQ(device::frameBufferLayout().height, c.memoryHeight);
        EXPECT_EQ(device::frameBufferBytes(), size_t(c.memoryWidth) * size_t(c.memoryHeight) * 2);
        EXPECT_EQ(device::screenPixel(0, 0), 0xFFFFFFu) << "a new screen is white";

        device::clearScreen(0);
        device::putPixel(0, 0, 0xFF0000);
        device::putPixel(p.screenWidth - 1, 0, 0x00FF00);
        device::putPixel(0, p.screenHeight - 1, 0x0000FF);
        EXPECT_EQ(memoryWord(c.topLeft[0], c.topLeft[1]), 0xF800);
        EXPECT_EQ(memoryWord(c.topRight[0], c.topRight[1]), 0x07E0);
        EXPECT_EQ(memoryWord(c.bottomLeft[0], c.bottomLeft[1]), 0x001F);
        EXPECT_EQ(device::screenPixel(p.screenWidth - 1, 0), 0x00FF00u);
    }
}

TEST(ScreenTest, EveryVisiblePixelHasItsOwnWordInsideTheGuards)
{
    for (const char* name : { "pocketpc", "pocketpc-sideways", "pocketpc-sideways270", "smartphone" }) {
        SCOPED_TRACE(name);
        const device::Profile& p = *device::findProfile(name);
        device::initScreen(p);
        // As many visible pixels as memory words, and every word reached:
        // the mapping is one to one and stays inside the buffer.
        for (int y = 0; y < p.screenHeight; ++y)
            for (int x = 0; x < p.screenWidth; ++x)
                device::putPixel(x, y, 0);
        size_t untouched = 0;
        for (size_t i = 0; i < device::frameBufferBytes(); ++i)
            untouched += device::frameBufferMemory()[i] != 0;
        EXPECT_EQ(untouched, 0u);
        EXPECT_TRUE(device::frameBufferGuardsIntact());
        EXPECT_EQ(device::screenPixels().size(), size_t(p.screenWidth) * size_t(p.screenHeight));
    }
}

TEST(ScreenTest, PixelsOffTheScreenReadAsBlackAndColoursKeepTheirHighBits)
{
    device::initScreen(*device::findProfile("pocketpc"));
    EXPECT_EQ(device::screenPixel(-1, 0), 0u);
    EXPECT_EQ(device::screenPixel(240, 0), 0u);
    EXPECT_EQ(device::screenPixel(0, 320), 0u);
    device::putPixel(5, 6, 0x123456);
    // 5-6-5 keeps the 5, 6 and 5 high bits of red, green and blue, and each
    // channel is widened again by repeating its top bits below them.
    EXPECT_EQ(device::screenPixel(5, 6), 0x103452u);
}
