#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Division by a small divisor as a multiplication and a shift. ARMv5 has no
// division instruction: the compiler's helper takes some 60 to 100
// instructions for a 32-bit quotient, a 32 x 32 -> 64 bit multiplication one.
// The region map divides the step of nearly every line by its row count, the
// shape reader's chord test by the squared length of a short chord.
namespace smalldivision {

constexpr int32_t kLargestDivisor = 1024;

// For a divisor n, factor m = ceil(2^k / n) with k = 30 + ceil(log2 n):
// then floor(x * m / 2^k) = floor(x / n) for every x below 2^30, because the
// error m * n - 2^k is below n <= 2^(k - 30), so x * m / 2^k exceeds x / n
// by less than 1 / n. The factor fits 32 bits, the product 62.
struct Reciprocal {
    uint32_t factor;
    int32_t shift;
};

constexpr std::array<Reciprocal, kLargestDivisor + 1> kReciprocals = [] {
    std::array<Reciprocal, kLargestDivisor + 1> table {};
    for (int32_t n = 1; n <= kLargestDivisor; ++n) {
        int32_t log = 0;
        while ((1 << log) < n)
            ++log;
        int32_t k = 30 + log;
        table[std::size_t(n)] = { uint32_t(((uint64_t(1) << k) + uint64_t(n) - 1) / uint64_t(n)), k };
    }
    return table;
}();

// d / n rounded toward zero, as the division operator gives it.
// REQUIRES: -2^30 < d < 2^30, 1 <= n <= kLargestDivisor.
inline int32_t divide(int32_t d, int32_t n)
{
    const Reciprocal& r = kReciprocals[std::size_t(n)];
    uint32_t magnitude = d < 0 ? uint32_t(-d) : uint32_t(d);
    int32_t q = int32_t((uint64_t(magnitude) * r.factor) >> r.shift);
    return d < 0 ? -q : q;
}

} // namespace smalldivision
