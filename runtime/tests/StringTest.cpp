#include "runtime/String.h"
#include "runtime/StringBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTest, InternGivesOneObjectPerText)
{
    static const char a[] = "golf";
    static const char b[] = "golf"; // a different literal with the same text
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

TEST(StringTest, SkipKeyPrefix)
{
    EXPECT_STREQ(str("1 Club")->skipKeyPrefix()->chars(), "Club");
    EXPECT_STREQ(str("* PT-100")->skipKeyPrefix()->chars(), "PT-100");
    EXPECT_STREQ(str("x")->skipKeyPrefix()->chars(), "");
    EXPECT_STREQ(str("")->skipKeyPrefix()->chars(), "");
}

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
    EXPECT_EQ(b->capacity(), 21);
}

} // namespace
