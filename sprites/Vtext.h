#pragma once

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "runtime/StringBuffer.h"
#include "sprites/Vfont.h"
#include "sprites/Vsprite.h"

#include <cstdint>

// The most bytes loadText reads of a text file: 64 KiB, over fifty screens
// of help text even on the largest screen (the game's help is under 3 KB).
// The rest of a longer file is left unread.
constexpr int32_t kMaxTextFileBytes = 0x10000;

// A sprite showing a String (lines separated by line feeds, tab stops every
// eight space widths) in a bitmap font, followed on the last line by an
// optional number field: a fixed-capacity buffer of characters that can be set
// from an integer and counted up and down in place. The sprite sizes itself
// to its content (a one-pixel left margin included) after every change.
// m_color is the background (0: transparent); the characters use m_textColor.
class Vtext : public Vsprite {
public:
    // Both take the default font and the default text colour.
    Vtext();
    explicit Vtext(Ref<String> text);
    ~Vtext() override;

    // Overrides of Vsprite.
    // Includes a sum of the characters so a change of text redraws.
    int32_t changeKey(int32_t absX, int32_t absY, int32_t absScale) override;
    // Background, then the text and the number field; children are not drawn.
    void draw(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
        int32_t bottom) override;
    // The text shown (may be null).
    Ref<String> toString() override;

    virtual void decrementNumber();
    // The number field read as decimal, most significant character first.
    virtual int32_t getNumber();
    // Adds 1 in place; a full field of nines wraps to zeros.
    virtual void incrementNumber();
    // Sets width, height and the character sum from the text and the field.
    virtual void measure();
    // The field takes the last capacity characters of s.
    virtual void setNumberText(Ref<String> s);
    // The field shows n (not negative) in decimal, its lowest digits when it
    // has more digits than the capacity.
    virtual void setNumber(int32_t n);
    // A new zeroed field of n characters; widens the sprite by n digit widths.
    virtual void setNumberWidth(int32_t n);
    // Reads the file "/" + name, at most its first kMaxTextFileBytes, and
    // wraps it to the current width; a missing file (or one that is not a
    // regular file) leaves the sprite unchanged.
    virtual void loadText(Ref<String> name);
    virtual void setFontAndText(Ref<Vfont> font, Ref<String> text);
    virtual void setText(Ref<String> text);
    // Turns blanks of sb into line feeds so no line is wider than the current
    // width (a longer word stays whole), then shows sb's text.
    virtual void wrapText(Ref<StringBuffer> sb);
    // 0xAARRGGBB.
    virtual void setTextColor(int32_t color);

    Ref<Vfont> m_font;
    // Characters of the number field, last shown first (entry 0 is rightmost).
    ByteArray m_digits;
    int32_t m_digitCount;
    int32_t m_digitCapacity;
    Ref<String> m_text;
    int32_t m_textColor;
    int32_t m_textSum;
};

// The colour of the characters of every new text sprite (0xAARRGGBB).
void setDefaultTextColor(int32_t color);
int32_t getDefaultTextColor();
