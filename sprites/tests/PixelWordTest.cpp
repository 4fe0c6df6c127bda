#include "sprites/PixelWord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

// The model: the word taken apart into its three channels, each worked out
// on its own in floating point, and put together again with a top byte of 0.
uint32_t perChannel(uint32_t a, uint32_t b, const std::function<double(double, double)>& channel)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double v = std::floor(channel((a >> shift) & 0xFF, (b >> shift) & 0xFF));
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 255);
        out |= uint32_t(v) << shift;
    }
    return out;
}

TEST(PixelWord, ChannelHelpersNeverCarryIntoTheNextChannel)
{
    std::mt19937 random(14);
    // Words with every channel at its extremes first, then random ones.
    std::vector<uint32_t> words = { 0, 0xFFFFFFFFu, 0x00FF00FFu, 0xFF00FF00u, 0x01010101u, 0x80808080u };
    for (int i = 0; i < 2000; ++i)
        words.push_back(uint32_t(random()));
    for (uint32_t w : words) {
        EXPECT_EQ(pixel::half(w), perChannel(w, 0, [](double c, double) { return c / 2; })) << std::hex << w;
        EXPECT_EQ(pixel::quarter(w), perChannel(w, 0, [](double c, double) { return c / 4; })) << std::hex << w;
        EXPECT_EQ(pixel::eighth(w), perChannel(w, 0, [](double c, double) { return c / 8; })) << std::hex << w;
        for (uint32_t a : { 0u, 1u, 128u, 200u, 255u, 256u })
            EXPECT_EQ(pixel::scaled(w, a), perChannel(w, 0, [a](double c, double) { return c * a / 256; }))
                << std::hex << w << " times " << std::dec << a;
    }
}

TEST(PixelWord, MixMovesEachChannelTheFractionOfTheWayRoundedDown)
{
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        uint32_t a = uint32_t(random()), b = uint32_t(random());
        // Fixed-point fractions, the ends included.
        for (int32_t f : { 0, 1, 0x2666, 0x4000, 0x7FFF, 0x8000, int32_t(random() % 0x8001) }) {
            uint32_t want = perChannel(a, b, [f](double x, double y) { return x + (y - x) * f / 32768; });
            ASSERT_EQ(uint32_t(pixel::lerp(int32_t(a), int32_t(b), f)), want) << std::hex << a << " " << b << " " << f;
        }
        // Sixteenths, as glyph edges blend.
        int32_t s = int32_t(random() % 17);
        ASSERT_EQ(uint32_t(pixel::mix<4>(int32_t(a), int32_t(b), s)),
            perChannel(a, b, [s](double x, double y) { return x + (y - x) * s / 16; }))
            << std::hex << a << " " << b << " " << s;
    }
    EXPECT_EQ(pixel::lerp(int32_t(0xFF102030u), 0x00FFFFFF, 0), 0x102030) << "the top byte becomes 0";
    EXPECT_EQ(uint32_t(pixel::opaque(0x102030)), 0xFF102030u);
}

} // namespace
