#pragma once

#include "course/Vpolyn.h"
#include "runtime/Array.h"
#include "runtime/Files.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "sprites/V.h"

#include <cstdint>

// Reads a vector shape file (a subset of uncompressed SWF: shape tags 2, 22
// and 32 with solid fills) and draws every shape in it into a region map. The
// frame is scaled so its width fills the map's pixel width, centred, and
// optionally rotated about the centre. The reader makes no objects of its
// own: its output is the colour table and the crossings of the target map.
//
// Units: pen positions in polygon pixels are fixed point (15 fraction bits);
// shape data is in twips; angles in 1/32768 of a turn.
//
// Damaged files never hang or read out of range: every loop ends at the end
// of the file whatever the lengths in it say; what was drawn so far is kept.
// A file is read no further than kMaxFileBytes.
// One file at a time, game thread only; a reader is reused for many files.
class Vswf : public V {
public:
    Vswf();
    ~Vswf() override;

    // Squared distance (whole pixels) of point p from the chord a-b, or 0 when
    // p is one of its ends; 0x7FFFFFFF when a = b or p does not project onto
    // the chord.
    virtual int32_t chordDistance(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by);
    // Byte-aligned unsigned 8-bit value; -1 past the end of the file.
    virtual int32_t readByte();
    // Unsigned n-bit field (0 <= n <= 31), most significant bit first; bits
    // past the end of the file read as ones.
    virtual int32_t readBits(int32_t n);
    // 0xAARRGGBB; alpha is read for shape version 3 only (else 0).
    virtual int32_t readColor(int32_t version);
    // Byte-aligned unsigned 32-bit value, low half first.
    virtual int32_t readInt();
    // Reads and discards a matrix record.
    virtual void readMatrix();
    // A rectangle record into m_rect (twips).
    virtual void readRect();
    // n-bit field sign-extended from bit n - 1; width 0 gives 0.
    virtual int32_t readSignedBits(int32_t n);
    // Byte-aligned unsigned 16-bit value, low byte first; all ones (-1) when
    // the first byte is past the end of the file.
    virtual int32_t readShort();
    // Tag code (negative at the end of the file); sets m_tagEnd.
    virtual int32_t readTagHeader();
    // Drops the unread bits of the current byte.
    virtual void alignBits();
    // Straight edge by a twip delta from the pen.
    virtual void lineTo(int32_t dx, int32_t dy);
    // Binds the polygon, init()s it, reads "/" + name relative to the program
    // directory. A missing file prints "Could not open " and leaves the
    // polygon empty. Sizes in whole pixels.
    virtual void load(Ref<Vpolyn> polygon, Ref<String> name, int32_t width, int32_t height, int32_t edgeCapacity,
        int32_t colorCapacity, int32_t angle);
    // Reads one file into the bound polygon; true when the file opened. A
    // frame of zero or negative width draws nothing.
    virtual bool readShapeFile(Ref<String> name, int32_t angle);
    // One shape tag: version 0 (code 2), 2 (code 22) or 3 (code 32).
    virtual void readShape(int32_t version);
    // One shape record; true at the end record (and at the end of the file).
    virtual bool readShapeRecord(int32_t version);
    // Fill style array (solid fills become polygon colours) and line styles.
    virtual void readStyles(int32_t version);
    // The tag loop, up to the end tag or the end of the file.
    virtual void readTags();
    // Flattened quadratic curve: start, control and end in fixed-point pixels.
    virtual void curveTo(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t x1, int32_t y1);
    // Next byte 0..255 of the file, or -1 at its end.
    virtual int32_t readRawByte();
    // Reads a signed n-bit dx and dy and moves the pen by them.
    virtual void moveByDelta(int32_t n);
    // Moves the pen by a twip delta and transforms it to polygon pixels.
    virtual void movePen(int32_t dx, int32_t dy);

    // Curves are split at most this deep; deeper pieces become straight edges.
    static constexpr int32_t kMaxCurveDepth = 24;
    // The most bytes read of a file: 1 MiB, ten times the shapes a hole
    // map's 16,900 crossings can take (a hole file of the game is 12 KB);
    // the rest of a longer file reads as its end.
    static constexpr int32_t kMaxFileBytes = 1 << 20;

    int32_t m_bitBuffer;
    int32_t m_bitCount;
    IntArray m_fillIndexes;
    Ref<Vpolyn> m_polygon;
    int32_t m_filePosition;
    int32_t m_fill0;
    int32_t m_fill1;
    Ref<InputStream> m_stream;
    int32_t m_fillBits;
    int32_t m_lineBits;
    int32_t m_tagEnd;
    int32_t m_pixelPenX;
    int32_t m_pixelPenY;
    int32_t m_rect[4]; // xmin, xmax, ymin, ymax
    int32_t m_centreX;
    int32_t m_centreY;
    int32_t m_a;
    int32_t m_b;
    int32_t m_c;
    int32_t m_d;
    int32_t m_twipX;
    int32_t m_twipY;
    int32_t m_originX;
    int32_t m_originY;
    ByteArray m_buffer;
    int32_t m_bufferIndex;
    int32_t m_bufferCount;
    // Fill styles in the current style array (indexes above it give no fill).
    int32_t m_fillCount;
    // Set once a read found the end of the file.
    bool m_atEnd;

private:
    int32_t fillEntry(int32_t index);
    template <typename I>
    void flatten(int32_t x0, int32_t y0, int32_t cx, int32_t cy, int32_t x1, int32_t y1, int32_t depth);
    // What readRawByte, readBits, readSignedBits, moveByDelta and movePen do,
    // inline for the shape records (Vswf.cpp); refill is nextByte's read of
    // the next 128 bytes.
    int32_t nextByte();
    int32_t refill();
    uint32_t bits(int32_t n);
    int32_t signedBits(int32_t n);
    void moveBy(int32_t n);
    void pen(int32_t dx, int32_t dy);
};
