#include "sprites/Vtext.h"

#include "TextTestFont.h"
#include "runtime/Fixed.h"
#include "sprites/Vsprite.h"

#include <gtest/gtest.h>
#include <string>

using texttest::DataDir;
using texttest::fontBytes;

namespace {

// Letters and digits 6 wide (solid 6 x 2 boxes), space 5 (tabs every 40), lines 13.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("f.bin", fontBytes(5, 13, texttest::blockGlyphs(6)));
        m_font = create<Vfont>();
        ASSERT_TRUE(m_font->load(str("f.bin")));
        setDefaultFont(m_font);
        setDefaultTextColor(int32_t(0xFFFFFFFF));
    }
    void TearDown() override
    {
        setDefaultFont(nullptr);
        Vsprite::setLayoutMargin(0);
    }

    static std::string shown(Vtext& t)
    {
        std::string s;
        for (int i = t.m_digitCount - 1; i >= 0; --i)
            s += char(t.m_digits[i]);
        return s;
    }
    static Ref<String> owned(const std::string& s) { return String::copyOf(s.data(), int32_t(s.size())); }

    DataDir m_dir;
    Ref<Vfont> m_font;
    texttest::TreeKeeper m_trees;
};

TEST_F(TextTest, NewTextTakesTheDefaults)
{
    setDefaultTextColor(0x12345678);
    Ref<Vtext> t = create<Vtext>(str("ab"));
    EXPECT_EQ(t->m_font, m_font);
    EXPECT_EQ(t->m_textColor, 0x12345678);
    EXPECT_EQ(t->m_color, 0);
    EXPECT_EQ(t->toString(), str("ab"));
}

TEST_F(TextTest, MeasureWithTabsAndLineFeeds)
{
    Ref<Vtext> t = create<Vtext>(str("aaaaaaaa\ta"));
    EXPECT_EQ(t->m_width, 86); // 1 + 48, the tab to 80, then 6
    EXPECT_EQ(t->m_height, 13);
    EXPECT_EQ(t->m_textSum, 8 * 'a' + 9 + 'a');

    t->setText(str("ab\ncde"));
    EXPECT_EQ(t->m_width, 19);
    EXPECT_EQ(t->m_height, 26);

    t->setText(str("abcd\nx\n"));
    EXPECT_EQ(t->m_width, 25); // the widest line wins
    EXPECT_EQ(t->m_height, 39);

    Ref<Vtext> empty = create<Vtext>();
    empty->setSize(7, 3);
    empty->measure();
    EXPECT_EQ(empty->m_width, 7); // no text: the size stays
    EXPECT_EQ(empty->m_height, 3);
}

TEST_F(TextTest, SetNumberKeepsTheLowestDigits)
{
    struct {
        int capacity, n;
        const char* shown;
    } cases[] = { { 5, 305, "305" }, { 2, 305, "05" }, { 3, 0, "0" }, { 1, 47, "7" }, { 4, 1000, "1000" } };
    for (auto c : cases) {
        Ref<Vtext> t = create<Vtext>(str("Hole "));
        t->setNumberWidth(c.capacity);
        t->setNumber(c.n);
        EXPECT_EQ(shown(*t), c.shown) << c.n << " in " << c.capacity;
        EXPECT_EQ(t->m_width, 1 + 6 * 4 + 5 + 6 * int(std::string(c.shown).size()));
    }
    Ref<Vtext> t = create<Vtext>(str("x"));
    t->setNumberWidth(5);
    t->setNumber(305);
    EXPECT_EQ(t->m_digits[0], '5');
    EXPECT_EQ(t->m_digits[1], '0');
    EXPECT_EQ(t->m_digits[2], '3');
    EXPECT_EQ(t->getNumber(), 305);
    EXPECT_EQ(t->m_textSum, 'x' + '3' + '0' + '5');
}

TEST_F(TextTest, NumberWithoutAFieldShowsNothing)
{
    Ref<Vtext> t = create<Vtext>(str("a"));
    t->setNumber(12);
    EXPECT_EQ(t->m_digitCount, 0);
    EXPECT_EQ(t->m_width, 7);
}

TEST_F(TextTest, IncrementCarriesAndWraps)
{
    struct {
        const char* start;
        int capacity;
        const char* after;
    } cases[] = { { "199", 3, "200" }, { "999", 3, "000" }, { "999", 4, "1000" }, { "99", 2, "00" }, { "0", 3, "1" },
        { "09", 2, "10" }, { "", 3, "" } };
    for (auto c : cases) {
        Ref<Vtext> t = create<Vtext>(str("S"));
        t->setNumberWidth(c.capacity);
        t->setNumberText(owned(c.start));
        t->incrementNumber();
        EXPECT_EQ(shown(*t), c.after) << c.start << " in " << c.capacity;
        EXPECT_EQ(t->m_width, 7 + 6 * int(std::string(c.after).size()));
    }
}

