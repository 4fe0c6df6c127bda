#include "course/Vswf.h"
#include "course/Vpolyn.h"
#include "course/tests/ShapeFiles.h"
#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using shapetest::ProgramDirectory;

// A reader whose stream is a file of the given bytes.
Ref<Vswf> readerOn(const ProgramDirectory& dir, const std::vector<uint8_t>& bytes)
{
    dir.write("bits", bytes);
    Ref<Vswf> reader = create<Vswf>();
    // Setting the stream directly bypasses load, so reading starts at byte 0 and the positions the
    // tests expect are plain byte counts.
    reader->m_stream = InputStream::open(shapetest::name("bits"));
    return reader;
}

// The obvious model of an MSB-first bit stream: a string of '0' and '1'.
struct BitModel {
    std::string bits;
    size_t at = 0;
    explicit BitModel(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t b : bytes)
            for (int i = 7; i >= 0; --i)
                bits.push_back(((b >> i) & 1) ? '1' : '0');
    }
    uint32_t take(int n)
    {
        uint32_t v = 0;
        // Once the string is used up, each further bit is 1 and the position stays put, matching
        // the all-ones fields expected of the reader past its end.
        for (int i = 0; i < n; ++i)
            v = (v << 1) | (at < bits.size() ? uint32_t(bits[at++] - '0') : 1u);
        return v;
    }
    // Rounds up to a byte boundary: 3 becomes 8, while 8 stays 8, so an already aligned position
    // loses nothing.
    void align() { at = (at + 7) / 8 * 8; }
};

TEST(VswfBits, FieldsOfEveryWidthMatchABitStringModel)
{
    ProgramDirectory dir;
    // The fixed seed gives the same bytes, widths and choices on every run, so a failure can be
    // repeated.
    std::mt19937 rng(4);
    std::vector<uint8_t> bytes(600);
    for (auto& b : bytes)
        b = uint8_t(rng());
    Ref<Vswf> reader = readerOn(dir, bytes);
    BitModel model(bytes);
    // One pass takes at most 31 field bits, 7 bits of alignment and 16 bits of short, 54 in all,
    // so a margin of 64 keeps the model inside its data.
    while (model.at + 64 < model.bits.size()) {
        int n = int(rng() % 32);
        bool sign = rng() % 2;
        uint32_t want = model.take(n);
        if (sign) {
            // Shifting the field to the top and back copies its sign bit down: width 3 with bits
            // 101 gives -3. Width 0 is handled apart because shifting a 32-bit value by 32 is
            // undefined.
            int32_t expected = n == 0 ? 0 : int32_t(want << (32 - n)) >> (32 - n);
            ASSERT_EQ(reader->readSignedBits(n), expected) << "width " << n;
        } else {
            ASSERT_EQ(uint32_t(reader->readBits(n)), want) << "width " << n;
        }
        if (rng() % 7 == 0) { // byte reads drop the rest of the current byte
            model.align();
            uint32_t low = model.take(8);
            uint32_t high = model.take(8);
            ASSERT_EQ(reader->readShort(), int32_t(low | (high << 8)));
        }
    }
}

TEST(VswfBits, ByteValuesAreLittleEndianAndAligned)
{
    ProgramDirectory dir;
    Ref<Vswf> reader = readerOn(dir, { 0xA0, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x01, 0x02, 0x03, 0x04 });
    // 0xA0 is 10100000 in binary, so its top three bits, 101, give 5.
    EXPECT_EQ(reader->readBits(3), 5);
    EXPECT_EQ(reader->readShort(), 0x1234) << "the 5 unread bits of 0xA0 are dropped";
    EXPECT_EQ(reader->readInt(), 0x12345678);
    EXPECT_EQ(reader->readColor(0), 0x00010203);
    // One byte holding the bit field, two for the short, four for the int and three for the colour
    // make 10.
    EXPECT_EQ(reader->m_filePosition, 10);
    EXPECT_EQ(reader->readByte(), 4);
    // Past the end: -1 bytes, all-ones fields, and the position still counts.
    EXPECT_EQ(reader->readRawByte(), -1);
    EXPECT_EQ(reader->readShort(), -1);
    EXPECT_EQ(reader->readBits(12), 0xFFF);
    EXPECT_EQ(reader->readTagHeader(), -1);
    EXPECT_TRUE(reader->m_atEnd);
}

TEST(VswfBits, ColoursOfVersionThreeCarryAlpha)
{
    ProgramDirectory dir;
    Ref<Vswf> reader = readerOn(dir, { 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33 });
    // The file holds red, green, blue, alpha, but the result carries alpha in its top byte. Below
    // version 3 only three bytes are read and the top byte is 0.
    EXPECT_EQ(reader->readColor(3), 0x44112233);
    EXPECT_EQ(reader->readColor(2), 0x00112233);
}

