// Font files: the input is loaded as the font "font.bin"; text sprites in it
// are measured, word-wrapped (also straight from a text file, as help pages
// are) and drawn, at full and half opacity, partly outside the frame. The
// texts are the game's kind of text, every character code, and the input's
// own bytes.

#include "fuzz/FuzzFiles.h"
#include "runtime/Fixed.h"
#include "sprites/Vfont.h"
#include "sprites/Vtext.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t kFrameW = 120;
constexpr int32_t kFrameH = 90;

Ref<String> textOf(const std::string& s) { return String::copyOf(s.data(), int32_t(s.size())); }

// Lays the sprite out at (x, y) and draws it clipped to the frame.
void drawText(Vtext& text, IntArray& frame, int32_t x, int32_t y, int32_t opacity)
{
    text.setPosition(x, y);
    text.setOpacity(opacity);
    text.renderChangeDetect(0, 0, fx::kOne);
    int32_t l = std::max(0, text.m_left), t = std::max(0, text.m_top);
    int32_t r = std::min(kFrameW, text.m_right), b = std::min(kFrameH, text.m_bottom);
    if (l < r && t < b)
        text.draw(frame, kFrameW, kFrameH, l, t, r, b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeProgramFile("font.bin", data, size);
    Ref<Vfont> font = create<Vfont>();
    font->load(str("font.bin"));

    std::string every;
    for (int c = 1; c < 256; ++c)
        every += char(c);
    const std::string own(reinterpret_cast<const char*>(data), size);
    const std::string texts[] = { "Hole 18:\t+000", "Par 4\n\tStrokes\t3\nWind 12 mph", every, own };

    IntArray frame = allocInt(kFrameW * kFrameH);
    for (const std::string& s : texts) {
        font->stringWidth(textOf(s));
        Ref<Vtext> text = create<Vtext>();
        text->setFontAndText(font, textOf(s));
        text->setNumberWidth(4);
        text->setNumber(1234);
        text->incrementNumber();
        text->decrementNumber();
        text->setNumberText(str("9999"));
        text->incrementNumber();
        text->setNumberWidth(12);
        text->setNumberText(textOf(s));
        text->decrementNumber();
        drawText(*text, frame, 2, 3, fx::kOne);
        drawText(*text, frame, -40, kFrameH - 10, fx::kHalf);

        // Wrapped to a narrow column, as menus and help pages are.
        text->setSize(70, text->m_height);
        text->wrapText(create<StringBuffer>(textOf(s)));
        drawText(*text, frame, 5, -7, fx::kOne);
    }
    for (int32_t x : { -1, 0, 1, 1000, 0x7FFFFFFF })
        font->tabAdvance(x);

    // A text file wrapped as it is read.
    Ref<Vtext> help = create<Vtext>();
    help->setFontAndText(font, nullptr);
    help->setSize(100, 0);
    help->loadText(str("font.bin"));
    drawText(*help, frame, 1, 1, fx::kOne);
    return 0;
}
