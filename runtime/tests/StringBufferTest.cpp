/*
 * Checks how the text buffer grows and that a string taken from it is independent. Growth sets the
 * capacity to the needed length plus 10, so appending to a full 10 gives 11 + 10 = 21.
 */
#include "runtime/StringBuffer.h"
#include "runtime/String.h"

#include <gtest/gtest.h>

namespace {

TEST(StringBufferTest, GrowsWithTenCharactersOfSlack)
{
    Ref<StringBuffer> b = create<StringBuffer>();
    EXPECT_EQ(b->capacity(), 10);
    b->append(str("0123456789"));
    EXPECT_EQ(b->capacity(), 10);
    b->append(str("x"));
    EXPECT_EQ(b->capacity(), 21);
    EXPECT_STREQ(b->chars(), "0123456789x");

    Ref<StringBuffer> c = create<StringBuffer>(str("12345"));
    c->append(str("abcdefghi")); // 5 + 9 = 14 > 10: one growth to 24
    EXPECT_EQ(c->capacity(), 24);
    EXPECT_EQ(c->length(), 14);
}

TEST(StringBufferTest, AppendIntClearAndSnapshot)
{
    Ref<StringBuffer> b = create<StringBuffer>();
    b->append(-7);
    b->append(0);
    EXPECT_STREQ(b->chars(), "-70");
    Ref<String> snapshot = b->toString();
    b->clear();
    EXPECT_STREQ(snapshot->chars(), "-70");
    EXPECT_EQ(b->capacity(), 10);
    EXPECT_STREQ(b->toString()->chars(), "");
    // Digits appended one by one grow the buffer as each needs room.
    for (int i = 0; i < 3; ++i)
        b->append(1234);
    EXPECT_EQ(b->length(), 12);
    // Two numbers fill 8 places and the third's first two digits reach 10; its third digit grows
    // the buffer to 11 + 10 = 21. Growing for the whole number would give 22.
    EXPECT_EQ(b->capacity(), 21);
}

} // namespace
