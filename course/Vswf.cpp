#include "course/Vswf.h"

#include "course/SmallDivision.h"
#include "runtime/Fixed.h"
#include "runtime/StringBuffer.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int32_t kBufferBytes = 128;
constexpr int32_t kTagEnd = 0;
constexpr int32_t kTagDefineShape = 2;
constexpr int32_t kTagDefineShape2 = 22;
constexpr int32_t kTagDefineShape3 = 32;

// Wrapping 32-bit arithmetic: the pen transform is plain 32-bit products, and
// a hostile file must not make that undefined.
inline int32_t wrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
} // namespace

inline int32_t Vswf::nextByte()
{
    m_filePosition += 1;
    if (m_bufferIndex == m_bufferCount)
        return refill();
    return m_buffer[m_bufferIndex++];
}

inline uint32_t Vswf::bits(int32_t n)
{
    int32_t count = m_bitCount;
    uint32_t held = uint32_t(m_bitBuffer);
    uint32_t result = 0;
    while (n > count) {
        n -= count;
        if (n < 32)
            result |= held << n;
        held = uint32_t(nextByte()) & 0xFF; // past the end: all ones
        count = 8;
    }
    if (n > 0) {
        count -= n;
        result |= held >> count;
        held &= (1u << count) - 1;
    }
    m_bitCount = count;
    m_bitBuffer = int32_t(held);
    return result;
}

inline int32_t Vswf::signedBits(int32_t n)
{
    if (n <= 0)
        return 0;
    uint32_t v = bits(n);
    uint32_t sign = uint32_t(1) << (n - 1);
    return int32_t((v ^ sign) - sign);
}

inline void Vswf::pen(int32_t dx, int32_t dy)
{
    m_twipX = wrapAdd(m_twipX, dx);
    m_twipY = wrapAdd(m_twipY, dy);
    m_pixelPenX = wrapAdd(wrapAdd(wrapMul(m_a, m_twipX), wrapMul(m_b, m_twipY)), m_centreX);
    m_pixelPenY = wrapAdd(wrapAdd(wrapMul(m_c, m_twipX), wrapMul(m_d, m_twipY)), m_centreY);
}

inline void Vswf::moveBy(int32_t n)
{
    int32_t dx = signedBits(n);
    int32_t dy = signedBits(n);
    pen(dx, dy);
}

Vswf::Vswf()
{
    m_fillIndexes = allocInt(16);
    m_buffer = allocByte(kBufferBytes);
}

Vswf::~Vswf() = default;

namespace {
// The chord test in integers of type I. 64 bits hold any input; 32 bits hold
// the chords shorter than 128 pixels of points within 16384 pixels of 0
// (every sum and product below but the last stays under 2^31), which are
// nearly all of a curve's, at a fraction of the cost on ARMv5 (a 64-bit
// division alone is some 150 instructions there).
template <typename I>
int32_t chordDistanceIn(I px, I py, I ax, I ay, I bx, I by)
{
    I dx = bx - ax;
    I dy = by - ay;
    if (dx == 0 && dy == 0)
        return 0x7FFFFFFF;
    I along = dy * (py - ay) + dx * (px - ax);
    I length = dx * dx + dy * dy;
    // t = along * 1.0 / length must lie in 0 .. 32767: past either end of the
    // chord there is no quotient to take (along * 32768 <= -length, written
    // so that it cannot overflow).
    if (along >= length || (along < 0 && -along >= (length + 32767) >> 15))
        return 0x7FFFFFFF;
    I t;
    if constexpr (sizeof(I) == sizeof(int32_t))
        t = length <= smalldivision::kLargestDivisor ? smalldivision::divide(along * 32768, length)
                                                     : (along * 32768) / length;
    else
        t = (along * 32768) / length;
    I ex = ((t * dx) >> 15) - px + ax;
    I ey = ((t * dy) >> 15) - py + ay;
    return int32_t(std::min<int64_t>(int64_t(ex) * ex + int64_t(ey) * ey, 0x7FFFFFFF));
}

inline bool within16384(int32_t v) { return v >= -16384 && v < 16384; }
inline bool within128(int32_t v) { return v > -128 && v < 128; }

// The chord test of points within 16384 pixels of 0, in whichever width
// holds it exactly.
int32_t chordTestNear(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    if ((px == ax && py == ay) || (px == bx && py == by))
        return 0;
    if (within128(bx - ax) && within128(by - ay))
        return chordDistanceIn<int32_t>(px, py, ax, ay, bx, by);
    return chordDistanceIn<int64_t>(px, py, ax, ay, bx, by);
}

// The chord test of any points.
int32_t chordTest(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    if (within16384(px) && within16384(py) && within16384(ax) && within16384(ay) && within16384(bx)
        && within16384(by))
        return chordTestNear(px, py, ax, ay, bx, by);
    if ((px == ax && py == ay) || (px == bx && py == by))
        return 0;
    return chordDistanceIn<int64_t>(px, py, ax, ay, bx, by);
}

// Points within this many fixed-point pixels of 0 (16384 pixels) halve in
// 32 bits: no sum of two of them overflows.
constexpr int32_t kHalvingLimit = 1 << 29;
inline bool halvesIn32(int32_t v) { return v >= -kHalvingLimit && v < kHalvingLimit; }
} // namespace

