#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Four bytes of a byte table in one 32-bit word, and the per-byte arithmetic
// the terrain's grid and cell tables are built with: the ARMv5 processors
// have no instructions for several bytes at once, but a word's four bytes
// can be added, averaged and compared together when no carry crosses from
// one byte into the next. The byte at the lowest address is the word's low
// byte; the byte to its right (one address on) is the next eight bits up.
namespace bytewords {

static_assert(std::endian::native == std::endian::little, "bytes are read as little-endian words");

constexpr uint32_t kLow7 = 0x7F7F7F7Fu;
constexpr uint32_t kHigh = 0x80808080u;

// REQUIRES: p is 4-byte aligned (the tables come from the allocator, their
// rows are whole words).
inline uint32_t load(const uint8_t* p)
{
    uint32_t w;
    std::memcpy(&w, __builtin_assume_aligned(p, 4), 4);
    return w;
}

inline void store(uint8_t* p, uint32_t w) { std::memcpy(__builtin_assume_aligned(p, 4), &w, 4); }

// Per byte floor((x + y) / 2).
inline uint32_t average(uint32_t x, uint32_t y) { return (x & y) + (((x ^ y) >> 1) & kLow7); }

// Per byte (a + 2b + c) >> 2, as floor((floor((a + c) / 2) + b) / 2), which
// is the same number for all bytes a, b, c.
inline uint32_t blur(uint32_t a, uint32_t b, uint32_t c) { return average(average(a, c), b); }

// Per byte 0x80 where the byte of x is not 0, else 0.
inline uint32_t nonZero(uint32_t x) { return (((x & kLow7) + kLow7) | x) & kHigh; }

// Per byte 0x80 where the byte of x is at least the byte of y: below the top
// bits, (x | 0x80) - (y & 0x7F) never borrows from the next byte, and its top
// bit says whether x's low seven bits are at least y's.
inline uint32_t atLeast(uint32_t x, uint32_t y)
{
    uint32_t low = (x | kHigh) - (y & kLow7);
    return ((x & ~y) | (~(x ^ y) & low)) & kHigh;
}

// Per byte the larger of the bytes of x and y.
inline uint32_t larger(uint32_t x, uint32_t y)
{
    uint32_t m = atLeast(x, y) >> 7; // 1 in every byte where x's is larger
    m = (m << 8) - m; // and now 0xFF
    return y ^ ((x ^ y) & m);
}

// Sets bytes from .. to - 1 of a word-aligned row to value: the first and
// last word merged under a mask, whole words between. The runs are short (a
// dozen bytes between two crossings): the empty statement keeps the
// compiler from making the middle loop a call of memset, which costs more
// than the stores.
inline void fill(uint8_t* row, int32_t from, int32_t to, uint8_t value)
{
    if (from >= to)
        return;
    uint32_t word = value * 0x01010101u;
    int32_t first = from & ~3;
    int32_t last = (to - 1) & ~3;
    uint32_t head = ~0u << (8 * (from & 3)); // the bytes from on of the first word
    uint32_t tail = ~0u >> (8 * (3 - ((to - 1) & 3))); // the bytes up to to - 1 of the last
    if (first == last)
        head &= tail;
    store(row + first, (load(row + first) & ~head) | (word & head));
    if (first == last)
        return;
    for (int32_t k = first + 4; k < last; k += 4) {
        __asm__("" : "+r"(word));
        store(row + k, word);
    }
    store(row + last, (load(row + last) & ~tail) | (word & tail));
}

// The bytes one place to the left (lower address) of each byte of w, the
// left one coming from the top byte of before.
inline uint32_t fromLeft(uint32_t w, uint32_t before) { return (w << 8) | (before >> 24); }

// The bytes one place to the right of each byte of w, the right one coming
// from the low byte of after.
inline uint32_t fromRight(uint32_t w, uint32_t after) { return (w >> 8) | (after << 24); }

} // namespace bytewords
