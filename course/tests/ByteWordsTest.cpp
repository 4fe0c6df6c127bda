/*
 * Checks the helpers that work on the four bytes of a 32-bit word at once against the same sums
 * done one byte at a time. The inputs are built with word and the results taken apart with byteOf,
 * so both sides count byte 0 as the lowest. The later tests cover filling a byte range and taking
 * neighbours across word borders.
 */
#include "course/ByteWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

using namespace bytewords;

// Four bytes into a word, byte 0 the lowest.
uint32_t word(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) { return b0 | b1 << 8 | b2 << 16 | b3 << 24; }
uint32_t byteOf(uint32_t w, int32_t i) { return (w >> (8 * i)) & 0xFF; }

TEST(ByteWords, BlurIsTheOneTwoOneAverageOfEveryByteTriple)
{
    // Every a, c and b, four triples a word with neighbours that differ, so
    // that a carry or a borrow between bytes would show.
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t c = 0; c < 256; ++c) {
            // Steps by 4 because y carries b to b + 3. The average rounds down: 1, 2 and 2 give 7
            // >> 2 = 1.
            for (uint32_t b = 0; b < 256; b += 4) {
                uint32_t x = word(a, 255 - a, a, c), y = word(b, b + 1, b + 2, b + 3), z = word(c, c, 255 - c, a);
                uint32_t got = blur(x, y, z);
                for (int32_t i = 0; i < 4; ++i)
                    ASSERT_EQ(byteOf(got, i), (byteOf(x, i) + 2 * byteOf(y, i) + byteOf(z, i)) >> 2)
                        << a << " " << b << " " << c << " byte " << i;
            }
        }
    }
}

TEST(ByteWords, AverageLargerAndNonZeroWorkByteByByte)
{
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t b = 0; b < 256; ++b) {
            // Bytes 0 and 1 hold the pair in both orders; bytes 2 and 3 put the extremes 255 and 0
            // beside them.
            uint32_t x = word(a, b, 255, 0), y = word(b, a, 0, 255);
            uint32_t mean = average(x, y);
            uint32_t high = larger(x, y);
            uint32_t ge = atLeast(x, y);
            // a & b can be zero between non-zero bytes, as with 1 and 2.
            uint32_t flags = nonZero(word(a, b, a & b, 0));
            for (int32_t i = 0; i < 4; ++i) {
                ASSERT_EQ(byteOf(mean, i), (byteOf(x, i) + byteOf(y, i)) >> 1) << a << " " << b;
                ASSERT_EQ(byteOf(high, i), std::max(byteOf(x, i), byteOf(y, i))) << a << " " << b;
                // The flag is the byte's top bit, and equal bytes count as at least.
                ASSERT_EQ(byteOf(ge, i), byteOf(x, i) >= byteOf(y, i) ? 0x80u : 0u) << a << " " << b;
            }
            EXPECT_EQ(flags, word(a ? 0x80 : 0, b ? 0x80 : 0, (a & b) ? 0x80 : 0, 0)) << a << " " << b;
        }
    }
}

TEST(ByteWords, FillSetsExactlyItsBytes)
{
    for (int32_t from = 0; from <= 12; ++from) {
        // The range is half open, so from == to must write nothing. 3..9 takes the last byte of
        // one word, a whole word and the first byte of the next.
        for (int32_t to = from; to <= 12; ++to) {
            alignas(4) uint8_t row[12];
            std::fill(std::begin(row), std::end(row), 7);
            fill(row, from, to, 200);
            for (int32_t i = 0; i < 12; ++i)
                ASSERT_EQ(row[i], i >= from && i < to ? 200 : 7) << from << ".." << to << " byte " << i;
        }
    }
}

TEST(ByteWords, NeighboursComeFromTheWordsBesideIt)
{
    uint32_t before = word(1, 2, 3, 4), w = word(5, 6, 7, 8), after = word(9, 10, 11, 12);
    // Each byte is replaced by its left neighbour; byte 0 has none in w and takes the top byte of
    // before.
    EXPECT_EQ(fromLeft(w, before), word(4, 5, 6, 7));
    EXPECT_EQ(fromRight(w, after), word(6, 7, 8, 9));
    alignas(4) uint8_t bytes[8] = {};
    store(bytes + 4, w);
    EXPECT_EQ(bytes[4], 5);
    EXPECT_EQ(bytes[7], 8);
    EXPECT_EQ(load(bytes + 4), w);
}

} // namespace