int32_t Vswf::chordDistance(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return chordTest(px, py, ax, ay, bx, by);
}

int32_t Vswf::readByte()
{
    alignBits();
    return readRawByte();
}

int32_t Vswf::readBits(int32_t n) { return int32_t(bits(n)); }

int32_t Vswf::readColor(int32_t version)
{
    int32_t r = readByte() & 0xFF;
    int32_t g = readByte() & 0xFF;
    int32_t b = readByte() & 0xFF;
    int32_t a = version == 3 ? readByte() & 0xFF : 0;
    return int32_t((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b));
}

int32_t Vswf::readInt()
{
    // The mask stops the -1 that readShort() returns at the end of the file from overwriting the
    // high half.
    uint32_t low = uint32_t(readShort()) & 0xFFFF;
    uint32_t high = uint32_t(readShort()) & 0xFFFF;
    return int32_t(low | (high << 16));
}

void Vswf::readMatrix()
{
    alignBits();
    // The first two pairs are present only when their flag bit is set; the last pair is always
    // there.
    if (readBits(1)) {
        int32_t n = readBits(5);
        readBits(n);
        readBits(n);
    }
    if (readBits(1)) {
        int32_t n = readBits(5);
        readBits(n);
        readBits(n);
    }
    int32_t n = readBits(5);
    readBits(n);
    readBits(n);
}

void Vswf::readRect()
{
    alignBits();
    int32_t n = readBits(5);
    for (int32_t& field : m_rect)
        field = readSignedBits(n);
}

int32_t Vswf::readSignedBits(int32_t n) { return signedBits(n); }

int32_t Vswf::readShort()
{
    int32_t low = readByte();
    int32_t high = readByte();
    if (low < 0)
        return -1;
    return low | (high << 8);
}

int32_t Vswf::readTagHeader()
{
    int32_t value = readShort();
    // The low six bits hold the length, and 63 announces a 32-bit length after the header. So 191
    // is code 2 with a long length.
    int32_t code = value >> 6;
    int64_t length = value & 63;
    if (length == 63)
        length = uint32_t(readInt());
    // m_filePosition is already past the header here, so the sum is the position just after the
    // tag's body.
    m_tagEnd = int32_t(std::min<int64_t>(int64_t(m_filePosition) + length, 0x7FFFFFFF));
    return code;
}

void Vswf::alignBits()
{
    m_bitBuffer = 0;
    m_bitCount = 0;
}

void Vswf::lineTo(int32_t dx, int32_t dy)
{
    int32_t x0 = m_pixelPenX;
    int32_t y0 = m_pixelPenY;
    movePen(dx, dy);
    m_polygon->addLine(x0, y0, m_pixelPenX, m_pixelPenY, m_fill0, m_fill1);
}

void Vswf::load(Ref<Vpolyn> polygon, Ref<String> name, int32_t width, int32_t height, int32_t edgeCapacity,
    int32_t colorCapacity, int32_t angle)
{
    m_polygon = polygon;
    if (!m_polygon)
        return;
    m_polygon->init(width, height, edgeCapacity, colorCapacity);
    if (!readShapeFile(name, angle)) {
        std::fputs("Could not open \n", stdout);
        std::fflush(stdout);
    }
}

