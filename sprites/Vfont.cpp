#include "sprites/Vfont.h"

#include "runtime/Fixed.h"
#include "runtime/StringBuffer.h"
#include "sprites/PixelWord.h"

#include "runtime/Assert.h"
#include <algorithm>
#include <cstdio>

namespace {
Ref<Vfont> s_defaultFont;

// Character codes a text can hold (signed bytes) all lie below 256; a longer
// glyph than this would be a box of more than 64 K pixels coded one per byte.
// Widths, the space width and the line height fit the 16-bit width table,
// so a pixel size stays within the 15 integer bits of a fixed-point pen.
constexpr int32_t kMaxCharCode = 255;
constexpr int32_t kMaxGlyphBytes = 0x10000;
constexpr int32_t kMaxWidth = 0x7FFF;
} // namespace

void setDefaultFont(Ref<Vfont> font) { s_defaultFont = font; }
Ref<Vfont> getDefaultFont() { return s_defaultFont; }

Vfont::Vfont() = default;
Vfont::~Vfont() = default;

int32_t Vfont::charWidth(int32_t c)
{
    if ((c & 0xFF) == 32)
        return m_spaceWidth;
    if (c < m_firstChar || c > m_lastChar)
        return 0;
    int32_t i = c - m_firstChar;
    return i < m_widths.length() ? m_widths[i] : 0;
}

void Vfont::drawChar(int32_t c, IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top,
    int32_t right, int32_t bottom, int32_t x, int32_t y, int32_t color, int32_t opacity)
{
    if (c < m_firstChar || c > m_lastChar)
        return;
    int32_t i = c - m_firstChar;
    if (i + 1 >= m_glyphOffsets.length() || i >= m_widths.length())
        return;
    // Runs past the data (a short file) or past the glyph box are clipped.
    int32_t start = m_glyphOffsets[i];
    int32_t end = std::min(m_glyphOffsets[i + 1], m_glyphData.length());
    int32_t w = m_widths[i];
    if (start >= end || w <= 0 || left >= right || top >= bottom)
        return;
    VERIFY(left >= 0 && top >= 0 && right <= stride && bottom <= height && int64_t(bottom) * stride <= pixels.length());

    int32_t* buffer = pixels.data();
    const uint8_t* run = m_glyphData.data() + start;
    const uint8_t* runEnd = m_glyphData.data() + end;
    int32_t x0 = x >> 15;
    int32_t rowEnd = x0 + w;
    int32_t boxBottom = (y >> 15) + m_lineHeight;
    int32_t px = x0;
    int32_t py = y >> 15;
    bool scaled = opacity != fx::kOne;
    const uint32_t halfColor = pixel::half(uint32_t(color));
    // One pass over the runs: transparent runs only move the pen; each drawn
    // pixel is clip-tested on its own so the runs need no pre-clipping.
    for (; run < runEnd && py < boxBottom; ++run) {
        int32_t n = *run >> 4;
        if (n == 0)
            n = 16;
        int32_t a = *run & 15;
        if (scaled)
            a = (a * opacity) >> 15;
        if (a == 0) {
            px += n;
            while (px >= rowEnd) {
                px -= w;
                py += 1;
            }
            continue;
        }
        for (; n > 0; --n) {
            if (px >= left && px < right && py >= top && py < bottom) {
                int32_t& p = buffer[py * stride + px];
                // A partly covered pixel moves each channel a sixteenths of
                // the way towards the colour.
                if (a == 15)
                    p = color;
                else if (a == 7 || a == 8)
                    p = int32_t(pixel::half(uint32_t(p)) + halfColor);
                else
                    p = pixel::mix<4>(p, color, a);
                if (!scaled && px < right - 1 && py < bottom - 1) {
                    int32_t& q = buffer[(py + 1) * stride + px + 1];
                    uint32_t under = uint32_t(q);
                    if (a > 7)
                        q = int32_t(pixel::half(under));
                    else
                        q = int32_t(pixel::rgbOf(under) - pixel::quarter(under));
                }
            }
            if (++px == rowEnd) {
                px = x0;
                if (++py >= boxBottom)
                    break;
            }
        }
    }
}

int32_t Vfont::getLineHeight() { return m_lineHeight; }

