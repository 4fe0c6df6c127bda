#pragma once

#include <cstdint>

// Fixed-point numbers: signed 32-bit with 15 fraction bits (1.0 = 0x8000).
// Angles are integers in 1/32768 of a turn (8192 = a quarter turn). Products
// and dividends are formed in 64 bits; results keep their low 32 bits.
namespace fx {

constexpr int32_t kOne = 0x8000; // 1.0
constexpr int32_t kHalf = 0x4000; // 0.5

// (a * b) >> 15, arithmetic, in 64 bits.
inline int32_t fmul(int32_t a, int32_t b) { return int32_t((int64_t(a) * int64_t(b)) >> 15); }

// (a * 32768) / b in 64 bits, truncated toward zero. A zero divisor gives the
// largest value of a's sign instead of faulting.
inline int32_t fdiv(int32_t a, int32_t b)
{
    if (b == 0)
        return a < 0 ? INT32_MIN : INT32_MAX;
    return int32_t((int64_t(a) * 32768) / int64_t(b));
}

// v held to the 32-bit range: a size or position summed in 64 bits stays at
// the nearest representable value instead of wrapping.
inline int32_t clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v); }
// Square root of a 64-bit fixed-point value (the absolute value of a negative
// one), by Newton's iteration from (v + 1.0) / 2.
int32_t fsqrt(int64_t v);

// Sine as a parabola on each quarter turn; only the low 15 bits of the angle
// matter. fsin(8192) = 32767, fsin(0) = -1.
int32_t fsin(int32_t angle);
inline int32_t fcos(int32_t angle) { return fsin(angle + 8192); }

// A pseudo-random multiple of 128 in 0..32640, from a 54-byte additive
// generator seeded on first use by the tick count. Game thread only.
int32_t random();
// Forgets the generator so the next random() seeds it again (tests).
void resetRandom();

} // namespace fx