bool Vswf::readShapeFile(Ref<String> name, int32_t angle)
{
    // The reader is reused, so buffered bytes and the end flag of the previous file must be
    // cleared before the first read.
    m_filePosition = 0;
    m_bufferIndex = 0;
    m_bufferCount = 0;
    m_bitBuffer = 0;
    m_bitCount = 0;
    m_atEnd = false;
    if (!m_polygon || !name)
        return false;
    Ref<StringBuffer> path = create<StringBuffer>(str("/"));
    path->append(name);
    m_stream = InputStream::open(path->toString());
    if (!m_stream)
        return false;
    for (int32_t i = 0; i < 4; ++i)
        readRawByte();
    readInt();
    readRect();
    // The frame is taken to start at twip 0; only its size matters.
    int64_t frameWidth = int64_t(m_rect[1]) - m_rect[0];
    int64_t frameHeight = int64_t(m_rect[3]) - m_rect[2];
    if (frameWidth > 0 && frameWidth <= 0x7FFFFFFF) {
        // Starting the pen at minus half the frame puts twip (0,0) at the frame's centre, so the
        // matrix rotates about that point and m_centreX and m_centreY then move it to the middle
        // of the map.
        m_originX = int32_t(-frameWidth >> 1);
        m_originY = int32_t(std::clamp<int64_t>(-frameHeight >> 1, INT32_MIN, INT32_MAX));
        int32_t w = m_polygon->getWidth();
        int32_t h = m_polygon->getHeight();
        m_centreX = (w << 15) >> 1;
        m_centreY = (h << 15) >> 1;
        // Pixels per twip with 15 fraction bits, used for both axes. A 256-pixel map and a
        // 5120-twip frame give 8388608 / 5120 = 1638, so a twip count times s is already a
        // fixed-point pixel value.
        int32_t s = int32_t((int64_t(w) << 15) / frameWidth);
        if (angle == 0) {
            m_a = m_d = s;
            m_b = m_c = 0;
        } else {
            int32_t cs = fx::fcos(angle);
            int32_t sn = fx::fsin(angle);
            m_a = fx::fmul(s, cs);
            m_b = fx::fmul(s, -sn);
            m_c = fx::fmul(s, sn);
            m_d = fx::fmul(s, cs);
        }
        readShort();
        readShort();
        readTags();
    }
    // A frame without width has no scale: the file draws nothing.
    m_polygon->endEdges();
    m_stream->close();
    m_stream = nullptr;
    return true;
}

void Vswf::readShape(int32_t version)
{
    m_twipX = m_originX;
    m_twipY = m_originY;
    // A zero move recomputes the pixel pen from the twip pen just reset, so an edge that comes
    // before any move record starts at the right place.
    movePen(0, 0);
    m_fill0 = 0;
    m_fill1 = 0;
    readShort();
    // This overwrites the frame in m_rect, which is harmless only because readShapeFile() has
    // already taken the origin and scale from it.
    readRect();
    readStyles(version);
    m_fillBits = readBits(4);
    m_lineBits = readBits(4);
    while (!readShapeRecord(version)) { }
}

// Turns a 1-based style index into the polygon's colour index. The array can be longer than the
// current style list, so m_fillCount is the limit that keeps out entries of an earlier list.
int32_t Vswf::fillEntry(int32_t index)
{
    // An index beyond the current style array gives no fill.
    if (index < 1 || index > m_fillCount || index >= m_fillIndexes.length())
        return 0;
    return m_fillIndexes[index];
}

bool Vswf::readShapeRecord(int32_t version)
{
    // The records of a hole file are read through the inline paths of the
    // bit and pen operations: a file holds some 5000 records.
    if (m_atEnd)
        return true;
    // The record's first six bits: the edge flag, then the style change's
    // five flags or the edge's straight flag and 4-bit width.
    int32_t head = int32_t(bits(6));
    if ((head & 0x20) == 0) {
        int32_t flags = head;
        if (flags == 0)
            return true;
        if (flags & 1) {
            m_twipX = m_originX;
            m_twipY = m_originY;
            moveBy(int32_t(bits(5)));
        }
        if (flags & 2)
            m_fill0 = fillEntry(int32_t(bits(m_fillBits)));
        if (flags & 4)
            m_fill1 = fillEntry(int32_t(bits(m_fillBits)));
        if (flags & 8)
            bits(m_lineBits);
        if (flags & 16) {
            readStyles(version);
            m_fillBits = int32_t(bits(4));
            m_lineBits = int32_t(bits(4));
        }
        return m_atEnd;
    }
    bool straight = (head & 0x10) != 0;
    int32_t n = (head & 0xF) + 2;
    if (straight) {
        int32_t dx = 0;
        int32_t dy = 0;
        if (bits(1)) {
            dx = signedBits(n);
            dy = signedBits(n);
        } else if (bits(1)) {
            dy = signedBits(n);
        } else {
            dx = signedBits(n);
        }
        if (!m_atEnd) {
            int32_t x0 = m_pixelPenX;
            int32_t y0 = m_pixelPenY;
            pen(dx, dy);
            m_polygon->addLine(x0, y0, m_pixelPenX, m_pixelPenY, m_fill0, m_fill1);
        }
    } else {
        int32_t x0 = m_pixelPenX;
        int32_t y0 = m_pixelPenY;
        moveBy(n);
        int32_t cx = m_pixelPenX;
        int32_t cy = m_pixelPenY;
        moveBy(n);
        if (!m_atEnd)
            curveTo(x0, y0, cx, cy, m_pixelPenX, m_pixelPenY);
    }
    return m_atEnd;
}