bool Vfont::load(Ref<String> name)
{
    Ref<StringBuffer> path = create<StringBuffer>(str("/"));
    path->append(name);
    m_stream = InputStream::open(path->toString());
    if (!m_stream)
        return false;

    // A size out of range ends the file there, as if it had been cut short:
    // the sizes before it stay, it and everything after it are missing.
    bool cut = false;
    auto size = [&](const char* what, int32_t limit) {
        int32_t v = cut ? -1 : readVarInt();
        if (v > limit) {
            std::printf("Font %s: %s %d out of range, the rest ignored\n", name ? name->chars() : "", what, v);
            cut = true;
            v = -1;
        }
        return std::max(0, v);
    };
    m_spaceWidth = size("space width", kMaxWidth);
    m_tabWidth = 8 * m_spaceWidth;
    m_lineHeight = size("line height", kMaxWidth);
    m_spare = cut ? -1 : readVarInt();
    m_firstChar = cut ? -1 : readVarInt();
    m_lastChar = cut ? -1 : readVarInt();
    // Both ends are checked before the count is formed, so it cannot overflow.
    bool inRange = m_firstChar >= 0 && m_lastChar <= kMaxCharCode && m_lastChar >= m_firstChar;
    int32_t n = inRange ? m_lastChar - m_firstChar + 1 : 0;
    if (!inRange) {
        // An empty range (last = first - 1) or a file that ended is no
        // damage; anything else gets one line.
        if (m_firstChar >= 0 && m_lastChar >= 0 && (m_lastChar < m_firstChar - 1 || m_lastChar > kMaxCharCode))
            std::printf(
                "Font %s: character range %d..%d ignored\n", name ? name->chars() : "", m_firstChar, m_lastChar);
        m_firstChar = 1;
        m_lastChar = 0;
    }

    bool damaged = false;
    int32_t total = 0;
    if (n > 0) {
        m_glyphOffsets = allocInt(n + 1);
        m_widths = allocShort(n);
        for (int32_t i = 0; i < n; ++i) {
            m_glyphOffsets[i] = total;
            if (damaged)
                continue;
            int32_t len = readVarInt();
            int32_t width = len > 0 ? readVarInt() : 0;
            if (len < 0 || len > kMaxGlyphBytes || width < 0 || width > kMaxWidth) {
                // The table ends early or is damaged: the rest has no glyphs.
                damaged = true;
                continue;
            }
            total += len;
            m_widths[i] = int16_t(width);
        }
        m_glyphOffsets[n] = total;
    }

    // The data never needs to be longer than the glyphs it holds.
    int32_t dataLength = damaged || cut ? -1 : readVarInt();
    dataLength = std::min(dataLength, total);
    if (dataLength > 0) {
        m_glyphData = allocByte(dataLength);
        int32_t got = 0;
        while (got < dataLength) {
            int32_t count = m_stream->read(m_glyphData, got, dataLength - got);
            if (count <= 0)
                break;
            got += count;
        }
        if (got < dataLength) {
            // A short file: keep the bytes that arrived; drawChar clips the
            // glyphs that run past them.
            ByteArray kept = allocByte(got);
            std::copy(m_glyphData.data(), m_glyphData.data() + got, kept.data());
            m_glyphData = kept;
        }
    }

    m_stream->close();
    m_stream = nullptr;
    return true;
}

int32_t Vfont::readByte() { return m_stream ? m_stream->readByte() : -1; }

int32_t Vfont::readVarInt()
{
    int32_t b = readByte();
    if (b < 128)
        return b;
    int64_t value = b & 127;
    for (;;) {
        b = readByte();
        if (b < 0)
            return -1;
        // Numbers beyond 31 bits only come from damaged files: keep them
        // large without overflowing.
        value = std::min<int64_t>(value * 128 + (b & 127), 0x7FFFFFFF);
        if (b < 128)
            return int32_t(value);
    }
}

int32_t Vfont::stringWidth(Ref<String> s)
{
    if (!s)
        return 0;
    const char* chars = s->chars();
    int32_t n = s->length();
    int32_t width = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t c = int8_t(chars[i]);
        width = fx::clamp32(int64_t(width) + (c == 9 ? tabAdvance(width) : charWidth(c)));
    }
    return width;
}

int32_t Vfont::tabAdvance(int32_t x)
{
    if (m_tabWidth <= 0)
        return 0;
    return m_tabWidth - (x % m_tabWidth);
}