TEST(VswfBits, InputIsBufferedAcrossRefills)
{
    ProgramDirectory dir;
    std::vector<uint8_t> bytes(1000);
    // Bytes 128 apart differ by 128 (128 * 7 modulo 256), so a buffer of that size served again
    // without a refill would show at once.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    Ref<Vswf> reader = readerOn(dir, bytes);
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(reader->readRawByte(), bytes[i]) << i;
    EXPECT_EQ(reader->readRawByte(), -1);
    EXPECT_LE(reader->m_bufferCount, 128);
}

TEST(VswfTags, LongLengthFormSetsTheTagEnd)
{
    ProgramDirectory dir;
    // Code 9, length 63: a 32-bit length of 0x01000000 follows.
    Ref<Vswf> reader = readerOn(dir, { 0x7F, 0x02, 0x00, 0x00, 0x00, 0x01, 0x43, 0x02 });
    // The header is the little-endian word 0x027F: shifted right by 6 it gives code 9, and its low
    // 6 bits give 63, the mark of the long form.
    EXPECT_EQ(reader->readTagHeader(), 9);
    EXPECT_EQ(reader->m_tagEnd, 6 + 0x01000000);
    // Reading a header does not skip the tag's body, so this one starts at byte 6. 0x0243 is 9 *
    // 64 + 3, and the end is counted from byte 8, just after the header.
    EXPECT_EQ(reader->readTagHeader(), 9) << "short form: 0x0243";
    EXPECT_EQ(reader->m_tagEnd, 8 + 3);
}

struct ChordCase {
    std::array<int32_t, 6> args; // px, py, ax, ay, bx, by
    // Squared distance from the point to the chord, or 0x7FFFFFFF when the point projects outside
    // it or the chord has no length.
    int32_t distance;
};

TEST(VswfCurves, ChordTest)
{
    const ChordCase cases[] = {
        { { 0, 0, 0, 0, 10, 0 }, 0 }, // the point is an end
        { { 10, 0, 0, 0, 10, 0 }, 0 }, { { 5, 5, 3, 3, 3, 3 }, 0x7FFFFFFF }, // a chord of no length
        { { 5, 0, 0, 0, 10, 0 }, 0 }, // on the chord
        { { 5, 3, 0, 0, 10, 0 }, 9 }, // 3 pixels off its middle
        { { -2, 1, 0, 0, 10, 0 }, 0x7FFFFFFF }, // projects before a
        { { 12, 1, 0, 0, 10, 0 }, 0x7FFFFFFF }, // projects past b
        { { 300, 100, 0, 0, 500, 400 }, 0 }, // long chords do not overflow: 4 * 25 = 100 off... within rounding
    };
    Ref<Vswf> reader = create<Vswf>();
    for (const auto& c : cases) {
        int32_t got = reader->chordDistance(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]);
        // This row is recognised by its px and checked against a computed value, not its distance
        // field. With t about 0.463 the foot is near (231.7, 185.4), giving a squared distance of
        // about 11951; the tolerance of 60 allows for integer rounding.
        if (c.args[0] == 300) {
            // (300, 100) is 100 / sqrt(0.41)... compare with floating point.
            double t = (300.0 * 500 + 100.0 * 400) / (500.0 * 500 + 400.0 * 400);
            double ex = t * 500 - 300, ey = t * 400 - 100;
            EXPECT_NEAR(got, ex * ex + ey * ey, 60);
        } else {
            EXPECT_EQ(got, c.distance) << c.args[0] << "," << c.args[1];
        }
    }
}

// The chord test as the reader's rule states it, in 64 bits throughout.
int32_t chordModel(int64_t px, int64_t py, int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    if ((px == ax && py == ay) || (px == bx && py == by))
        return 0;
    int64_t dx = bx - ax, dy = by - ay;
    if (dx == 0 && dy == 0)
        return 0x7FFFFFFF;
    int64_t t = ((dy * (py - ay) + dx * (px - ax)) << 15) / (dx * dx + dy * dy);
    if (t < 0 || t > 32767)
        return 0x7FFFFFFF;
    int64_t ex = ((t * dx) >> 15) - px + ax, ey = ((t * dy) >> 15) - py + ay;
    return int32_t(std::min<int64_t>(ex * ex + ey * ey, 0x7FFFFFFF));
}

