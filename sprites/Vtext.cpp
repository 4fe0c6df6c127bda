/*
 * Lays out a string in a bitmap font, with an optional run of digits after its last line, and
 * paints both. measure and draw walk the same characters with the same margin, tab and line-feed
 * rules, so a change to one walk needs the same change in the other. Wrapping takes the current
 * width as its limit and writes its breaks into the text, so neither walk has to know about it. A
 * caller therefore sets the width before wrapping, and the field's capacity before its number.
 */
#include "sprites/Vtext.h"

#include "runtime/Files.h"
#include "runtime/Fixed.h"

#include <algorithm>

namespace {
int32_t s_defaultTextColor = int32_t(0xFFFFFFFF);
}

void setDefaultTextColor(int32_t color) { s_defaultTextColor = color; }
int32_t getDefaultTextColor() { return s_defaultTextColor; }

// Font and colour are copied here, so later changes of the defaults reach only sprites made
// afterwards.
Vtext::Vtext()
{
    m_font = getDefaultFont();
    m_textColor = s_defaultTextColor;
}

Vtext::Vtext(Ref<String> text)
    : Vtext()
{
    // The delegated constructor has already set the font, which measure needs to size this text.
    setText(text);
}

Vtext::~Vtext() = default;

int32_t Vtext::changeKey(int32_t absX, int32_t absY, int32_t absScale)
{
    // Unsigned arithmetic lets the key wrap. With the second shift below, one step of height or
    // absY moves the key by 1024 and one of the character sum by 8.
    uint32_t inner = uint32_t(m_textSum) + ((uint32_t(m_height) + uint32_t(absY)) << 7);
    uint32_t key = uint32_t(m_width) + (inner << 3) + uint32_t(m_pictureIndex) + uint32_t(m_color) + uint32_t(m_opacity)
        + uint32_t(absX) + uint32_t(absScale);
    return int32_t(key);
}

void Vtext::draw(
    IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    fillRect(pixels, stride, height, left, top, right, bottom, m_color);
    Vfont* font = m_font.get();
    if (!font)
        return;
    int32_t lineHeight = font->getLineHeight();
    // The pen moves in 64 bits: a long text runs past the 65,536 pixels a
    // fixed-point position can hold, and only what lies in the clip is drawn.
    const int64_t startX = int64_t(m_absX) + fx::kOne;
    int64_t penX = startX;
    int64_t penY = m_absY;
    auto drawAt = [&](int32_t c) {
        if (penX >= INT32_MIN && penX <= INT32_MAX && penY >= INT32_MIN && penY <= INT32_MAX)
            font->drawChar(c, pixels, stride, height, left, top, right, bottom, int32_t(penX), int32_t(penY),
                m_textColor, m_opacity);
    };
    if (m_text) {
        const char* chars = m_text->chars();
        int32_t n = m_text->length();
        for (int32_t i = 0; i < n; ++i) {
            // Bytes above 127 become negative codes, here as in measure, so drawing and sizing ask
            // the font for the same character.
            int32_t c = int8_t(chars[i]);
            if (c == 10) {
                penY += int64_t(lineHeight) << 15;
                penX = startX;
                if (bottom < (penY >> 15))
                    break;
                continue;
            }
            if (c == 9) {
                // The distance from m_absX includes the one-pixel margin, matching measure, whose
                // w starts at 1; otherwise tab stops would differ from the measured ones.
                penX += int64_t(font->tabAdvance(fx::clamp32((penX - m_absX) >> 15))) << 15;
                continue;
            }
            int32_t w = font->charWidth(c);
            if (w == 0)
                continue;
            int64_t column = penX >> 15;
            // Skips characters outside the clip but still advances the pen. With a line height of
            // 13 and top 100, a line at 87 ends just above the clip and is skipped, while one at
            // 88 is drawn.
            if (c != 32 && column < right && column + w > left && (penY >> 15) > top - lineHeight)
                drawAt(c);
            penX += int64_t(w) << 15;
        }
    }
    for (int32_t i = m_digitCount - 1; i >= 0; --i) {
        int32_t c = int8_t(m_digits[i]);
        int32_t w = font->charWidth(c);
        if (c != 32 && w != 0)
            drawAt(c);
        penX += int64_t(w) << 15;
    }
}

Ref<String> Vtext::toString() { return m_text; }

// Rebuilds the field from its value, so it can get shorter: 100 becomes 99 with two digits.
void Vtext::decrementNumber() { setNumber(int32_t(uint32_t(getNumber()) - 1)); }

int32_t Vtext::getNumber()
{
    // Wrapping: a field of more digits than an int holds (or of other
    // characters) reads as some number rather than overflowing.
    uint32_t n = 0;
    // Starts at the leftmost digit, the highest index: entries '5', '4', '2' give 2, 24, then 245.
    for (int32_t i = m_digitCount - 1; i >= 0; --i)
        n = n * 10 + uint32_t(m_digits[i] - 48);
    return int32_t(n);
}

void Vtext::incrementNumber()
{
    // An empty field has no entry 0 to count up.
    if (m_digitCount == 0)
        return;
    for (int32_t i = 0;;) {
        if (m_digits[i] + 1 < '9' + 1) {
            m_digits[i] = uint8_t(m_digits[i] + 1);
            break;
        }
        // A nine becomes zero and carries to the next entry on the left: 199 ends as 200. With
        // capacity 3, 99 grows to 100.
        m_digits[i] = '0';
        if (++i < m_digitCount)
            continue;
        // Carry out of the leftmost character: grow when there is room,
        // otherwise the full field wraps to zeros.
        if (m_digitCount < m_digitCapacity) {
            m_digits[m_digitCount++] = '1';
        }
        break;
    }
    measure();
}

