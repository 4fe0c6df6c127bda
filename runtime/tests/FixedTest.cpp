#include "runtime/Fixed.h"
#include "runtime/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using fx::fcos;
using fx::fdiv;
using fx::fmul;
using fx::fsin;
using fx::fsqrt;

TEST(FixedTest, MultiplyAndDivideEdges)
{
    for (int32_t v : { 0, 1, -1, 12345, -98765, INT32_MAX, INT32_MIN }) {
        EXPECT_EQ(fmul(32768, v), v);
        EXPECT_EQ(fmul(0, v), 0);
    }
    EXPECT_EQ(fmul(-1, 1), -1); // the arithmetic shift rounds down
    EXPECT_EQ(fdiv(32768, 98304), 10922);
    EXPECT_EQ(fdiv(-32768, 98304), -10922); // truncation toward zero
    EXPECT_EQ(fdiv(5, 0), INT32_MAX);
    EXPECT_EQ(fdiv(-5, 0), INT32_MIN);
}

TEST(FixedTest, SquareRootEdges)
{
    struct Case {
        int64_t v;
        int32_t root;
    } cases[] = { { 131072, 65536 }, { 32768, 32768 }, { 65536, 46340 }, { 0, 0 }, { -131072, 65536 } };
    for (const Case& c : cases)
        EXPECT_EQ(fsqrt(c.v), c.root) << c.v;
}

TEST(FixedTest, SquareRootTracksTheRealRoot)
{
    // Over lengths the game meets (up to the map diagonal squared and beyond)
    // the Newton iteration stops within a few units of the true root.
    double worst = 0;
    for (int64_t v = 1; v < (int64_t(1) << 40); v = v * 5 / 4 + 1) {
        double exact = std::sqrt(double(v) * 32768.0);
        double error = std::fabs(fsqrt(v) - exact);
        worst = std::max(worst, error);
    }
    EXPECT_LE(worst, 4.0);
}

TEST(FixedTest, SineEdges)
{
    struct Case {
        int32_t angle;
        int32_t sine;
    } cases[] = { { 0, -1 }, { 1, 7 }, { -1, -7 }, { 4096, 23349 }, { 8192, 32767 }, { 16384, 1 }, { 24576, -32767 } };
    for (const Case& c : cases)
        EXPECT_EQ(fsin(c.angle), c.sine) << c.angle;
    EXPECT_EQ(fcos(0), 32767);
    EXPECT_EQ(fcos(8192), 1);
    for (int32_t a = -70000; a < 70000; a += 37) {
        EXPECT_EQ(fsin(a + 32768), fsin(a));
        EXPECT_EQ(fsin(a + 0x10000), fsin(a));
    }
}

TEST(FixedTest, SineAndCosineStayCloseToTheRealCurve)
{
    // The parabola on each quarter turn is a fixed approximation; this pins
    // its measured worst error so that a change to the formula shows.
    int worstSin = 0;
    int worstCos = 0;
    for (int32_t a = 0; a < 32768; ++a) {
        double radians = a * (2 * M_PI / 32768.0);
        worstSin = std::max(worstSin, int(std::lround(std::fabs(fsin(a) - 32768.0 * std::sin(radians)))));
        worstCos = std::max(worstCos, int(std::lround(std::fabs(fcos(a) - 32768.0 * std::cos(radians)))));
    }
    EXPECT_LE(worstSin, 891); // about 2.7 % of 1.0, near 15 degrees
    EXPECT_LE(worstCos, 891);
}

uint32_t g_fakeTick;
uint32_t fakeTick() { return g_fakeTick; }
void fakeSleep(uint32_t ms) { g_fakeTick += ms; }

TEST(FixedTest, RandomIsAMultipleOf128AndDependsOnTheFirstTick)
{
    setClock(fakeTick, fakeSleep);
    g_fakeTick = 0;
    fx::resetRandom();
    std::set<int32_t> seen;
    int32_t firstRun[16];
    for (int i = 0; i < 1000; ++i) {
        int32_t r = fx::random();
        EXPECT_EQ(r % 128, 0);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32640);
        seen.insert(r);
        if (i < 16)
            firstRun[i] = r;
    }
    EXPECT_GT(seen.size(), 200u);

    // Same tick at the first call: same sequence.
    fx::resetRandom();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(fx::random(), firstRun[i]);

    // Another tick (low five bits differ): another sequence.
    g_fakeTick = 5;
    fx::resetRandom();
    bool differs = false;
    for (int i = 0; i < 16; ++i)
        differs |= fx::random() != firstRun[i];
    EXPECT_TRUE(differs);
    setClock(nullptr, nullptr);
}

TEST(FixedTest, RandomFollowsTheAdditiveTable)
{
    // A model of the generator written from its definition: table entry k is
    // 53 + 21(k + 1) mod 256, indices start at 23 and 54, and the tick (0)
    // adds 54 warm-up draws.
    setClock(fakeTick, fakeSleep);
    g_fakeTick = 0;
    fx::resetRandom();
    int8_t table[54];
    for (int k = 0; k < 54; ++k)
        table[k] = int8_t((53 + 21 * (k + 1)) % 256);
    int i = 23, j = 54;
    auto next = [&] {
        i = i == 0 ? 53 : i - 1;
        j = j == 0 ? 53 : j - 1;
        table[j] = int8_t(table[j] + table[i]);
        return int32_t(uint8_t(table[j])) * 128;
    };
    for (int n = 0; n < 54; ++n)
        next();
    for (int n = 0; n < 200; ++n)
        ASSERT_EQ(fx::random(), next()) << n;
    setClock(nullptr, nullptr);
}

} // namespace