TEST_F(TextTest, DecrementAndSetNumberText)
{
    Ref<Vtext> t = create<Vtext>(str("S"));
    t->setNumberWidth(3);
    t->setNumber(200);
    t->decrementNumber();
    EXPECT_EQ(shown(*t), "199");
    t->setNumberText(str("12345"));
    EXPECT_EQ(shown(*t), "345");
    EXPECT_EQ(t->getNumber(), 345);
    t->setNumberText(str("7"));
    EXPECT_EQ(shown(*t), "7");
}

TEST_F(TextTest, NumberWidthReservesRoom)
{
    Ref<Vtext> t = create<Vtext>(str("Hole "));
    int before = t->m_width;
    t->setNumberWidth(2);
    EXPECT_EQ(t->m_width, before + 12);
    EXPECT_EQ(t->m_digitCapacity, 2);
    EXPECT_EQ(t->m_digitCount, 0);
    t->setNumber(7);
    EXPECT_EQ(t->m_width, before + 6); // measure replaces the reservation
}

TEST_F(TextTest, WrapBreaksAtTheLastBlank)
{
    // Letters 6 wide and blank 5 wide would not give the example's numbers:
    // use a font where both are 5.
    m_dir.write("five.bin", fontBytes(5, 13, texttest::blockGlyphs(5)));
    Ref<Vfont> five = create<Vfont>();
    ASSERT_TRUE(five->load(str("five.bin")));
    struct {
        int limit;
        const char* text;
        const char* wrapped;
    } cases[] = {
        { 30, "ab cd ef", "ab cd\nef" }, { 100, "ab cd ef", "ab cd ef" },
        { 12, "abcdefgh ij", "abcdefgh\nij" }, // a long word stays whole
        { 30, "ab cd\nefghijklm no", "ab cd\nefghijklm\nno" }, // no break reaches back over a line feed
    };
    for (auto c : cases) {
        Ref<Vtext> t = create<Vtext>();
        t->m_font = five;
        t->setSize(c.limit, 0);
        t->wrapText(create<StringBuffer>(owned(c.text)));
        EXPECT_STREQ(t->m_text->chars(), c.wrapped) << c.text;
    }
}

TEST_F(TextTest, WrapWithoutAFontTakesTheDefault)
{
    Ref<Vtext> t = create<Vtext>();
    t->m_font = nullptr;
    t->setSize(30, 0);
    t->wrapText(create<StringBuffer>(str("ab cd ef")));
    EXPECT_EQ(t->m_font, m_font);
    EXPECT_EQ(t->m_height, 26);
}

TEST_F(TextTest, LoadTextWrapsTheFile)
{
    m_dir.write("help.txt", std::string("aa bb cc dd"));
    Ref<Vtext> t = create<Vtext>();
    t->setSize(40, 0);
    t->loadText(str("help.txt"));
    EXPECT_STREQ(t->m_text->chars(), "aa bb\ncc dd");
    EXPECT_EQ(t->m_height, 26);

    t->loadText(str("missing.txt"));
    EXPECT_STREQ(t->m_text->chars(), "aa bb\ncc dd");
}

TEST_F(TextTest, LoadTextReadsAtMostItsLimit)
{
    std::string lines;
    while (lines.size() < size_t(kMaxTextFileBytes) + 5000)
        lines += "line\n";
    m_dir.write("long.txt", lines);
    Ref<Vtext> t = create<Vtext>();
    t->setSize(200, 0);
    t->loadText(str("long.txt"));
    ASSERT_TRUE(t->m_text);
    EXPECT_EQ(t->m_text->length(), kMaxTextFileBytes);
    EXPECT_EQ(std::string(t->m_text->chars()), lines.substr(0, size_t(kMaxTextFileBytes)));
}

