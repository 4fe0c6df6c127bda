#include "platform/SystemFont.h"

#include "platform/Screen.h"

#include <cassert>

namespace device {
namespace {

struct Glyph {
    char16_t code;
    uint8_t rows[kSystemFontHeight]; // the top row first, the leftmost pixel in the high bit
};

// U+0020 to U+007E, in order; made from Debian's unifont.hex by the build.
constexpr Glyph kGlyphs[] = {
#include "SystemFontGlyphs.inc"
};
constexpr char16_t kFirst = 0x20;
constexpr char16_t kLast = 0x7E;
static_assert(sizeof kGlyphs / sizeof kGlyphs[0] == kLast - kFirst + 1, "every printable ASCII character");

const Glyph& glyphOf(char16_t c)
{
    if (c < kFirst || c > kLast)
        c = u'?';
    const Glyph& g = kGlyphs[c - kFirst];
    assert(g.code == c);
    return g;
}

} // namespace

int drawSystemText(int x, int y, const std::u16string& text, uint32_t rgb, const RECT& clip)
{
    for (char16_t c : text) {
        if (x >= clip.right)
            break;
        const Glyph& g = glyphOf(c);
        for (int row = 0; row < kSystemFontHeight; ++row) {
            int sy = y + row;
            if (sy < clip.top || sy >= clip.bottom)
                continue;
            // Bold: each pixel also one to the right.
            unsigned bits = unsigned(g.rows[row]) << 1 | g.rows[row];
            for (int column = 0; column < kSystemFontAdvance; ++column) {
                int sx = x + column;
                if ((bits >> (8 - column)) & 1 && sx >= clip.left && sx < clip.right)
                    putPixel(sx, sy, rgb);
            }
        }
        x += kSystemFontAdvance;
    }
    return x;
}

} // namespace device
