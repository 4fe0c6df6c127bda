#include "sprites/Vfont.h"

#include "TextTestFont.h"
#include "runtime/Fixed.h"

#include <gtest/gtest.h>

using texttest::DataDir;
using texttest::fontBytes;
using texttest::Glyph;

namespace {

constexpr int kW = 24;
constexpr int kH = 24;

struct Canvas {
    IntArray pixels = allocInt(kW * kH);
    explicit Canvas(int32_t fill)
    {
        for (int i = 0; i < kW * kH; ++i)
            pixels[i] = fill;
    }
    int32_t at(int x, int y) const { return pixels[y * kW + x]; }
};

Ref<Vfont> loadFont(const DataDir& dir, const std::vector<uint8_t>& bytes)
{
    dir.write("font.bin", bytes);
    Ref<Vfont> font = create<Vfont>();
    EXPECT_TRUE(font->load(str("font.bin")));
    return font;
}

void drawAt(Vfont& font, Canvas& canvas, int c, int x, int y, int32_t color, int32_t opacity = fx::kOne)
{
    font.drawChar(c, canvas.pixels, kW, kH, 0, 0, kW, kH, x << 15, y << 15, color, opacity);
}

TEST(FontTest, TabAdvanceGoesToTheNextStop)
{
    DataDir dir;
    Ref<Vfont> font = loadFont(dir, fontBytes(5, 13, {}));
    ASSERT_EQ(font->m_tabWidth, 40);
    struct {
        int x, advance;
    } cases[] = { { 0, 40 }, { 1, 39 }, { 39, 1 }, { 40, 40 }, { 41, 39 }, { 86, 34 } };
    for (auto c : cases)
        EXPECT_EQ(font->tabAdvance(c.x), c.advance) << "x = " << c.x;
}

TEST(FontTest, ReadsMultiByteNumbersAndWidths)
{
    DataDir dir;
    // Line height 200 needs two bytes (0x81 0x48); width 300 of 'B' too.
    std::map<int, Glyph> glyphs { { 'A', { 6, { 0x1F } } }, { 'C', { 300, { 0x1F } } } };
    Ref<Vfont> font = loadFont(dir, fontBytes(4, 200, glyphs));
    EXPECT_EQ(font->getLineHeight(), 200);
    EXPECT_EQ(font->m_spare, 7);
    EXPECT_EQ(font->m_firstChar, 'A');
    EXPECT_EQ(font->m_lastChar, 'C');
    EXPECT_EQ(font->charWidth('A'), 6);
    EXPECT_EQ(font->charWidth('B'), 0); // no glyph
    EXPECT_EQ(font->charWidth('C'), 300);
    EXPECT_EQ(font->charWidth(' '), 4);
    EXPECT_EQ(font->charWidth(32 + 256), 4); // only the low byte decides a space
    EXPECT_EQ(font->charWidth('@'), 0);
    EXPECT_EQ(font->charWidth(-56), 0); // a signed character above 127
    EXPECT_EQ(font->m_glyphOffsets[3], 2);
    EXPECT_EQ(font->m_glyphData.length(), 2);
}

TEST(FontTest, MissingFileLeavesAnEmptyFont)
{
    DataDir dir;
    Ref<Vfont> font = create<Vfont>();
    EXPECT_FALSE(font->load(str("nothere.bin")));
    EXPECT_EQ(font->charWidth(' '), 0);
    EXPECT_EQ(font->charWidth('A'), 0);
    EXPECT_EQ(font->charWidth(0), 0);
    EXPECT_EQ(font->tabAdvance(3), 0);
    EXPECT_EQ(font->stringWidth(str("a\tb")), 0);
    Canvas canvas(0x123456);
    drawAt(*font, canvas, 0, 2, 2, -1);
    EXPECT_EQ(canvas.at(2, 2), 0x123456);
}

TEST(FontTest, StringWidthCountsTabsFromZero)
{
    DataDir dir;
    Ref<Vfont> font = loadFont(dir, fontBytes(5, 13, texttest::blockGlyphs(6)));
    EXPECT_EQ(font->stringWidth(str("aaaaaaaa\ta")), 86);
    EXPECT_EQ(font->stringWidth(str("\ta")), 46);
    EXPECT_EQ(font->stringWidth(str("a\na")), 12); // a line feed has no width
}

// Glyph of width 4: skip five pixels, then three solid ones, then sixteen at
// coverage 8 (a half mix).
TEST(FontTest, RunBytesCoverTheBoxRowByRow)
{
    DataDir dir;
    std::map<int, Glyph> glyphs { { 'g', { 4, { 0x50, 0x3F, 0x08 } } } };
    Ref<Vfont> font = loadFont(dir, fontBytes(3, 8, glyphs));
    Canvas canvas(0x00406080);
    // Opacity just below 1.0 keeps the coverage and turns the shadow off.
    drawAt(*font, canvas, 'g', 2, 3, 0x00FFFFFF, fx::kOne - 1);
    // Only where the pixels land matters here; the blends are tested below.
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            int bx = x - 2, by = y - 3;
            int index = by * 4 + bx;
            bool inside = bx >= 0 && bx < 4 && by >= 0 && index >= 5 && index < 5 + 3 + 16;
            EXPECT_EQ(canvas.at(x, y) != 0x00406080, inside) << x << "," << y;
        }
    }
}