TEST(VswfCurves, ChordTestAgreesWithItsRuleAtEverySize)
{
    // Short and long chords, near and far from the origin, the point before,
    // on and past the chord: the short cases take 32-bit arithmetic, and
    // their edges (chords of 127 and 128 pixels, points 16384 pixels out)
    // must not change the answer.
    struct Range {
        int32_t centre, spread, chord;
    };
    const Range kRanges[] = { { 0, 4, 3 }, { 300, 40, 20 }, { 8190, 5, 4 }, { -8192, 3, 3 }, { 16380, 5, 4 },
        { -16384, 3, 3 }, { 100, 300, 127 }, { 100, 300, 128 }, { 0, 200000, 200000 }, { 60000, 6000, 6000 } };
    Ref<Vswf> reader = create<Vswf>();
    std::mt19937 rng(5);
    for (const Range& r : kRanges) {
        auto near = [&](int32_t base, int32_t spread) {
            return base + int32_t(rng() % uint32_t(2 * spread + 1)) - spread;
        };
        for (int32_t i = 0; i < 20000; ++i) {
            int32_t ax = near(r.centre, r.spread), ay = near(r.centre, r.spread);
            int32_t bx = near(ax, r.chord), by = near(ay, r.chord);
            int32_t px = near((ax + bx) / 2, r.chord), py = near((ay + by) / 2, r.chord);
            ASSERT_EQ(reader->chordDistance(px, py, ax, ay, bx, by), chordModel(px, py, ax, ay, bx, by))
                << px << "," << py << " " << ax << "," << ay << " " << bx << "," << by;
        }
    }
}

// Records the edges the reader hands to the polygon.
class RecordingMap : public Vpolyn {
public:
    void addLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t fill0, int32_t fill1) override
    {
        lines.push_back({ x0, y0, x1, y1 });
        // Passing the edge on keeps the real polygon filled, so endEdges has genuine data to work
        // on.
        Vpolyn::addLine(x0, y0, x1, y1, fill0, fill1);
    }
    std::vector<std::array<int32_t, 4>> lines;
};

// 1.0 in fixed point with 15 fraction bits; curve coordinates are pixels times this.
constexpr int32_t kOne = 32768;

// The subdivision as the reader's rule states it: one edge when the ends
// and the control point lie in one or two neighbouring rows, or when the
// chord test of the mid point is 0; else the two halves.
void flattenModel(Vswf& reader, std::vector<std::array<int32_t, 4>>& lines, int64_t x0, int64_t y0, int64_t cx,
    int64_t cy, int64_t x1, int64_t y1, int32_t depth)
{
    int64_t row0 = y0 >> 15, row1 = y1 >> 15, rowC = cy >> 15;
    auto edge = [&] { lines.push_back({ int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1) }); };
    if ((std::abs(row0 - row1) <= 1 && (rowC == row0 || rowC == row1)) || depth >= Vswf::kMaxCurveDepth)
        return edge();
    int64_t m01x = (x0 + cx) >> 1, m01y = (y0 + cy) >> 1, m12x = (cx + x1) >> 1, m12y = (cy + y1) >> 1;
    int64_t mx = (m01x + m12x) >> 1, my = (m01y + m12y) >> 1;
    if (reader.chordDistance(int32_t(mx >> 15), int32_t(my >> 15), int32_t(x0 >> 15), int32_t(y0 >> 15),
            int32_t(x1 >> 15), int32_t(y1 >> 15))
        == 0)
        return edge();
    flattenModel(reader, lines, x0, y0, m01x, m01y, mx, my, depth + 1);
    flattenModel(reader, lines, mx, my, m12x, m12y, x1, y1, depth + 1);
}

TEST(VswfCurves, CurvesSplitAsTheRuleSays)
{
    // Small and large curves, near the map and far out, gently and sharply
    // bent.
    struct Range {
        int32_t centre, spread; // pixels
    };
    const Range kRanges[] = { { 100, 3 }, { 250, 40 }, { 300, 300 }, { 4000, 2000 }, { -15000, 900 } };
    Ref<RecordingMap> map = create<RecordingMap>();
    map->init(512, 512, 64, 4);
    Ref<Vswf> reader = create<Vswf>();
    reader->m_polygon = map;
    std::mt19937 rng(12);
    for (const Range& r : kRanges) {
        auto coordinate = [&] {
            return (r.centre + int32_t(rng() % uint32_t(2 * r.spread + 1)) - r.spread) * kOne
                + int32_t(rng() % uint32_t(kOne));
        };
        for (int32_t i = 0; i < 2000; ++i) {
            int32_t p[6];
            for (int32_t& v : p)
                v = coordinate();
            map->lines.clear();
            reader->curveTo(p[0], p[1], p[2], p[3], p[4], p[5]);
            std::vector<std::array<int32_t, 4>> want;
            flattenModel(*reader, want, p[0], p[1], p[2], p[3], p[4], p[5], 0);
            ASSERT_EQ(map->lines, want) << "curve " << i << " of range " << r.centre;
        }
    }
}

