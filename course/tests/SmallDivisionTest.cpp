/*
 * Holds smalldivision::divide to the result of the / operator for each divisor up to
 * kLargestDivisor, on dividends within 2^30 - 1 of zero.
 */
#include "course/SmallDivision.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(SmallDivision, EqualsTheDivisionOperatorForEveryDivisor)
{
    // Around every multiple of the divisor near 0 and near 2^30, the largest
    // dividend, and at random, with both signs.
    std::mt19937 rng(9);
    for (int32_t n = 1; n <= smalldivision::kLargestDivisor; ++n) {
        // Takes d from 0 up and tries -d too: the quotient must round towards zero, so -7 / 2 is
        // -3, not -4.
        auto check = [n](int32_t d) {
            ASSERT_EQ(smalldivision::divide(d, n), d / n) << d << " / " << n;
            ASSERT_EQ(smalldivision::divide(-d, n), -d / n) << -d << " / " << n;
        };
        for (int32_t q = 0; q < 64; ++q)
            for (int32_t r : { -1, 0, 1 })
                if (q * n + r >= 0)
                    check(q * n + r);
        int32_t top = (1 << 30) - 1;
        for (int32_t q = top / n - 64; q <= top / n; ++q)
            for (int32_t r : { -1, 0, 1 })
                if (int64_t(q) * n + r >= 0 && int64_t(q) * n + r <= top)
                    check(q * n + r);
        check(top);
        for (int32_t i = 0; i < 200; ++i)
            check(int32_t(rng() & uint32_t(top)));
    }
}

} // namespace
