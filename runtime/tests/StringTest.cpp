/*
 * Checks the string type: interning by text, conversion from integers, comparison by content, and
 * cutting the key prefix off a label.
 */
#include "runtime/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTest, InternGivesOneObjectPerText)
{
    static const char a[] = "golf";
    static const char b[] = "golf"; // a different literal with the same text
    // A raw pointer adds no count, so the counts compared below change only through the held
    // reference.
    String* first = String::intern(a);
    int32_t before = first->refCount();
    EXPECT_EQ(String::intern(b), first);
    EXPECT_EQ(first->refCount(), before);
    {
        Ref<String> held = str("golf");
        EXPECT_EQ(first->refCount(), before + 1);
    }
    EXPECT_EQ(first->refCount(), before);
    EXPECT_STREQ(first->chars(), "golf");
}

TEST(StringTest, FromIntAndEquals)
{
    struct Case {
        int32_t n;
        // INT32_MIN has no positive counterpart in 32 bits, so a conversion that simply negates
        // would fail on it.
        const char* text;
    } cases[] = { { 0, "0" }, { -7, "-7" }, { 305, "305" }, { INT32_MIN, "-2147483648" } };
    for (const Case& c : cases) {
        Ref<String> s = String::fromInt(c.n);
        EXPECT_STREQ(s->chars(), c.text);
        EXPECT_TRUE(s->equals(String::intern(c.text)));
    }
    Ref<String> x = String::fromInt(12);
    EXPECT_TRUE(x->equals(x));
    EXPECT_FALSE(x->equals(String::fromInt(13)));
    EXPECT_FALSE(x->equals(nullptr));
}

// The key character and the space after it go, so "1 Club" becomes "Club". Text too short for a
// prefix gives an empty string, not null.
TEST(StringTest, SkipKeyPrefix)
{
    EXPECT_STREQ(str("1 Club")->skipKeyPrefix()->chars(), "Club");
    EXPECT_STREQ(str("* PT-100")->skipKeyPrefix()->chars(), "PT-100");
    EXPECT_STREQ(str("x")->skipKeyPrefix()->chars(), "");
    EXPECT_STREQ(str("")->skipKeyPrefix()->chars(), "");
}

} // namespace