void Vtext::measure()
{
    m_textSum = 0;
    // Without a text or a font the old size stays, digits included.
    if (!m_text || !m_font)
        return;
    Vfont* font = m_font.get();
    int32_t lineHeight = font->getLineHeight();
    // Sizes are summed in 64 bits and held at the largest int32; the
    // character sum only feeds the change key and wraps.
    int32_t w = 1;
    int32_t widest = 0;
    int32_t h = lineHeight;
    const char* chars = m_text->chars();
    int32_t n = m_text->length();
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t c = int8_t(chars[i]);
        sum += uint32_t(c);
        if (c == 10) {
            widest = std::max(widest, w);
            w = 1;
            h = fx::clamp32(int64_t(h) + lineHeight);
        } else if (c == 9) {
            w = fx::clamp32(int64_t(w) + font->tabAdvance(w));
        } else {
            w = fx::clamp32(int64_t(w) + font->charWidth(c));
        }
    }
    for (int32_t i = m_digitCount - 1; i >= 0; --i) {
        int32_t c = int8_t(m_digits[i]);
        sum += uint32_t(c);
        w = fx::clamp32(int64_t(w) + font->charWidth(c));
    }
    m_textSum = int32_t(sum);
    // w is now the last line with the number field added, which the loop has not yet compared with
    // widest.
    m_width = std::max(w, widest);
    m_height = h;
}

void Vtext::setNumberText(Ref<String> s)
{
    int32_t length = s ? s->length() : 0;
    int32_t count = std::min(length, m_digitCapacity);
    // Copies backwards from the end: "1234" in a field of three stores '4', '3', '2' and shows
    // 234. A null string empties the field.
    for (int32_t i = 0; i < count; ++i)
        m_digits[i] = uint8_t(s->chars()[length - 1 - i]);
    m_digitCount = count;
    measure();
}

void Vtext::setNumber(int32_t n)
{
    m_digitCount = 0;
    // A field without room shows nothing rather than writing past its end.
    if (m_digitCapacity > 0) {
        // The body runs before the test, so 0 still shows one digit.
        do {
            m_digits[m_digitCount++] = uint8_t('0' + n % 10);
            n /= 10;
        } while (n != 0 && m_digitCount < m_digitCapacity);
    }
    measure();
}

void Vtext::setNumberWidth(int32_t n)
{
    n = std::max(0, n);
    // The old characters are not carried over, so the number has to be set again afterwards.
    m_digits = allocByte(n);
    m_digitCapacity = n;
    // The characters in use can never exceed the new buffer.
    m_digitCount = std::min(m_digitCount, n);
    // Reserves room for a full field; the next measure with a text counts only the digits in use.
    if (m_font)
        m_width = fx::clamp32(int64_t(m_width) + int64_t(n) * m_font->charWidth('0'));
}

void Vtext::loadText(Ref<String> name)
{
    Ref<StringBuffer> path = create<StringBuffer>(str("/"));
    path->append(name);
    Ref<InputStream> stream = InputStream::open(path->toString());
    if (!stream)
        return;
    Ref<StringBuffer> sb = create<StringBuffer>();
    // The limit is tested before the read, so no byte beyond it is taken from the stream.
    for (int32_t b = 0, n = 0; n < kMaxTextFileBytes && (b = stream->readByte()) >= 0; ++n)
        sb->appendChar(char(b));
    stream->close();
    wrapText(sb);
}

void Vtext::setFontAndText(Ref<Vfont> font, Ref<String> text)
{
    // The font goes first because setText measures with it.
    m_font = font;
    setText(text);
}

void Vtext::setText(Ref<String> text)
{
    m_text = text;
    measure();
}

void Vtext::wrapText(Ref<StringBuffer> sb)
{
    if (!m_font)
        m_font = getDefaultFont();
    if (!sb)
        return;
    if (m_font) {
        Vfont* font = m_font.get();
        int32_t limit = m_width;
        int32_t w = 1;
        int32_t lastSpace = -1;
        int32_t afterSpace = 0;
        int32_t n = sb->length();
        for (int32_t i = 0; i < n; ++i) {
            int32_t c = int8_t(sb->chars()[i]);
            if (c == 10) {
                // A blank of a finished line is never turned into a break.
                w = 1;
                lastSpace = -1;
                afterSpace = 0;
                continue;
            }
            w = fx::clamp32(int64_t(w) + font->charWidth(c));
            if (c == 32) {
                lastSpace = i;
                afterSpace = w;
            }
            // The part after the last blank moves to the new line: with limit 50, a blank ending
            // at 45 and w at 52, 7 pixels carry over. Without a blank w stays over the limit, so
            // the next blank becomes the break.
            if (w > limit) {
                w -= afterSpace;
                if (lastSpace >= 0)
                    sb->setCharAt(lastSpace, '\n');
                lastSpace = -1;
                afterSpace = 0;
            }
        }
    }
    // Measuring replaces m_width with the widest resulting line, so set the width again before
    // wrapping another text.
    setText(sb->toString());
}

void Vtext::setTextColor(int32_t color) { m_textColor = color; }