TEST(FontTest, CoverageBlends)
{
    DataDir dir;
    // One pixel each at coverage 15, 8, 7, 4 and 1, side by side.
    std::map<int, Glyph> glyphs { { 'b', { 5, { 0x1F, 0x18, 0x17, 0x14, 0x11 } } } };
    Ref<Vfont> font = loadFont(dir, fontBytes(3, 8, glyphs));
    Canvas canvas(int32_t(0xFF204060));
    const int32_t color = int32_t(0xFFE0C0A0);
    drawAt(*font, canvas, 'b', 0, 0, color);
    auto mix = [](int p, int c, int a) { // floor((c - p) * a / 16) per channel
        int out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            int from = (p >> shift) & 0xFF, to = (c >> shift) & 0xFF;
            int d = (to - from) * a;
            int step = d >= 0 ? d / 16 : -((-d + 15) / 16);
            out |= (from + step) << shift;
        }
        return out;
    };
    EXPECT_EQ(canvas.at(0, 0), color); // solid: the colour word itself
    EXPECT_EQ(canvas.at(1, 0), 0x808080); // even mix, top byte 0
    EXPECT_EQ(canvas.at(2, 0), 0x808080);
    EXPECT_EQ(canvas.at(3, 0), mix(0x204060, 0xE0C0A0, 4));
    EXPECT_EQ(canvas.at(4, 0), mix(0x204060, 0xE0C0A0, 1));
    // Darker target than colour: the floor goes towards minus infinity.
    Canvas light(0x00F0F0F0);
    drawAt(*font, light, 'b', 0, 0, 0x00000000);
    EXPECT_EQ(light.at(3, 0), mix(0xF0F0F0, 0, 4));
    EXPECT_EQ(light.at(3, 0), 0xB4B4B4);
}

TEST(FontTest, DropShadowBelowAndRight)
{
    DataDir dir;
    // 'a': one solid pixel; 'c': one pixel at coverage 3; 'd': a solid 2x2.
    std::map<int, Glyph> glyphs { { 'a', { 1, { 0x1F } } }, { 'c', { 1, { 0x13 } } }, { 'd', { 2, { 0x4F } } } };
    Ref<Vfont> font = loadFont(dir, fontBytes(3, 8, glyphs));

    Canvas canvas(int32_t(0xFFFFFFFF));
    drawAt(*font, canvas, 'a', 10, 10, int32_t(0xFF000080));
    EXPECT_EQ(canvas.at(10, 10), int32_t(0xFF000080));
    EXPECT_EQ(canvas.at(11, 11), 0x7F7F7F); // half brightness
    EXPECT_EQ(canvas.at(11, 10), int32_t(0xFFFFFFFF));
    EXPECT_EQ(canvas.at(10, 11), int32_t(0xFFFFFFFF));

    Canvas faint(int32_t(0xFFFFFFFF));
    drawAt(*font, faint, 'c', 10, 10, 0);
    EXPECT_EQ(faint.at(11, 11), 0xC0C0C0); // three quarters

    Canvas block(int32_t(0xFFFFFFFF));
    drawAt(*font, block, 'd', 4, 4, int32_t(0xFF112233));
    EXPECT_EQ(block.at(5, 5), int32_t(0xFF112233)); // the glyph covers its own shadow
    EXPECT_EQ(block.at(6, 6), 0x7F7F7F);
    EXPECT_EQ(block.at(6, 5), 0x7F7F7F);
    EXPECT_EQ(block.at(5, 6), 0x7F7F7F);

    // The shadow turns from three quarters to half brightness between
    // coverage 7 and 8.
    std::map<int, Glyph> steps { { 'e', { 1, { 0x17 } } }, { 'f', { 1, { 0x18 } } } };
    Ref<Vfont> stepFont = loadFont(dir, fontBytes(3, 8, steps));
    for (auto [c, shade] : { std::pair { 'e', 0xC0C0C0 }, std::pair { 'f', 0x7F7F7F } }) {
        Canvas under(int32_t(0xFFFFFFFF));
        drawAt(*stepFont, under, c, 10, 10, 0);
        EXPECT_EQ(under.at(11, 11), shade) << char(c);
    }

    Canvas dimmed(int32_t(0xFFFFFFFF));
    drawAt(*font, dimmed, 'a', 10, 10, 0, fx::kHalf);
    EXPECT_EQ(dimmed.at(10, 10), 0x7F7F7F); // 15 at half opacity is 7: an even mix
    EXPECT_EQ(dimmed.at(11, 11), int32_t(0xFFFFFFFF)); // no shadow when faded
}

