/*
 * Draws a range of characters with FreeType and packs them into the bytes of a font file.
 * compileFont renders every glyph first, because the baseline depends on how far the ink of all of
 * them reaches, and only then places, quantises and encodes each one. putVarInt and encodeRuns set
 * the byte format, so a reader has to match them. If FreeType or the face cannot be opened, the
 * result carries an error and no bytes.
 */
#include "tools/fontc/FontCompiler.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace fontc {

const std::vector<FontStyle>& gameFonts()
{
    // Sizes chosen so that the widest panel lines fit the screens each font
    // is used on (176, 240 and 320 pixels wide); see docs/fonts.md.
    static const std::vector<FontStyle> fonts {
        { "f10.bin", "DejaVuSans.ttf", 9, 10 },
        { "f13.bin", "DejaVuSans.ttf", 11, 13 },
        { "f16.bin", "DejaVuSans-Bold.ttf", 13, 16 },
    };
    return fonts;
}

// Writes seven bits to a byte, highest group first, with the top bit set on all but the last byte.
// 300 is 2 * 128 + 44 and becomes 0x82 0x2C; 0 still takes one byte.
void putVarInt(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = uint8_t(value & 127);
        value >>= 7;
    } while (value != 0);
    for (int i = n - 1; i > 0; --i)
        out.push_back(uint8_t(groups[i] | 128));
    out.push_back(groups[0]);
}

// Packs a run length in the high four bits and a level in the low four, so levels must stay within
// 0..15. Zeros at the end are dropped and a reader has to fill them in: 0 0 0 7 0 0 becomes 0x30
// 0x17.
std::vector<uint8_t> encodeRuns(const std::vector<uint8_t>& coverage)
{
    std::size_t end = coverage.size();
    while (end > 0 && coverage[end - 1] == 0)
        --end;
    std::vector<uint8_t> runs;
    for (std::size_t i = 0; i < end;) {
        uint8_t a = coverage[i];
        std::size_t n = 1;
        while (n < 16 && i + n < end && coverage[i + n] == a)
            ++n;
        runs.push_back(uint8_t(((n & 15) << 4) | a)); // a length of 16 is stored as 0
        i += n;
    }
    // A blank glyph still gets one run, a single empty pixel, so its data is never of length 0.
    if (runs.empty())
        runs.push_back(0x10);
    return runs;
}

// Pushes the ink inside the advance, off the left edge first and then off the right. Width 5 at
// left 4 with advance 8 moves to 3. Ink wider than the advance starts at 0 and sticks out on the
// right.
GlyphPlacement placeGlyph(int bitmapLeft, int bitmapWidth, int bitmapTop, int baseline, int advance)
{
    GlyphPlacement p { advance, bitmapLeft, baseline - bitmapTop, 0 };
    if (p.left < 0)
        p.left = 0;
    if (p.left + bitmapWidth > advance)
        p.left = std::max(0, advance - bitmapWidth);
    return p;
}

namespace {

struct Rendered {
    int advance = 0;
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> pixels; // 8-bit coverage, width x rows
};

// Writes to out only after both FreeType calls succeed, so a failed character keeps its zero
// sizes.
bool render(FT_Face face, int c, Rendered& out)
{
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL))
        return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        return false;
    FT_GlyphSlot g = face->glyph;
    // The advance comes in 64ths of a pixel; adding 32 rounds to the nearest: 500 gives 532 >> 6 =
    // 8.
    out.advance = int((g->advance.x + 32) >> 6);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.width = int(g->bitmap.width);
    out.rows = int(g->bitmap.rows);
    out.pixels.assign(std::size_t(out.width) * std::size_t(out.rows), 0);
    // Copied row by row because pitch, the step between rows in the buffer, can be larger than the
    // width.
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[std::size_t(y * out.width + x)] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    return true;
}

} // namespace

CompiledFont compileFont(const std::string& faceDir, const FontStyle& style)
{
    CompiledFont result;
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        result.error = "cannot start FreeType";
        return result;
    }
    std::string path = faceDir + "/" + style.faceFile;
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        result.error = "cannot open face " + path;
        return result;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(style.pixelSize));

    std::vector<Rendered> glyphs(kLastChar - kFirstChar + 1);
    int maxAbove = 0, maxBelow = 0;
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        Rendered& r = glyphs[std::size_t(c - kFirstChar)];
        // A failed character stays blank but still gets a table entry below, which keeps entries
        // in step with character codes.
        if (!render(face, c, r))
            continue;
        if (r.rows > 0) {
            maxAbove = std::max(maxAbove, r.top);
            maxBelow = std::max(maxBelow, r.rows - r.top);
        }
    }
    Rendered space;
    render(face, ' ', space);
    result.spaceWidth = space.advance;
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // The baseline leaves the ink of every glyph inside the line, the spare
    // rows split evenly with the odd one below.
    int spare = style.lineHeight - maxAbove - maxBelow;
    // With line height 16, 11 rows above and 2 below, 3 are spare and the baseline is 12. If the
    // ink is taller than the line, the top is kept and the lowest rows are clipped.
    result.baseline = spare >= 0 ? maxAbove + spare / 2 : maxAbove;

    std::vector<uint8_t> table, data;
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        const Rendered& r = glyphs[std::size_t(c - kFirstChar)];
        int w = std::max(1, r.advance);
        GlyphPlacement place = placeGlyph(r.left, r.width, r.top, result.baseline, w);
        std::vector<uint8_t> box(std::size_t(w * style.lineHeight), 0);
        for (int y = 0; y < r.rows; ++y) {
            for (int x = 0; x < r.width; ++x) {
                int v = r.pixels[std::size_t(y * r.width + x)];
                // Counted before clipping, so clippedInk can be read as a share of it.
                result.totalInk += v;
                int bx = place.left + x, by = place.top + y;
                if (bx < 0 || bx >= w || by < 0 || by >= style.lineHeight) {
                    result.clippedInk += v;
                    continue;
                }
                box[std::size_t(by * w + bx)] = uint8_t(quantise(v));
            }
        }
        std::vector<uint8_t> runs = encodeRuns(box);
        // The table stores lengths, not offsets: a glyph's data starts at the sum of the lengths
        // before it.
        putVarInt(table, uint32_t(runs.size()));
        putVarInt(table, uint32_t(w));
        data.insert(data.end(), runs.begin(), runs.end());
    }

    putVarInt(result.bytes, uint32_t(result.spaceWidth));
    putVarInt(result.bytes, uint32_t(style.lineHeight));
    putVarInt(result.bytes, uint32_t(result.baseline));
    putVarInt(result.bytes, kFirstChar);
    putVarInt(result.bytes, kLastChar);
    result.bytes.insert(result.bytes.end(), table.begin(), table.end());
    putVarInt(result.bytes, uint32_t(data.size()));
    result.bytes.insert(result.bytes.end(), data.begin(), data.end());
    return result;
}

} // namespace fontc
