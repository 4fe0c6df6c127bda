/*
 * Checks the array handles: length 0 gives a null handle that can still be asked for its length
 * and count, new elements read zero, and copies share one counted block.
 */
#include "runtime/Array.h"

#include <gtest/gtest.h>

namespace {

TEST(ArrayTest, ZeroLengthGivesTheNullArray)
{
    IntArray a = allocInt(0);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(a.length(), 0);
    EXPECT_EQ(a.shareCount(), 0);
    EXPECT_TRUE(allocByte(0).isNull());
    EXPECT_TRUE(allocShort(0).isNull());
    EXPECT_TRUE(allocRefs<Object>(0).isNull());
}

TEST(ArrayTest, NewArraysAreZeroFilledAndHeldOnce)
{
    ByteArray b = allocByte(33);
    ShortArray s = allocShort(17);
    IntArray i = allocInt(9);
    EXPECT_EQ(b.shareCount(), 1);
    for (int k = 0; k < 33; ++k)
        EXPECT_EQ(b[k], 0);
    for (int k = 0; k < 17; ++k)
        EXPECT_EQ(s[k], 0);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(i[k], 0);
}

TEST(ArrayTest, CopiesShareTheElements)
{
    IntArray a = allocInt(5);
    IntArray copy = a;
    copy[3] = 42;
    EXPECT_EQ(a[3], 42);
    EXPECT_EQ(a.shareCount(), 2);
    IntArray third;
    third = copy;
    EXPECT_EQ(a.shareCount(), 3);
    third = third; // self-assignment keeps the count
    EXPECT_EQ(a.shareCount(), 3);
    // Assigning a null array gives up a share: two of the three holders let go, the count falls
    // from 3 to 1, and the elements stay.
    copy = IntArray();
    third = IntArray();
    EXPECT_EQ(a.shareCount(), 1);
    EXPECT_EQ(a[3], 42);
}

} // namespace