TEST(FontTest, DrawingStaysInsideTheClip)
{
    DataDir dir;
    std::map<int, Glyph> glyphs { { 'a', { 6, { 0x0F, 0x0F, 0x0F } } } }; // 6 x 8 solid
    Ref<Vfont> font = loadFont(dir, fontBytes(3, 8, glyphs));
    Canvas canvas(0);
    font->drawChar('a', canvas.pixels, kW, kH, 5, 5, 8, 7, 3 << 15, 3 << 15, -1, fx::kOne);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(canvas.at(x, y) != 0, x >= 5 && x < 8 && y >= 5 && y < 7) << x << "," << y;
}

TEST(FontTest, GlyphsAreClippedToTheirBox)
{
    DataDir dir;
    // 48 solid pixels in a 2-wide box of a font 4 pixels high: only 4 rows.
    std::map<int, Glyph> glyphs { { 'a', { 2, { 0x0F, 0x0F, 0x0F } } }, { 'z', { 0, { 0x0F } } } };
    Ref<Vfont> font = loadFont(dir, fontBytes(3, 4, glyphs));
    Canvas canvas(0);
    drawAt(*font, canvas, 'a', 0, 0, -1, fx::kOne - 1);
    for (int y = 0; y < kH; ++y)
        EXPECT_EQ(canvas.at(0, y) != 0, y < 4) << y;
    // A glyph of width 0 with bytes draws nothing (and must not hang).
    Canvas other(0);
    drawAt(*font, other, 'z', 0, 0, -1);
    for (int i = 0; i < kW * kH; ++i)
        ASSERT_EQ(other.pixels[i], 0);
}

// Every prefix of a valid file loads without hanging or reading past its end;
// the widths read so far stay, the glyph bytes that are missing draw nothing.
TEST(FontTest, TruncatedFilesKeepWhatWasRead)
{
    DataDir dir;
    std::map<int, Glyph> glyphs { { 'a', { 3, { 0x3F, 0x3F } } }, { 'b', { 4, { 0x4F, 0x48 } } } };
    std::vector<uint8_t> whole = fontBytes(300, 9, glyphs);
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + std::ptrdiff_t(n));
        dir.write("short.bin", part);
        Ref<Vfont> font = create<Vfont>();
        ASSERT_TRUE(font->load(str("short.bin"))) << n;
        ASSERT_LE(font->m_glyphData.length(), 4) << n;
        Canvas canvas(0);
        drawAt(*font, canvas, 'a', 1, 1, -1);
        drawAt(*font, canvas, 'b', 8, 1, -1);
        int lit = 0;
        for (int i = 0; i < kW * kH; ++i)
            lit += canvas.pixels[i] != 0;
        int expected = 0; // pixels of the glyph bytes present (shadows on black stay black)
        int dataStart = int(whole.size()) - 4;
        int have = int(n) - dataStart;
        int runs[] = { 3, 3, 4, 4 };
        for (int i = 0; i < have && i < 4; ++i)
            expected += runs[i];
        EXPECT_EQ(lit, expected) << n;
        if (int(n) == int(whole.size())) {
            EXPECT_EQ(font->charWidth('b'), 4);
        }
    }
}

