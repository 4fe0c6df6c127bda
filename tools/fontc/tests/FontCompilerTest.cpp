/*
 * Checks the font compiler on small hand-made inputs and on the game's real fonts. For each real
 * font the fixture compiles it, writes it to a temporary directory, makes that the program
 * directory and loads the file through Vfont, so the tests share one loaded font and its compiled
 * bytes. The glyphs are then compared with a fresh FreeType rendering, the bytes with the built
 * data file, and the game's texts with the width of the screen.
 */
#include "tools/fontc/FontCompiler.h"

#include "runtime/Files.h"
#include "sprites/Vfont.h"
#include "sprites/Vsprite.h"
#include "sprites/Vtext.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fontc {
// Readable test names in failure messages.
void PrintTo(const FontStyle& style, std::ostream* out) { *out << style.fileName; }
} // namespace fontc

namespace {

namespace fs = std::filesystem;

// A run byte holds the length in its high four bits and the coverage in its low four, so 0x3F is
// three pixels of 15. Seventeen pixels of 15 need two bytes: 0x0F for a full run of 16, then 0x1F
// for the one left over.
TEST(EncodeRunsTest, RunBytes)
{
    struct {
        std::vector<uint8_t> coverage, runs;
    } cases[] = {
        { { 0, 0, 0 }, { 0x10 } }, // nothing to show still keeps the glyph
        { { 15, 15, 15 }, { 0x3F } }, { std::vector<uint8_t>(16, 8), { 0x08 } }, // 16 is stored as 0
        { std::vector<uint8_t>(17, 15), { 0x0F, 0x1F } },
        { { 0, 0, 0, 0, 0, 15, 7, 0, 0 }, { 0x50, 0x1F, 0x17 } }, // trailing blanks dropped
    };
    for (auto& c : cases)
        EXPECT_EQ(fontc::encodeRuns(c.coverage), c.runs);
}

TEST(EncodeRunsTest, QuantiseRounds)
{
    // The step from 0 to 1 lies between 8 and 9: 8 * 15 + 127 is 247, which divides by 255 to 0,
    // while 9 * 15 + 127 is 262 and gives 1.
    EXPECT_EQ(fontc::quantise(0), 0);
    EXPECT_EQ(fontc::quantise(8), 0);
    EXPECT_EQ(fontc::quantise(9), 1);
    EXPECT_EQ(fontc::quantise(128), 8);
    EXPECT_EQ(fontc::quantise(255), 15);
    // Multiplying by 17 takes 0..15 back to 0..255. Levels are 17 apart, so a correctly rounded
    // value is at most 8 away; 9, for example, becomes level 1 and comes back as 17.
    for (int v = 0; v < 256; ++v)
        EXPECT_LE(std::abs(fontc::quantise(v) * 17 - v), 8) << v;
}

// A folder made the program directory, with one compiled font in it.
class GameFontTest : public ::testing::TestWithParam<fontc::FontStyle> {
protected:
    // The order matters: the directory must exist and be the program directory, and the file must
    // be written, before load looks for "font.bin". A failed assertion here keeps the test body
    // from running, but TearDown still cleans up.
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's directory.
        m_dir = fs::temp_directory_path() / ("fernhill-fontc-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        setProgramDirectory(m_dir.string().c_str());
        m_compiled = fontc::compileFont(FERNHILL_DEJAVU_DIR, GetParam());
        ASSERT_EQ(m_compiled.error, "");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the font is loaded.
        std::ofstream(m_dir / "font.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(m_compiled.bytes.data()), std::streamsize(m_compiled.bytes.size()));
        m_font = create<Vfont>();
        ASSERT_TRUE(m_font->load(str("font.bin")));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    fontc::CompiledFont m_compiled;
    Ref<Vfont> m_font;
};

// Decodes glyph c of the loaded font into a box of 4-bit coverages, straight
// from the run bytes as stored.
std::vector<int> decode(Vfont& font, int c, int& runsPastBox)
{
    // c must lie between the font's first and last character; the index is not checked.
    int i = c - font.m_firstChar;
    int w = font.m_widths[i];
    // Pixels that no run reaches stay 0, which is what the dropped trailing blanks stand for.
    std::vector<int> box(std::size_t(w * font.m_lineHeight), 0);
    std::size_t p = 0;
    runsPastBox = 0;
    // A glyph's runs end where the next glyph's begin, so the offset table needs one entry more
    // than there are glyphs.
    for (int k = font.m_glyphOffsets[i]; k < font.m_glyphOffsets[i + 1]; ++k) {
        int b = font.m_glyphData[k];
        int n = (b >> 4) == 0 ? 16 : b >> 4;
        for (int j = 0; j < n; ++j, ++p) {
            // Pixels beyond the box are counted, not stored, so an overlong glyph shows up as a
            // failed expectation instead of a write past the vector.
            if (p < box.size())
                box[p] = b & 15;
            else
                ++runsPastBox;
        }
    }
    return box;
}

// Rebuilds each glyph's box from FreeType's 8-bit coverage and allows the decoded pixels only the
// rounding error of 4 bits. Ink outside the boxes is left out of that comparison and summed over
// the font, where it may be at most one part in 200.
TEST_P(GameFontTest, GlyphsMatchFreeTypeWithinTheQuantisation)
{
    const fontc::FontStyle& style = GetParam();
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, (std::string(FERNHILL_DEJAVU_DIR) + "/" + style.faceFile).c_str(), 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(style.pixelSize));

    EXPECT_EQ(m_font->getLineHeight(), style.lineHeight);
    EXPECT_EQ(m_font->m_firstChar, 33);
    EXPECT_EQ(m_font->m_lastChar, 126);
    ASSERT_EQ(FT_Load_Char(face, ' ', FT_LOAD_DEFAULT), 0);
    // Advances are in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel, so 544
    // (8.5 pixels) becomes 9.
    EXPECT_EQ(m_font->charWidth(' '), (face->glyph->advance.x + 32) >> 6);

    int worst = 0;
    long inside = 0, clipped = 0;
    for (int c = 33; c <= 126; ++c) {
        ASSERT_EQ(FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL), 0);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        FT_GlyphSlot g = face->glyph;
        int advance = int((g->advance.x + 32) >> 6);
        ASSERT_EQ(m_font->charWidth(c), advance) << char(c);

        // FreeType's own coverage, placed in the glyph box.
        int w = advance, h = style.lineHeight;
        std::vector<int> reference(std::size_t(w * h), 0);
        // The baseline comes from the loaded file's spare number, so a wrong value there would
        // shift the reference and fail the comparison.
        fontc::GlyphPlacement at
            = fontc::placeGlyph(g->bitmap_left, int(g->bitmap.width), g->bitmap_top, m_font->m_spare, w);
        for (int y = 0; y < int(g->bitmap.rows); ++y) {
            for (int x = 0; x < int(g->bitmap.width); ++x) {
                // Rows are pitch bytes apart, which can be more than the bitmap's width.
                int v = g->bitmap.buffer[y * g->bitmap.pitch + x];
                int bx = at.left + x, by = at.top + y;
                if (bx < 0 || bx >= w || by < 0 || by >= h) {
                    clipped += v;
                    continue;
                }
                reference[std::size_t(by * w + bx)] = v;
                inside += v;
            }
        }
        int past = 0;
        std::vector<int> ours = decode(*m_font, c, past);
        EXPECT_EQ(past, 0) << char(c);
        for (std::size_t k = 0; k < ours.size(); ++k) {
            int error = std::abs(ours[k] * 17 - reference[k]);
            worst = std::max(worst, error);
            ASSERT_LE(error, 8) << "'" << char(c) << "' pixel " << k % std::size_t(w) << "," << k / std::size_t(w);
        }
    }
    // Hardly any ink is lost to the glyph boxes.
    EXPECT_LE(clipped, (inside + clipped) / 200);
    RecordProperty("worst_error", worst);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// Compares byte for byte, so a data file left over from different compiler output fails. Without a
// build tree or a built file the test is skipped.
TEST_P(GameFontTest, BuiltFileIsTheCompilerOutput)
{
    const char* build = std::getenv("FERNHILL_BUILD_DIR");
    if (!build)
        GTEST_SKIP() << "no build tree given";
    fs::path built = fs::path(build) / "data" / GetParam().fileName;
    if (!fs::exists(built))
        GTEST_SKIP() << built << " not built yet";
    std::ifstream in(built, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, m_compiled.bytes);
}

// The screen width each font is chosen for.
int screenWidthFor(const fontc::FontStyle& style)
{
    // As a std::string the name is compared by its characters; comparing the const char* would
    // compare addresses.
    std::string name = style.fileName;
    return name == "f10.bin" ? 176 : name == "f13.bin" ? 240 : 320;
}

Ref<String> owned(const std::string& s) { return String::copyOf(s.data(), int32_t(s.size())); }

// The widest panel lines fit the screen with the 2-pixel layout margin on
// both sides, and the top-score lines fit the panel sized for them.
TEST_P(GameFontTest, WidestLinesFitTheScreen)
{
    // Font and margin are shared by all sprites and texts, so they are set before the first one is
    // made and put back at the end for the tests that follow.
    setDefaultFont(m_font);
    Vsprite::setLayoutMargin(2);
    int screen = screenWidthFor(GetParam());

    // The numbers are the largest with three and four digits, to measure the panel at its widest.
    Ref<Vsprite> result = create<Vsprite>();
    result->addText(str("Double Eagle!"));
    result->addText(str("Hole 18:\t+000"));
    result->addTextNumber(str("Strokes:\t "), 3)->setNumber(999);
    result->addText(str("Round:\t+000"));
    result->addTextNumber(str("Score:\t "), 4)->setNumber(9999);
    EXPECT_LE(result->getWidth(), screen);
    result->removeTree(); // parent and lines hold each other

    // Top scores: the panel is as wide as "\tMaritime Moors"; every line is
    // strokes, a tab and a course name.
    int panel = m_font->stringWidth(str("\tMaritime Moors"));
    for (const char* course : { "Fernhill Classic", "Desert Palms", "Maritime Moors" }) {
        Ref<Vtext> line = create<Vtext>(owned(std::string("999\t") + course));
        EXPECT_LE(line->getWidth(), panel) << course;
    }
    // The panel was measured with nothing before the tab, so even three-digit strokes must end
    // short of the tab's advance.
    EXPECT_LT(m_font->stringWidth(str("999")), m_font->tabAdvance(0));
    // The 4 adds the 2-pixel margin on both sides to the bare text width.
    EXPECT_LE(panel + 4, screen);

    for (const char* label : { "1 Fernhill Classic", "Player: Female", "Fernhill Golf 2.03", "Sound: off" }) {
        Ref<Vtext> item = create<Vtext>(str(label));
        EXPECT_LE(item->getWidth() + 4, screen) << label;
    }
    Vsprite::setLayoutMargin(0);
    setDefaultFont(nullptr);
}

// Every word of the help text fits the help screen's wrap width, so no line
// runs past the panel.
TEST_P(GameFontTest, HelpWordsFitTheHelpScreen)
{
    const char* build = std::getenv("FERNHILL_BUILD_DIR");
    fs::path help = build ? fs::path(build) / "data" / "help.txt" : fs::path();
    if (!build || !fs::exists(help))
        GTEST_SKIP() << "help.txt not built";
    std::ifstream in(help, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int screen = screenWidthFor(GetParam());
    // A 176-pixel screen wraps at 164; screens of 240 and 320 both wrap at 228.
    int wrap = screen < 228 ? screen - 12 : 228;
    std::string word;
    // The added space ends the last word, which would otherwise go unmeasured when the text has no
    // final line break.
    for (char c : text + " ") {
        if (c == ' ' || c == '\n' || c == '\r') {
            EXPECT_LE(1 + m_font->stringWidth(owned(word)), wrap) << word;
            word.clear();
        } else {
            word += c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, GameFontTest, ::testing::ValuesIn(fontc::gameFonts()),
    [](const ::testing::TestParamInfo<fontc::FontStyle>& param) {
        // Test names may hold only letters, digits and underscores, so "f13.bin" is cut to "f13".
        // The first three characters must differ between fonts, as names must be unique.
        return std::string(param.param.fileName).substr(0, 3);
    });

} // namespace
