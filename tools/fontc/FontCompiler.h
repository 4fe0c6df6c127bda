#pragma once

// Turns a TrueType face into the game's bitmap font format with FreeType:
// anti-aliased, hinted glyphs of printable ASCII placed in boxes one line
// high and one advance wide, coverage quantised to 4 bits and run-coded.

#include <cstdint>
#include <string>
#include <vector>

namespace fontc {

// One of the game's font files and the face and size it is made from.
struct FontStyle {
    const char* fileName; // e.g. "f13.bin"
    const char* faceFile; // file name inside the faces directory
    int pixelSize; // FreeType pixel size (em height in pixels)
    int lineHeight; // pixels between lines = glyph box height
};

// The game's three fonts, smallest first.
const std::vector<FontStyle>& gameFonts();

constexpr int kFirstChar = 33;
constexpr int kLastChar = 126;

// Where one glyph's FreeType bitmap lands in its box.
struct GlyphPlacement {
    int advance; // whole pixels: box width
    int left; // box column of the bitmap's first column
    int top; // box row of the bitmap's first row
    int clippedInk; // sum of 8-bit coverage that falls outside the box
};

struct CompiledFont {
    std::vector<uint8_t> bytes; // the font file
    int spaceWidth = 0;
    int baseline = 0; // box row of the baseline (also the file's spare number)
    int clippedInk = 0; // over all glyphs
    int totalInk = 0;
    std::string error; // empty on success
};

// 4-bit coverage of an 8-bit FreeType coverage value, rounded.
inline int quantise(int coverage) { return (coverage * 15 + 127) / 255; }

// Run bytes for a box of 4-bit coverages (row after row); trailing
// transparent pixels are dropped, an all-transparent box gives one
// transparent pixel so the glyph keeps its width.
std::vector<uint8_t> encodeRuns(const std::vector<uint8_t>& coverage);

// Appends a variable-length number: 7-bit groups, most significant first,
// every byte but the last with bit 7 set.
void putVarInt(std::vector<uint8_t>& out, uint32_t value);

// Compiles faceDir/style.faceFile at style's size.
CompiledFont compileFont(const std::string& faceDir, const FontStyle& style);

// The placement rule shared by the compiler and its checks: the pen at box
// column 0, the baseline at box row baseline; glyphs whose ink starts left of
// the box are moved right onto it, and glyphs that stick out on the right are
// moved left as far as their left side allows.
GlyphPlacement placeGlyph(int bitmapLeft, int bitmapWidth, int bitmapTop, int baseline, int advance);

} // namespace fontc
