#pragma once

#include "runtime/Array.h"
#include "runtime/Files.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "sprites/V.h"

#include <cstdint>

// A bitmap font of anti-aliased glyphs, stored as runs of 4-bit coverage and
// drawn straight from the runs with a one-pixel drop shadow.
//
// Font file: variable-length numbers (a byte below 128 ends a number, the low
// 7 bits of the bytes before it come first): space width, line height, a
// spare number, first and last character code; per character its glyph length
// in bytes and, when that is not 0, its width; the data length; the glyph
// bytes of all characters in order. A glyph is a sequence of run bytes over a
// box as wide as the character, row after row: length b >> 4 (0 means 16),
// coverage b & 15 (0 transparent, 15 solid).
//
// The reader goes no further than the glyph bytes its table counts, at most
// 256 characters of at most 64 KiB each; a longer file is left unread.
class Vfont : public V {
public:
    Vfont();
    ~Vfont() override;

    // Advance in pixels: the space width for a low byte of 32, 0 outside
    // first..last (c as a signed character code).
    virtual int32_t charWidth(int32_t c);
    // Draws character c with the top-left corner of its box at (x, y), fixed
    // point, clipped to the rectangle (which must lie inside the buffer).
    // color is 0xAARRGGBB; opacity fixed point. At opacity 1.0 every drawn
    // pixel darkens the pixel below and to the right (the drop shadow).
    virtual void drawChar(int32_t c, IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top,
        int32_t right, int32_t bottom, int32_t x, int32_t y, int32_t color, int32_t opacity);
    // Pixels between lines.
    virtual int32_t getLineHeight();
    // Reads the font file "/" + name; false when it cannot be opened. A file
    // that ends early keeps what was read: missing glyphs have no bytes.
    virtual bool load(Ref<String> name);
    // The next byte of the open font file, -1 at the end or when none is open.
    virtual int32_t readByte();
    // The next variable-length number; -1 when the file ends before it does.
    virtual int32_t readVarInt();
    // Sum of the advances; a tab advances to the next stop from the width so
    // far. Line feeds are not treated specially.
    virtual int32_t stringWidth(Ref<String> s);
    // Distance from x (pixels) to the next tab stop; a full tab width when x
    // is on a stop. 0 for a font without a space width.
    virtual int32_t tabAdvance(int32_t x);

    ByteArray m_glyphData;
    int32_t m_spare;
    int32_t m_lineHeight;
    int32_t m_lastChar;
    Ref<InputStream> m_stream;
    int32_t m_firstChar;
    IntArray m_glyphOffsets;
    int32_t m_spaceWidth;
    int32_t m_tabWidth;
    ShortArray m_widths;
};

// The font every new text sprite takes (null until the game sets one).
void setDefaultFont(Ref<Vfont> font);
Ref<Vfont> getDefaultFont();
