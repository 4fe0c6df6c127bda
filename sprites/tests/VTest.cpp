/*
 * Checks angles, shifts and number text against fixed values, and printed lines by capturing
 * stdout. A full turn is 32768 angle units, so 8192 is a quarter turn and -4096 is minus 45
 * degrees.
 */
#include "sprites/V.h"
#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using fx::kOne;

TEST(VTest, Atan2)
{
    Ref<V> v = create<V>();
    struct Case {
        int32_t y, x, angle;
    } cases[] = {
        { 0, 1, 0 },
        { 1, 0, 8192 },
        { 0, -1, 16384 },
        { -1, 0, -8192 },
        { 0, 0, 4096 },
        { 5, 5, 4096 },
        { -5, 5, -4096 },
        { 7, -7, 12288 },
        { 1000, 0, 8192 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(v->atan2(c.y, c.x), c.angle) << c.y << "," << c.x;

    // Around the whole circle the cubic stays near the true angle.
    double worst = 0;
    for (int i = 0; i < 3600; ++i) {
        double t = i * 2 * M_PI / 3600;
        // The large radius keeps the rounding of the coordinates far below one angle unit.
        int32_t x = int32_t(std::lround(1e6 * std::cos(t))), y = int32_t(std::lround(1e6 * std::sin(t)));
        double exact = std::atan2(double(y), double(x)) * 32768 / (2 * M_PI);
        double err = std::fabs(v->atan2(y, x) - exact);
        // At half a turn 16384 and -16384 are the same direction but differ by 32768, so the
        // shorter way round is taken as the error.
        worst = std::max(worst, std::min(err, 32768 - err));
    }
    EXPECT_LE(worst, 54.0); // measured: 53.4 units, about 0.6 degrees
}

TEST(VTest, ShiftAndText)
{
    Ref<V> v = create<V>();
    EXPECT_EQ(v->ushr(-1, 28), 15);
    EXPECT_EQ(v->ushr(int32_t(0x80000000), 31), 1);
    EXPECT_EQ(v->ushr(-1, 32), 0);
    EXPECT_EQ(v->ushr(-1, 0), -1);
    EXPECT_EQ(v->ushr(256, 256 + 4), 16); // only the low 8 bits of n count
    // The fraction is dropped by rounding down: five units above 3 vanish, while one unit below
    // zero prints as -1.
    EXPECT_STREQ(v->fixedToString(3 * kOne + 5)->chars(), " 3");
    EXPECT_STREQ(v->fixedToString(-1)->chars(), " -1");

    testing::internal::CaptureStdout();
    v->debugPrint2(str("pos"), -3, 12);
    v->debugPrint1(str("n"), 7);
    v->debugPrint(str("done"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "pos -3 12\nn 7\ndone\n");
}

} // namespace