TEST_F(TextTest, ChangeKeyFollowsTheCharacters)
{
    Ref<Vtext> t = create<Vtext>(str("ab"));
    int32_t before = t->changeKey(0, 0, fx::kOne);
    t->setText(str("ac")); // same size, other characters
    EXPECT_NE(t->changeKey(0, 0, fx::kOne), before);
    uint32_t expected = uint32_t(t->m_width) + ((uint32_t('a' + 'c') + (uint32_t(13 + 5) << 7)) << 3) + uint32_t(-1) + 0
        + uint32_t(fx::kOne) + 3 + uint32_t(fx::kOne);
    EXPECT_EQ(uint32_t(t->changeKey(3, 5, fx::kOne)), expected);
    // Far-off positions wrap like every other term instead of overflowing.
    const int32_t far = 0x7FFFFFF8;
    uint32_t wrapped = uint32_t(t->m_width) + ((uint32_t('a' + 'c') + ((13u + uint32_t(far)) << 7)) << 3) + uint32_t(-1)
        + uint32_t(fx::kOne) + uint32_t(far) + uint32_t(fx::kOne);
    EXPECT_EQ(uint32_t(t->changeKey(far, far, fx::kOne)), wrapped);
}

// Draws a text sprite laid out at (x, y) into a 64 x 32 buffer.
IntArray drawText(Vtext& t, int x, int y, int32_t background = 0)
{
    IntArray pixels = allocInt(64 * 32);
    for (int i = 0; i < 64 * 32; ++i)
        pixels[i] = background;
    t.setPosition(x, y);
    t.renderChangeDetect(0, 0, fx::kOne);
    t.draw(
        pixels, 64, 32, std::max(0, t.m_left), std::max(0, t.m_top), std::min(64, t.m_right), std::min(32, t.m_bottom));
    return pixels;
}

TEST_F(TextTest, DrawPlacesCharactersTabsAndTheNumber)
{
    Ref<Vtext> t = create<Vtext>(str("a\tb\nc"));
    t->setNumberWidth(2);
    t->setNumber(42);
    t->setTextColor(int32_t(0xFF0000FF));
    IntArray px = drawText(*t, 2, 1);
    auto lit = [&](int x, int y) { return px[y * 64 + x] == int32_t(0xFF0000FF); };
    // 'a' at 2 + 1; the tab from 7 to 40, so 'b' at 2 + 40.
    EXPECT_TRUE(lit(3, 1));
    EXPECT_TRUE(lit(8, 1));
    EXPECT_FALSE(lit(9, 1));
    EXPECT_FALSE(lit(41, 1));
    EXPECT_TRUE(lit(42, 1));
    // Second line: 'c' at 3, then the number "42" at 9 and 15.
    EXPECT_TRUE(lit(3, 14));
    EXPECT_TRUE(lit(9, 14));
    EXPECT_TRUE(lit(20, 14));
    EXPECT_FALSE(lit(21, 14));
    EXPECT_EQ(t->m_width, 46); // the first line, with its tab, is the wider
}

TEST_F(TextTest, DrawFillsTheBackgroundAndSkipsChildren)
{
    Ref<Vtext> t = m_trees.keep(create<Vtext>(str("a")));
    t->setColor(int32_t(0xFF00FF00));
    Ref<Vsprite> child = create<Vsprite>();
    child->setSize(4, 4);
    child->setColor(int32_t(0xFFFF0000));
    t->add(child);
    IntArray px = drawText(*t, 0, 0);
    EXPECT_EQ(px[0], int32_t(0xFF00FF00)); // the margin column shows the background
    EXPECT_EQ(px[1], -1); // white glyph
    for (int i = 0; i < 64 * 32; ++i)
        ASSERT_NE(px[i], int32_t(0xFFFF0000));
}

TEST_F(TextTest, FadedTextHasNoShadow)
{
    Ref<Vtext> t = create<Vtext>(str("a"));
    t->setOpacity(fx::kHalf);
    IntArray px = drawText(*t, 0, 0, int32_t(0xFF000000));
    EXPECT_EQ(px[1], 0x7F7F7F);
    IntArray solid = drawText(*create<Vtext>(str("a")), 0, 0, int32_t(0xFF808080));
    EXPECT_EQ(solid[2 * 64 + 2], 0x404040); // shadow below the 2-row box, inside the sprite
}

