/*
 * Builds uncompressed SWF files in two stages. Path calls on a Shape round points to twips and
 * store them as records, with edges as deltas from the pen; Shape::body later encodes those
 * records as a bit stream, and SwfWriter::bytes wraps each body in a tag between the file header
 * and the end tag. Fills must be added before setFills names them, since indexes are checked
 * against the current style array. Values that cannot be encoded throw SwfError, which writeFile
 * turns into a false result and a message.
 */
#include "tools/swfwriter/SwfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace swfw {

namespace {

constexpr int kTagEnd = 0;
constexpr int kTagShowFrame = 1;
constexpr int kTagDefineShape = 2;
constexpr int kTagSetBackgroundColor = 9;
constexpr int kTagDefineShape2 = 22;
constexpr int kTagPlaceObject2 = 26;
constexpr int kTagDefineShape3 = 32;
// Edge deltas have at most 15 + 2 bits.
constexpr int32_t kMaxEdgeDelta = (1 << 16) - 1;

// Bit fields most significant bit first; byte values little-endian.
class BitWriter {
public:
    // Writes the low n bits of value, highest first: 5 in 3 bits goes out as 1, 0, 1. Higher bits
    // are dropped silently, so the two field methods check the range first. With n of 0 nothing is
    // written.
    void bits(uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            m_current = uint8_t((m_current << 1) | ((value >> i) & 1));
            if (++m_used == 8)
                flushByte();
        }
    }
    void unsignedField(uint32_t value, int n)
    {
        // The n < 32 test comes first because shifting a 32-bit value by 32 is undefined.
        if (n < 32 && (value >> n) != 0)
            throw SwfError("value does not fit its unsigned field");
        bits(value, n);
    }
    void signedField(int32_t value, int n)
    {
        if (n < signedBits(value))
            throw SwfError("value does not fit its signed field");
        // The cast keeps the two's-complement pattern, so -4 in 3 bits is written as 100.
        bits(uint32_t(value), n);
    }
    // Pads a partly filled byte with zeros on the right: the bits 101 become 0xA0. On a byte
    // boundary it does nothing, so repeated calls are harmless.
    void align()
    {
        if (m_used > 0) {
            m_current = uint8_t(m_current << (8 - m_used));
            flushByte();
        }
    }
    void u8(uint32_t v)
    {
        // Byte values start on a byte boundary, so a u8 after bit fields closes the open byte
        // first. The wider writers and writeStyles rely on this.
        align();
        m_bytes.push_back(uint8_t(v));
    }
    void u16(uint32_t v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void append(const std::vector<uint8_t>& b)
    {
        align();
        m_bytes.insert(m_bytes.end(), b.begin(), b.end());
    }
    std::vector<uint8_t>& bytes()
    {
        // The last partial byte is flushed first; without this its bits would be missing from the
        // result.
        align();
        return m_bytes;
    }

private:
    void flushByte()
    {
        m_bytes.push_back(m_current);
        m_current = 0;
        m_used = 0;
    }
    std::vector<uint8_t> m_bytes;
    uint8_t m_current = 0;
    int m_used = 0;
};

// All four sides share one width, the largest that any of them needs, stored ahead of them in 5
// bits. Sides of 0, 11000, 0 and 8000 need 15 bits each, so 5 + 60 = 65 bits, padded to 9 bytes. A
// side that needs 32 bits throws, as 32 does not fit the width field.
void writeRect(BitWriter& w, const TwipRect& r)
{
    int n = std::max({ signedBits(r.xmin), signedBits(r.xmax), signedBits(r.ymin), signedBits(r.ymax) });
    w.align();
    w.unsignedField(uint32_t(n), 5);
    w.signedField(r.xmin, n);
    w.signedField(r.xmax, n);
    w.signedField(r.ymin, n);
    w.signedField(r.ymax, n);
    w.align();
}

void writeTag(BitWriter& w, int code, const std::vector<uint8_t>& body)
{
    // The short header packs the code above a 6-bit length: code 9 with 3 bytes is 9 * 64 + 3 =
    // 579. A length of 63 is the mark for the long form, so a body of exactly 63 bytes must
    // already use it.
    if (body.size() < 63) {
        w.u16(uint32_t(code << 6) | uint32_t(body.size()));
    } else {
        w.u16(uint32_t(code << 6) | 63);
        w.u32(uint32_t(body.size()));
    }
    w.append(body);
}

// The bytes go out red, green, blue and then alpha, the reverse of a little-endian u32: 0xFF336699
// becomes 33 66 99 FF.
void writeColor(BitWriter& w, uint32_t argb, bool alpha)
{
    w.u8((argb >> 16) & 0xFF);
    w.u8((argb >> 8) & 0xFF);
    w.u8(argb & 0xFF);
    if (alpha)
        w.u8(argb >> 24);
}

// Fill style array (solid fills) and an empty line style array.
void writeStyles(BitWriter& w, const std::vector<uint32_t>& fills, ShapeVersion version)
{
    size_t count = fills.size();
    // A count byte of 255 announces a 16-bit count, so 255 fills already need the long form.
    if (count < 255) {
        w.u8(uint32_t(count));
    } else {
        w.u8(255);
        w.u16(uint32_t(count));
    }
    for (uint32_t color : fills) {
        w.u8(0x00); // solid
        writeColor(w, color, version == ShapeVersion::Shape3);
    }
    w.u8(0); // no line styles
}

// The sign gives the orientation that contour needs. The square (0,0), (1,0), (1,1), (0,1) sums to
// 2 and returns 1; in reverse order it returns -1.
double signedArea(Point start, const std::vector<Segment>& segments)
{
    // Shoelace over the anchors plus, for a quadratic arc, 2/3 of the
    // triangle its control point spans with the chord.
    double area = 0;
    Point p = start;
    auto cross = [](Point a, Point b) { return a.x * b.y - b.x * a.y; };
    for (const Segment& s : segments) {
        area += cross(p, s.to);
        if (s.curved) {
            // This cross product is twice the triangle's area, matching the doubled anchor sum;
            // the final division by 2 halves both.
            double tri = (s.control.x - p.x) * (s.to.y - p.y) - (s.to.x - p.x) * (s.control.y - p.y);
            area += 2.0 / 3.0 * tri;
        }
        p = s.to;
    }
    // Closes the outline. It adds nothing when the last segment already ends at start.
    area += cross(p, start);
    return area / 2;
}

} // namespace