TEST(FontTest, DamagedHeadersDoNotFault)
{
    DataDir dir;
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "last below first", { 5, 10, 0, 100, 50, 0 } },
        { "range past 255", { 5, 10, 0, 0x81, 0x00, 0x8F, 0x7F } },
        { "huge glyph length", { 5, 10, 0, 65, 65, 0xFF, 0xFF, 0xFF, 0x7F, 3, 1, 0x1F } },
        { "huge data length", { 5, 10, 0, 65, 65, 1, 3, 0xFF, 0xFF, 0xFF, 0x7F, 0x1F } },
        { "endless continuation", { 5, 10, 0, 65, 65, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
    };
    for (auto& c : cases) {
        dir.write("bad.bin", c.bytes);
        Ref<Vfont> font = create<Vfont>();
        EXPECT_TRUE(font->load(str("bad.bin"))) << c.what;
        EXPECT_EQ(font->charWidth(' '), 5) << c.what;
        EXPECT_LE(font->m_glyphData.length(), 1) << c.what;
        Canvas canvas(0);
        for (int ch = 0; ch < 256; ++ch)
            drawAt(*font, canvas, ch, 0, 0, -1);
    }
}

// Sizes beyond the reader's bounds (every size fits 16 bits signed, codes
// 0..255) end the file where they stand, as a short file: what came before
// stays, the rest is empty. Nothing measured from such a font overflows.
TEST(FontTest, SizesOutOfRangeReadAsAShortFile)
{
    DataDir dir;
    const std::vector<uint8_t> near2p31 = { 0x87, 0xFF, 0xFF, 0xFF, 0x7F }; // 2^31 - 1
    auto bytes = [&](std::vector<uint8_t> head, bool big, std::vector<uint8_t> tail) {
        if (big)
            head.insert(head.end(), near2p31.begin(), near2p31.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<uint8_t> glyphA = { 65, 65, 1, 3, 1, 0x1F }; // 'A': one byte, 3 wide
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t spaceWidth, lineHeight, widthOfA;
    } cases[] = {
        { "space width 2^31 - 1", bytes({}, true, bytes({ 10, 0 }, false, glyphA)), 0, 0, 0 },
        { "space width 32768", bytes({ 0x82, 0x80, 0x00, 10, 0 }, false, glyphA), 0, 0, 0 },
        { "space width 32767 is kept", bytes({ 0x81, 0xFF, 0x7F, 10, 0 }, false, glyphA), 32767, 10, 3 },
        { "line height 2^31 - 1", bytes({ 5 }, true, bytes({ 0 }, false, glyphA)), 5, 0, 0 },
        { "line height 32767 is kept", bytes({ 5, 0x81, 0xFF, 0x7F, 0 }, false, glyphA), 5, 32767, 3 },
        { "last character 2^31 - 1", bytes({ 5, 10, 0, 0 }, true, { 1, 3, 1, 0x1F }), 5, 10, 0 },
        { "first and last 2^31 - 1", bytes(bytes({ 5, 10, 0 }, true, {}), true, { 1, 3, 1, 0x1F }), 5, 10, 0 },
        { "ff 11: space width 16273, then the end", { 0xFF, 0x11 }, 16273, 0, 0 },
    };
    for (auto& c : cases) {
        dir.write("sizes.bin", c.bytes);
        Ref<Vfont> font = create<Vfont>();
        ASSERT_TRUE(font->load(str("sizes.bin"))) << c.what;
        EXPECT_EQ(font->charWidth(' '), c.spaceWidth) << c.what;
        EXPECT_EQ(font->m_tabWidth, 8 * c.spaceWidth) << c.what;
        EXPECT_EQ(font->getLineHeight(), c.lineHeight) << c.what;
        EXPECT_EQ(font->charWidth('A'), c.widthOfA) << c.what;
        EXPECT_GE(font->stringWidth(str("A\tA  \t\t")), 0) << c.what;
        Canvas canvas(0);
        drawAt(*font, canvas, 'A', 1, 1, -1);
        EXPECT_EQ(canvas.at(1, 1) != 0, c.widthOfA != 0) << c.what;
    }
}

// A width summed over a text longer than 2^31 / 32767 characters stays at
// the largest int instead of wrapping to a negative width.
TEST(FontTest, StringWidthHoldsAtTheLargestInt)
{
    DataDir dir;
    Ref<Vfont> font = loadFont(dir, fontBytes(32767, 10, {}));
    std::string spaces(70000, ' ');
    EXPECT_EQ(font->stringWidth(String::copyOf(spaces.data(), int32_t(spaces.size()))), INT32_MAX);
    std::string tabs(9000, '\t');
    EXPECT_EQ(font->stringWidth(String::copyOf(tabs.data(), int32_t(tabs.size()))), INT32_MAX);
    EXPECT_EQ(font->stringWidth(str("  \t")), 8 * 32767);
}

} // namespace