void Vswf::readStyles(int32_t version)
{
    int32_t count = readByte() & 0xFF;
    if (count == 255)
        count = readShort() & 0xFFFF;
    // At the end of the file the count reads as 65535; zero avoids allocating for styles that do
    // not exist.
    if (m_atEnd)
        count = 0;
    // Entry 0 is unused because indexes start at 1: 16 entries serve 15 styles, and a sixteenth
    // style needs 17.
    if (m_fillIndexes.length() <= count)
        m_fillIndexes = allocInt(count + 1);
    m_fillCount = count;
    for (int32_t i = 1; i <= count && !m_atEnd; ++i) {
        int32_t type = readByte();
        // Gradient and bitmap fills are parsed only to keep the cursor in step; they add no colour
        // to the polygon.
        if (type & 0x10) {
            readMatrix();
            int32_t records = readByte() & 0xFF;
            for (int32_t j = 0; j < records && !m_atEnd; ++j) {
                readByte();
                readColor(version);
            }
        } else if (type & 0x40) {
            readShort();
            readMatrix();
        } else {
            int32_t color = readColor(version);
            if (!m_atEnd)
                m_fillIndexes[i] = m_polygon->addColor(color);
        }
    }
    int32_t lines = readByte() & 0xFF;
    if (lines == 255)
        lines = readShort() & 0xFFFF;
    for (int32_t i = 0; i < lines && !m_atEnd; ++i) {
        readShort();
        readColor(version);
    }
}

void Vswf::readTags()
{
    while (!m_atEnd) {
        int32_t code = readTagHeader();
        // Besides the end tag this catches negative codes, which come from a header cut off by the
        // end of the file.
        if (code <= kTagEnd || m_atEnd)
            return;
        if (code == kTagDefineShape2)
            readShape(2);
        else if (code == kTagDefineShape)
            readShape(0);
        else if (code == kTagDefineShape3)
            readShape(3);
        else
            while (m_filePosition < m_tagEnd && !m_atEnd)
                readRawByte();
    }
}

void Vswf::curveTo(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t x1, int32_t y1)
{
    // Every point of the subdivision lies among the three given ones.
    if (halvesIn32(x0) && halvesIn32(y0) && halvesIn32(cx) && halvesIn32(cy) && halvesIn32(x1) && halvesIn32(y1))
        flatten<int32_t>(x0, y0, cx, cy, x1, y1, 0);
    else
        flatten<int64_t>(x0, y0, cx, cy, x1, y1, 0);
}

// Halvings by arithmetic shifts in integers of type I, wide enough that no
// sum overflows.
template <typename I>
void Vswf::flatten(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t x1, int32_t y1, int32_t depth)
{
    int32_t row0 = y0 >> 15;
    int32_t row1 = y1 >> 15;
    int32_t rowC = cy >> 15;
    int32_t rows = row0 - row1; // rows lie within +-65536
    if ((rows >= -1 && rows <= 1 && (rowC == row0 || rowC == row1)) || depth >= kMaxCurveDepth) {
        m_polygon->addLine(x0, y0, x1, y1, m_fill0, m_fill1);
        return;
    }
    int32_t m01x = int32_t((I(x0) + cx) >> 1);
    int32_t m01y = int32_t((I(y0) + cy) >> 1);
    int32_t m12x = int32_t((I(cx) + x1) >> 1);
    int32_t m12y = int32_t((I(cy) + y1) >> 1);
    int32_t mx = int32_t((I(m01x) + m12x) >> 1);
    int32_t my = int32_t((I(m01y) + m12y) >> 1);
    // In 32 bits every point lies within 16384 pixels of 0.
    int32_t distance = sizeof(I) == sizeof(int32_t)
        ? chordTestNear(mx >> 15, my >> 15, x0 >> 15, y0 >> 15, x1 >> 15, y1 >> 15)
        : chordTest(mx >> 15, my >> 15, x0 >> 15, y0 >> 15, x1 >> 15, y1 >> 15);
    if (distance == 0) {
        m_polygon->addLine(x0, y0, x1, y1, m_fill0, m_fill1);
        return;
    }
    flatten<I>(x0, y0, m01x, m01y, mx, my, depth + 1);
    flatten<I>(mx, my, m12x, m12y, x1, y1, depth + 1);
}

int32_t Vswf::readRawByte() { return nextByte(); }

int32_t Vswf::refill()
{
    int32_t left = kMaxFileBytes - (m_filePosition - 1); // the buffer is empty: all read is used
    int32_t got = m_stream && left > 0 ? m_stream->read(m_buffer, 0, std::min(kBufferBytes, left)) : -1;
    m_bufferIndex = 0;
    m_bufferCount = std::max(got, 0);
    if (m_bufferCount == 0) {
        m_atEnd = true;
        return -1;
    }
    return m_buffer[m_bufferIndex++];
}

void Vswf::moveByDelta(int32_t n) { moveBy(n); }

void Vswf::movePen(int32_t dx, int32_t dy) { pen(dx, dy); }