TEST(VswfCurves, FlatCurvesBecomeOneEdge)
{
    Ref<Vswf> reader = create<Vswf>();
    Ref<RecordingMap> map = create<RecordingMap>();
    map->init(64, 64, 64, 4);
    reader->m_polygon = map;
    // All three points in rows 10 and 11.
    reader->curveTo(2 * kOne, 10 * kOne + 100, 30 * kOne, 11 * kOne + 9000, 50 * kOne, 11 * kOne);
    EXPECT_EQ(map->lines.size(), 1u);
    // The control point lies on the chord.
    map->lines.clear();
    // The control point is the exact midpoint of the ends, so the curve is a straight line and
    // must come out as a single edge with unchanged ends.
    reader->curveTo(0, 0, 10 * kOne, 20 * kOne, 20 * kOne, 40 * kOne);
    ASSERT_EQ(map->lines.size(), 1u);
    EXPECT_EQ(map->lines[0], (std::array<int32_t, 4> { 0, 0, 20 * kOne, 40 * kOne }));
}

TEST(VswfCurves, BentCurvesFollowTheParabola)
{
    Ref<Vswf> reader = create<Vswf>();
    Ref<RecordingMap> map = create<RecordingMap>();
    map->init(128, 128, 64, 4);
    reader->m_polygon = map;
    // Start, control point and end in pixels. They stay in floating point so that the parabola can
    // be evaluated independently of the reader's arithmetic.
    const double p0[2] = { 10, 10 }, k[2] = { 110, 20 }, p1[2] = { 60, 100 };
    reader->curveTo(int32_t(p0[0] * kOne), int32_t(p0[1] * kOne), int32_t(k[0] * kOne), int32_t(k[1] * kOne),
        int32_t(p1[0] * kOne), int32_t(p1[1] * kOne));
    ASSERT_GT(map->lines.size(), 4u);
    EXPECT_EQ(map->lines.front()[0], int32_t(p0[0] * kOne));
    EXPECT_EQ(map->lines.back()[3], int32_t(p1[1] * kOne));
    // Each piece must start exactly where the previous one ended, since a gap would leave the
    // outline open.
    for (size_t i = 1; i < map->lines.size(); ++i) {
        EXPECT_EQ(map->lines[i][0], map->lines[i - 1][2]) << "pieces join";
        EXPECT_EQ(map->lines[i][1], map->lines[i - 1][3]);
    }
    // Every vertex lies on the curve; every piece's middle within 1.5 pixels.
    auto distance = [&](double x, double y) {
        double best = 1e9;
        // The curve moves fastest at its start, about 201 pixels per unit of t, so 8000 samples
        // lie at most about 0.025 pixels apart, within the 0.03 allowed for vertices.
        for (int i = 0; i <= 8000; ++i) {
            double t = i / 8000.0, u = 1 - t;
            double cx = u * u * p0[0] + 2 * u * t * k[0] + t * t * p1[0];
            double cy = u * u * p0[1] + 2 * u * t * k[1] + t * t * p1[1];
            best = std::min(best, std::hypot(cx - x, cy - y));
        }
        return best;
    };
    for (const auto& l : map->lines) {
        EXPECT_LT(distance(l[0] / double(kOne), l[1] / double(kOne)), 0.03); // sampling step
        EXPECT_LT(distance((l[0] + l[2]) / 2.0 / kOne, (l[1] + l[3]) / 2.0 / kOne), 1.5);
    }
}

TEST(VswfCurves, HostileCurveEndsAtTheDepthLimit)
{
    Ref<Vswf> reader = create<Vswf>();
    Ref<RecordingMap> map = create<RecordingMap>();
    map->init(512, 512, 64, 4);
    reader->m_polygon = map;
    // The points span the whole 32-bit range, so differences between them do not fit in 32 bits
    // and flatness alone cannot be relied on to stop the splitting.
    reader->curveTo(INT32_MIN, INT32_MIN, INT32_MAX, 0, INT32_MIN, INT32_MAX);
    // Each level of halving at most doubles the pieces, so a depth of d allows no more than 2 to
    // the power d edges.
    EXPECT_LE(map->lines.size(), size_t(1) << Vswf::kMaxCurveDepth);
    map->endEdges();
}

TEST(VswfLoad, MissingFileSaysCouldNotOpenAndLeavesTheMapEmpty)
{
    ProgramDirectory dir;
    Ref<Vpolyn> map = create<Vpolyn>();
    Ref<Vswf> reader = create<Vswf>();
    // Capturing has to start before load, because the message is printed during that call.
    testing::internal::CaptureStdout();
    reader->load(map, shapetest::name("no-such-hole"), 512, 512, 100, 48, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open \n");
    EXPECT_EQ(map->getWidth(), 512);
    EXPECT_EQ(map->m_colorCount, 1);
    // The map must still answer queries after the failure: its centre belongs to region 0, the
    // only colour entry.
    EXPECT_EQ(map->regionAt(256 * kOne, 256 * kOne), 0);
    EXPECT_EQ(map->m_rowStart[512], 100) << "initialised: the whole store is the gap";
}

} // namespace