TEST_F(TextTest, SpriteTextOperationsStack)
{
    Vsprite::setLayoutMargin(2);
    Ref<Vsprite> panel = m_trees.keep(create<Vsprite>());
    Ref<Vtext> hole = panel->addText(str("Hole 18:\t+000"));
    Ref<Vtext> score = panel->addTextNumber(str("Score "), 3);
    EXPECT_EQ(score->m_digitCapacity, 3);
    EXPECT_EQ(score->m_width, 1 + 5 * 6 + 5 + 3 * 6);
    EXPECT_EQ(hole->getY(), 0);
    EXPECT_EQ(score->getY(), 13 << 15);
    EXPECT_EQ(score->getX(), 2 << 15);
    EXPECT_EQ(panel->m_width, hole->m_width + 4);
    EXPECT_EQ(panel->m_height, 26);

    Ref<Vsprite> about = m_trees.keep(create<Vsprite>());
    about->setSize(200, 0);
    Ref<Vtext> line = about->addTextCentered(str("ab"));
    EXPECT_EQ(line->getX(), (200 - 13) * 16384);
    Ref<Vtext> counted = about->addTextNumberCentered(str("a"), 2);
    EXPECT_EQ(counted->m_width, 7 + 12);
    EXPECT_EQ(counted->getX(), (200 - 19) * 16384);
    EXPECT_EQ(about->m_height, 26);
}

// A damaged font can make a text sprite wider or higher than a fixed-point
// size holds (65,536 pixels): the layout, the measure and the pen of draw
// still work, and sizes beyond the int range hold at the largest int.
TEST_F(TextTest, HugeTextsMeasureLayOutAndDrawWithoutOverflow)
{
    std::map<int, texttest::Glyph> glyphs { { 'A', { 1, { 0x2F } } } }; // 1 x 2 solid
    m_dir.write("wide.bin", fontBytes(30000, 2, glyphs));
    Ref<Vfont> wide = create<Vfont>();
    ASSERT_TRUE(wide->load(str("wide.bin")));

    // Three spaces take the pen past 65,536 pixels; the line feed brings it
    // back and the second line's character lands where it belongs.
    Ref<Vtext> t = create<Vtext>();
    t->setFontAndText(wide, str("   \nA"));
    EXPECT_EQ(t->m_width, 90001);
    EXPECT_EQ(t->m_height, 4);
    t->renderChangeDetect(0, 0, fx::kOne);
    EXPECT_EQ(t->m_left, 0);
    EXPECT_EQ(t->m_right, 90001);
    EXPECT_EQ(t->m_bottom, 4);
    IntArray frame = allocInt(8 * 8);
    t->draw(frame, 8, 8, 0, 0, 8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(frame[y * 8 + x] == -1, x == 1 && y >= 2) << x << "," << y;

    // Characters after a pen beyond the int range are not drawn at a
    // wrapped position: the number field after 75,000 spaces stays unseen.
    glyphs['W'] = { 32767, { 0x1F } };
    m_dir.write("widest.bin", fontBytes(32767, 32767, glyphs));
    Ref<Vfont> widest = create<Vfont>();
    ASSERT_TRUE(widest->load(str("widest.bin")));
    std::string spaces(75000, ' ');
    t->setFontAndText(widest, owned(spaces));
    EXPECT_EQ(t->m_width, INT32_MAX);
    t->setNumberWidth(3);
    t->setNumberText(str("AAA"));
    t->renderChangeDetect(0, 0, fx::kOne);
    IntArray clean = allocInt(8 * 8);
    t->draw(clean, 8, 8, 0, 0, 8, 8);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(clean[i], 0) << i;
    t->setNumberWidth(100000);
    EXPECT_EQ(t->m_width, INT32_MAX);

    std::string lines(70000, '\n');
    t->setFontAndText(widest, owned(lines));
    EXPECT_EQ(t->m_height, INT32_MAX);

    // Wrapping turns blanks into line feeds; a word wider than the int
    // range stays whole.
    t->setSize(30000, 1);
    t->wrapText(create<StringBuffer>(owned("A A A")));
    EXPECT_STREQ(t->toString()->chars(), "A\nA\nA");
    std::string word(70000, 'W');
    t->wrapText(create<StringBuffer>(owned(word + " A")));
    EXPECT_EQ(t->toString()->length(), 70002);
    EXPECT_EQ(t->toString()->chars()[70000], '\n');
    EXPECT_EQ(t->m_width, INT32_MAX);
}

// A field of more digits than an int holds, or of other characters, reads as
// a wrapped number instead of overflowing.
TEST_F(TextTest, LongNumberFieldsWrap)
{
    Ref<Vtext> t = create<Vtext>(str("x"));
    t->setNumberWidth(12);
    t->setNumberText(str("999999999999"));
    EXPECT_EQ(t->getNumber(), int32_t(uint32_t(999999999999ull % (1ull << 32))));
    t->setNumberText(str("\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F"));
    t->decrementNumber(); // any wrapped value; must not overflow
    EXPECT_GT(t->m_digitCount, 0);
}

} // namespace