// Bits up to the highest one set: 0 gives 0, 5 gives 3, 255 gives 8.
int unsignedBits(uint32_t v)
{
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// Examples: 0 and -1 need 1 bit, 7 and -8 need 4, 8 needs 5. Complementing a negative value,
// instead of negating it, also works for the lowest int32_t.
int signedBits(int32_t v)
{
    // Smallest n with -2^(n-1) <= v < 2^(n-1).
    uint32_t magnitude = v < 0 ? ~uint32_t(v) : uint32_t(v);
    return unsignedBits(magnitude) + 1;
}

Shape::Shape(ShapeVersion version, double twipsPerUnit)
    : m_version(version)
    , m_twipsPerUnit(twipsPerUnit)
{
    // One style array exists from the start, so back() is valid in addFill and setFills, and body
    // can read array 0.
    m_styleArrays.emplace_back();
}

int32_t Shape::toTwips(double v) const
{
    double t = std::round(v * m_twipsPerUnit);
    // The limits keep every coordinate within 31 signed bits, the most that the 5-bit width fields
    // of rectangles and moves can announce. Writing the test as a negation also refuses NaN, for
    // which both comparisons are false.
    if (!(t >= -1073741824.0 && t <= 1073741823.0))
        throw SwfError("coordinate out of range");
    return int32_t(t);
}

void Shape::include(int32_t x, int32_t y)
{
    // The first point replaces the zero rectangle; otherwise the bounds would always contain the
    // origin.
    if (!m_hasBounds) {
        m_bounds = { x, x, y, y };
        m_hasBounds = true;
        return;
    }
    m_bounds.xmin = std::min(m_bounds.xmin, x);
    m_bounds.xmax = std::max(m_bounds.xmax, x);
    m_bounds.ymin = std::min(m_bounds.ymin, y);
    m_bounds.ymax = std::max(m_bounds.ymax, y);
}

int Shape::addFill(uint32_t argb)
{
    // Alpha is dropped before the search, so 0xFF112233 and 0x80112233 share one style where alpha
    // is not written.
    if (m_version != ShapeVersion::Shape3)
        argb &= 0xFFFFFF;
    std::vector<uint32_t>& fills = m_styleArrays.back();
    auto it = std::find(fills.begin(), fills.end(), argb);
    if (it != fills.end())
        return int(it - fills.begin()) + 1;
    // DefineShape has no 16-bit fill count, so its arrays stop at 254, below the 255 mark that
    // writeStyles uses.
    size_t limit = m_version == ShapeVersion::Shape1 ? 254 : 65535;
    if (fills.size() >= limit)
        throw SwfError("too many fill styles in one style array");
    fills.push_back(argb);
    return int(fills.size());
}

void Shape::newStyles()
{
    if (m_version == ShapeVersion::Shape1)
        throw SwfError("DefineShape cannot start new style arrays");
    m_styleArrays.emplace_back();
    // Each of these records tells body to step to the next style array, so record and array must
    // be added together.
    m_records.push_back({ Record::NewStyles });
    // Forgetting the last pair keeps setFills from skipping a pair with the same numbers, which
    // now refer to the new array.
    m_fill0 = m_fill1 = -1;
}

void Shape::moveTo(Point p)
{
    int32_t x = toTwips(p.x);
    int32_t y = toTwips(p.y);
    // Moves hold absolute twips, whereas edges hold deltas from the pen.
    m_records.push_back({ Record::Move, x, y });
    m_penX = x;
    m_penY = y;
    include(x, y);
}

void Shape::setFills(int fill0, int fill1)
{
    int count = int(m_styleArrays.back().size());
    if (fill0 < 0 || fill1 < 0 || fill0 > count || fill1 > count)
        throw SwfError("fill index outside the style array");
    // An unchanged pair adds no record. The starting value of -1 matches no valid index, so the
    // first call always records.
    if (fill0 == m_fill0 && fill1 == m_fill1)
        return;
    m_records.push_back({ Record::Fills, fill0, fill1 });
    m_fill0 = fill0;
    m_fill1 = fill1;
}

void Shape::edgeTo(int32_t x, int32_t y)
{
    int64_t dx = int64_t(x) - m_penX;
    int64_t dy = int64_t(y) - m_penY;
    // Zero-length edges are dropped. contour depends on this when its closing edge has nowhere to
    // go.
    if (dx == 0 && dy == 0)
        return;
    // Longer edges than the widest delta field are written in equal pieces.
    int64_t pieces
        = std::max<int64_t>(1, (std::max(std::llabs(dx), std::llabs(dy)) + kMaxEdgeDelta - 1) / kMaxEdgeDelta);
    int32_t x0 = m_penX;
    int32_t y0 = m_penY;
    for (int64_t i = 1; i <= pieces; ++i) {
        // Each piece end is computed from the start point, so rounding does not build up and the
        // last piece lands exactly on (x, y). The 64-bit product dx * i cannot overflow here.
        int32_t px = int32_t(x0 + dx * i / pieces);
        int32_t py = int32_t(y0 + dy * i / pieces);
        m_records.push_back({ Record::Line, px - m_penX, py - m_penY });
        m_penX = px;
        m_penY = py;
    }
    include(x, y);
}

void Shape::lineTo(Point p) { edgeTo(toTwips(p.x), toTwips(p.y)); }

void Shape::curveToTwips(int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    // The anchor's delta is taken from the control point, not from the pen, as the curve record
    // stores it.
    int64_t d[4] = { int64_t(cx) - m_penX, int64_t(cy) - m_penY, int64_t(x) - cx, int64_t(y) - cy };
    bool fits = true;
    for (int64_t v : d)
        fits = fits && std::llabs(v) <= kMaxEdgeDelta;
    if (!fits) {
        // Split at the middle (de Casteljau) until the deltas fit.
        int32_t m0x = int32_t((int64_t(m_penX) + cx) / 2);
        int32_t m0y = int32_t((int64_t(m_penY) + cy) / 2);
        int32_t m1x = int32_t((int64_t(cx) + x) / 2);
        int32_t m1y = int32_t((int64_t(cy) + y) / 2);
        int32_t mx = int32_t((int64_t(m0x) + m1x) / 2);
        int32_t my = int32_t((int64_t(m0y) + m1y) / 2);
        // The first half must go first: it leaves the pen at (mx, my), where the second half
        // starts.
        curveToTwips(m0x, m0y, mx, my);
        curveToTwips(m1x, m1y, x, y);
        return;
    }
    m_records.push_back({ Record::Curve, int32_t(d[0]), int32_t(d[1]), int32_t(d[2]), int32_t(d[3]) });
    m_penX = x;
    m_penY = y;
    // A quadratic arc stays inside the triangle of its ends and control point, so including the
    // control point makes the bounds cover the arc, though they may be larger than it.
    include(cx, cy);
    include(x, y);
}

void Shape::curveTo(Point control, Point to)
{
    curveToTwips(toTwips(control.x), toTwips(control.y), toTwips(to.x), toTwips(to.y));
}

void Shape::contour(Point start, const std::vector<Segment>& segments, int inside, int outside)
{
    double area = signedArea(start, segments);
    moveTo(start);
    // With y down, a positive area runs clockwise on screen: the enclosed
    // area lies right of every edge, the side of fill 1.
    if (area >= 0)
        setFills(outside, inside);
    else
        setFills(inside, outside);
    // The start is taken back from the pen in rounded twips, so the closing edge returns to
    // exactly the recorded point. If the last segment has already reached it, edgeTo adds nothing.
    int32_t startX = m_penX;
    int32_t startY = m_penY;
    for (const Segment& s : segments) {
        if (s.curved)
            curveTo(s.control, s.to);
        else
            lineTo(s.to);
    }
    edgeTo(startX, startY);
}

void Shape::polygon(const std::vector<Point>& points, int inside, int outside)
{
    // Fewer than three points enclose no area. The closing edge is left to contour, so the first
    // point is not repeated.
    if (points.size() < 3)
        throw SwfError("a polygon needs at least three points");
    std::vector<Segment> segments;
    for (size_t i = 1; i < points.size(); ++i)
        segments.push_back({ false, {}, points[i] });
    contour(points[0], segments, inside, outside);
}

void Shape::rectangle(Point topLeft, double width, double height, int inside, int outside)
{
    polygon({ topLeft, { topLeft.x + width, topLeft.y }, { topLeft.x + width, topLeft.y + height },
                { topLeft.x, topLeft.y + height } },
        inside, outside);
}

// Each arc ends at a multiple of 45 degrees, with its control point 22.5 degrees earlier. For a
// radius of 100 the control points lie about 108.24 from the centre.
void Shape::circle(Point centre, double radius, int inside, int outside)
{
    // Eight arcs of 45 degrees; each control point lies on the tangents'
    // intersection, r / cos(22.5 degrees) from the centre.
    const double pi = 3.14159265358979323846;
    double controlRadius = radius / std::cos(pi / 8);
    std::vector<Segment> segments;
    Point start { centre.x + radius, centre.y };
    for (int i = 1; i <= 8; ++i) {
        double a = pi / 4 * i;
        double m = a - pi / 8;
        segments.push_back({ true, { centre.x + controlRadius * std::cos(m), centre.y + controlRadius * std::sin(m) },
            { centre.x + radius * std::cos(a), centre.y + radius * std::sin(a) } });
    }
    contour(start, segments, inside, outside);
}

TwipRect Shape::bounds() const { return m_hasBounds ? m_bounds : TwipRect {}; }

std::vector<uint8_t> Shape::body(uint16_t id) const
{
    BitWriter w;
    w.u16(id);
    writeRect(w, bounds());
    size_t array = 0;
    writeStyles(w, m_styleArrays[array], m_version);
    // The index width comes from the array's final size, so fills added after the first path
    // records count too. Three fills give 2 bits; an empty array gives 0, and the index 0 then
    // takes no space.
    int fillBits = unsignedBits(uint32_t(m_styleArrays[array].size()));
    w.unsignedField(uint32_t(fillBits), 4);
    w.unsignedField(0, 4); // no line style bits
    for (const Record& r : m_records) {
        switch (r.kind) {
        case Record::Move: {
            int n = std::max(signedBits(r.a), signedBits(r.b));
            w.bits(0, 1);
            w.unsignedField(1, 5);
            w.unsignedField(uint32_t(n), 5);
            w.signedField(r.a, n);
            w.signedField(r.b, n);
            break;
        }
        case Record::Fills:
            w.bits(0, 1);
            // Flags 2 and 4 announce fill 0 and fill 1. Both indexes are written even if only one
            // changed.
            w.unsignedField(2 | 4, 5);
            w.unsignedField(uint32_t(r.a), fillBits);
            w.unsignedField(uint32_t(r.b), fillBits);
            break;
        case Record::NewStyles:
            // Later fill indexes refer to this array, so its width must replace the old one before
            // the next Fills record is written.
            ++array;
            w.bits(0, 1);
            w.unsignedField(16, 5);
            writeStyles(w, m_styleArrays[array], m_version);
            fillBits = unsignedBits(uint32_t(m_styleArrays[array].size()));
            w.unsignedField(uint32_t(fillBits), 4);
            w.unsignedField(0, 4);
            break;
        case Record::Line: {
            w.bits(1, 1); // edge
            w.bits(1, 1); // straight
            if (r.a != 0 && r.b != 0) {
                // The field stores the width minus 2, hence the minimum of 2; its 4 bits reach 17,
                // which is what kMaxEdgeDelta allows. A delta of (300, -200) needs 10 bits, stored
                // as 8.
                int n = std::max({ signedBits(r.a), signedBits(r.b), 2 });
                w.unsignedField(uint32_t(n - 2), 4);
                w.bits(1, 1); // general line
                w.signedField(r.a, n);
                w.signedField(r.b, n);
            } else {
                // Axis-aligned edges store one delta: (300, 0) takes 18 bits, against 27 in the
                // general form.
                int32_t delta = r.a != 0 ? r.a : r.b;
                int n = std::max(signedBits(delta), 2);
                w.unsignedField(uint32_t(n - 2), 4);
                w.bits(0, 1);
                w.bits(r.a != 0 ? 0 : 1, 1); // vertical when dx is 0
                w.signedField(delta, n);
            }
            break;
        }
        case Record::Curve: {
            int n = std::max({ signedBits(r.a), signedBits(r.b), signedBits(r.c), signedBits(r.d), 2 });
            w.bits(1, 1);
            w.bits(0, 1); // curved
            w.unsignedField(uint32_t(n - 2), 4);
            w.signedField(r.a, n);
            w.signedField(r.b, n);
            w.signedField(r.c, n);
            w.signedField(r.d, n);
            break;
        }
        }
    }
    // A cleared edge bit with five cleared flags ends the shape; the other style-change records
    // set at least one flag, so they cannot be mistaken for it.
    w.bits(0, 6); // end record
    return w.bytes();
}

SwfWriter::SwfWriter(double frameWidth, double frameHeight, double twipsPerUnit)
    : m_twipsPerUnit(twipsPerUnit)
{
    m_frame.xmax = int32_t(std::lround(frameWidth * twipsPerUnit));
    m_frame.ymax = int32_t(std::lround(frameHeight * twipsPerUnit));
}

Shape& SwfWriter::addShape(ShapeVersion version)
{
    if (m_shapes.size() >= 65535)
        throw SwfError("too many shapes");
    // Shapes are held by pointer, so references returned earlier stay valid when the vector grows.
    m_shapes.push_back(std::make_unique<Shape>(version, m_twipsPerUnit));
    return *m_shapes.back();
}

std::vector<uint8_t> SwfWriter::bytes() const
{
    BitWriter w;
    w.u8('F');
    w.u8('W');
    w.u8('S');
    // The version byte is raised, never lowered, to suit the newest shape tag used: a setting of 1
    // with a Shape3 shape is written as 3.
    int version = m_fileVersion;
    for (const auto& s : m_shapes) {
        if (s->version() == ShapeVersion::Shape3)
            version = std::max(version, 3);
        else if (s->version() == ShapeVersion::Shape2)
            version = std::max(version, 2);
    }
    w.u8(uint32_t(version));
    w.u32(0); // file length, patched below
    writeRect(w, m_frame);
    // 8.8 fixed point: 12 frames per second becomes 3072. The clamp keeps the result within 16
    // bits.
    w.u16(uint32_t(std::lround(std::clamp(m_frameRate, 0.0, 255.99) * 256)));
    w.u16(1); // frame count
    if (m_displayTags) {
        // Tag bodies are built in a writer of their own, because the header needs their length
        // first.
        BitWriter bg;
        writeColor(bg, m_background, false);
        writeTag(w, kTagSetBackgroundColor, bg.bytes());
    }
    uint16_t id = 1;
    for (const auto& s : m_shapes) {
        int code = s->version() == ShapeVersion::Shape1 ? kTagDefineShape
            : s->version() == ShapeVersion::Shape2      ? kTagDefineShape2
                                                        : kTagDefineShape3;
        writeTag(w, code, s->body(id));
        ++id;
    }
    if (m_displayTags) {
        for (uint16_t i = 1; i < id; ++i) {
            BitWriter place;
            place.u8(0x02); // has character
            // Depth equals the id, so later shapes are shown above earlier ones.
            place.u16(i); // depth
            place.u16(i); // character id
            writeTag(w, kTagPlaceObject2, place.bytes());
        }
        writeTag(w, kTagShowFrame, {});
    }
    writeTag(w, kTagEnd, {});
    std::vector<uint8_t> out = w.bytes();
    // The length covers the whole file, header included, and is stored low byte first at offset 4,
    // after the signature and version: 300 bytes gives 2C 01 00 00.
    uint32_t length = uint32_t(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(length >> (8 * i));
    return out;
}

bool SwfWriter::writeFile(const std::string& path, std::string* error) const
{
    std::vector<uint8_t> data;
    try {
        // The data is built before the file is opened, so a shape that cannot be encoded leaves an
        // existing file untouched.
        data = bytes();
    } catch (const SwfError& e) {
        if (error)
            *error = e.what();
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error)
            *error = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first in the expression so that it runs even after a short write; it can also
    // report buffered data that failed to reach the disk.
    ok = std::fclose(f) == 0 && ok;
    if (!ok && error)
        *error = "cannot write " + path;
    return ok;
}

} // namespace swfw
