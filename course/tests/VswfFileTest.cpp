// Shape files through the whole path: written by the shape-file writer (or
// damaged on purpose), read by the game's reader, queried in the region map.

#include "course/HoleFile.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "course/tests/ShapeFiles.h"
#include "runtime/Fixed.h"
#include "runtime/Ref.h"
#include "tools/swfwriter/SwfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using shapetest::loadBytes;
using shapetest::ProgramDirectory;
using shapetest::usedSlots;
using Poly = std::vector<swfw::Point>;
constexpr int32_t kOne = 32768;

int32_t px(double v) { return int32_t(std::lround(v * kOne)); }

bool inside(const Poly& pts, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        if ((pts[i].y > y) != (pts[j].y > y)
            && x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            in = !in;
    }
    return in;
}

double edgeDistance(const Poly& pts, double x, double y)
{
    double best = 1e9;
    for (size_t i = 0; i < pts.size(); ++i) {
        swfw::Point a = pts[i], b = pts[(i + 1) % pts.size()];
        double dx = b.x - a.x, dy = b.y - a.y;
        double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
    }
    return best;
}

// Axis-aligned boxes whose corners are jittered: convex, so simple, and
// placed on a grid so they never overlap.
std::vector<Poly> randomQuads(std::mt19937& rng, int count, double cell, bool wholePixels)
{
    std::uniform_real_distribution<double> jitter(0, cell * 0.3);
    std::vector<Poly> out;
    int perRow = int(512 / cell);
    for (int i = 0; i < count; ++i) {
        double x0 = (i % perRow) * cell + 2, y0 = (i / perRow) * cell + 2, s = cell - 4;
        Poly p = { { x0 + jitter(rng), y0 + jitter(rng) }, { x0 + s - jitter(rng), y0 + jitter(rng) },
            { x0 + s - jitter(rng), y0 + s - jitter(rng) }, { x0 + jitter(rng), y0 + s - jitter(rng) } };
        if (wholePixels)
            for (auto& q : p)
                q = { std::round(q.x), std::round(q.y) };
        if (rng() % 2)
            std::reverse(p.begin(), p.end());
        out.push_back(p);
    }
    return out;
}

// Every pixel centre at least margin pixels from an edge reads the region of
// the polygon that holds it (the map's colour of the polygon's fill).
void expectRegions(
    Vpolyn& map, const std::vector<Poly>& polys, const std::vector<uint32_t>& colors, double margin, const char* what)
{
    int wrong = 0, checked = 0;
    for (int y = 0; y < map.rowCount(); ++y) {
        for (int x = 0; x < map.getWidth(); ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            uint32_t want = 0;
            bool near = false;
            for (size_t i = 0; i < polys.size() && !near; ++i) {
                near = edgeDistance(polys[i], cx, cy) < margin;
                if (inside(polys[i], cx, cy))
                    want = colors[i];
            }
            if (near)
                continue;
            ++checked;
            if (uint32_t(map.colorAt(px(cx), px(cy))) != want && ++wrong < 5)
                ADD_FAILURE() << what << ": pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_GT(checked, map.getWidth() * map.rowCount() / 2) << what;
}

struct RoundTrip {
    swfw::ShapeVersion version;
    double twipsPerPixel;
    bool wholePixels;
    double margin;
};

TEST(ShapeRoundTrip, PolygonsComeBackAsTheirRegions)
{
    // 16 twips per pixel make the frame scale exact; with the standard 20 the
    // scale is truncated (2^24 / 10240) and the far side is 1/8 pixel off.
    const RoundTrip cases[] = {
        { swfw::ShapeVersion::Shape1, 16, true, 0.25 },
        { swfw::ShapeVersion::Shape2, 16, false, 1.5 }, // vertex rows are snapped to the row top
        { swfw::ShapeVersion::Shape3, 20, true, 1.0 }, // 259 px lands at 258.94: the vertex snaps a row up
        { swfw::ShapeVersion::Shape3, 20, false, 1.5 },
    };
    ProgramDirectory dir;
    std::mt19937 rng(2024);
    for (const auto& c : cases) {
        swfw::SwfWriter writer(512, 512, c.twipsPerPixel);
        swfw::Shape& shape = writer.addShape(c.version);
        std::vector<Poly> polys = randomQuads(rng, 40, 64, c.wholePixels);
        std::vector<uint32_t> colors;
        for (size_t i = 0; i < polys.size(); ++i) {
            uint32_t rgb = 0x102030u * uint32_t(i + 1) & 0xFFFFFF;
            uint32_t argb = (c.version == swfw::ShapeVersion::Shape3 ? 0xFF000000u : 0) | rgb | 1;
            shape.polygon(polys[i], shape.addFill(argb));
            colors.push_back(argb);
        }
        Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
        EXPECT_EQ(map->m_colorCount, 41);
        std::string what = "round trip, version " + std::to_string(int(c.version)) + ", "
            + std::to_string(int(c.twipsPerPixel)) + " twips per pixel";
        expectRegions(*map, polys, colors, c.margin, what.c_str());
    }
}

TEST(ShapeRoundTrip, NestedShapesKeepTheirOuterFillAround)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 16);
    swfw::Shape& shape = writer.addShape();
    int rough = shape.addFill(0xFF206020), fairway = shape.addFill(0xFF40C040), green = shape.addFill(0xFF60FF60);
    Poly outer = { { 20, 20 }, { 490, 30 }, { 480, 490 }, { 30, 470 } };
    Poly middle = { { 100, 100 }, { 300, 90 }, { 400, 380 }, { 120, 400 } };
    Poly inner = { { 200, 200 }, { 260, 200 }, { 250, 260 } };
    shape.polygon(outer, rough);
    shape.polygon(middle, fairway, rough);
    shape.polygon(inner, green, fairway);
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
    // The later polygon wins where they nest (the model: the last holder).
    expectRegions(*map, { outer, middle, inner }, { 0xFF206020, 0xFF40C040, 0xFF60FF60 }, 0.25, "nested");
}

TEST(ShapeRoundTrip, CirclesAndCurvesAreFlattenedCloseToTheCurve)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 16);
    swfw::Shape& shape = writer.addShape(swfw::ShapeVersion::Shape2);
    struct Disc {
        double x, y, r;
    };
    std::vector<Disc> discs = { { 100, 100, 60 }, { 300, 150, 100 }, { 150, 380, 20 }, { 400, 400, 80.5 } };
    for (const auto& d : discs)
        shape.circle({ d.x, d.y }, d.r, shape.addFill(0x00FF0000));
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
    int wrong = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            bool near = false, in = false;
            for (const auto& d : discs) {
                double dist = std::hypot(cx - d.x, cy - d.y) - d.r;
                near = near || std::abs(dist) < 1.5; // whole-pixel chord test and row snapping
                in = in || dist < 0;
            }
            if (!near && (map->regionAt(px(cx), px(cy)) != 0) != in)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(ShapeFile, SeveralShapeTagsDrawIntoOneMapAndOtherTagsAreSkipped)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 16);
    writer.setDisplayTags(true, 0x123456); // background, placements, show frame: all skipped
    swfw::Shape& a = writer.addShape(swfw::ShapeVersion::Shape1);
    a.rectangle({ 10, 10 }, 100, 100, a.addFill(0x00AA0000));
    swfw::Shape& b = writer.addShape(swfw::ShapeVersion::Shape2);
    b.rectangle({ 200, 10 }, 100, 100, b.addFill(0x0000AA00));
    swfw::Shape& c = writer.addShape(swfw::ShapeVersion::Shape3);
    c.rectangle({ 10, 200 }, 100, 100, c.addFill(0x800000AA));
    std::vector<uint8_t> bytes = writer.bytes();
    // Put an unknown tag with the long length form (300 bytes of 0xFF) right
    // after the header, and a short unknown one before it.
    size_t header = 8 + (5 + 4 * (bytes[8] >> 3) + 7) / 8 + 4;
    std::vector<uint8_t> extra = { 0x3F, 0x0F, 0x2C, 0x01, 0x00, 0x00 }; // code 60, long length 300
    extra.insert(extra.end(), 300, 0xFF);
    std::vector<uint8_t> shortTag = { 0x43, 0x10, 1, 2, 3 }; // code 65, length 3
    extra.insert(extra.begin(), shortTag.begin(), shortTag.end());
    bytes.insert(bytes.begin() + long(header), extra.begin(), extra.end());
    Ref<Vpolyn> map = loadBytes(dir, bytes);
    EXPECT_EQ(map->colorAt(px(60), px(60)), 0x00AA0000);
    EXPECT_EQ(map->colorAt(px(250), px(60)), 0x0000AA00);
    EXPECT_EQ(map->colorAt(px(60), px(250)), int32_t(0x800000AA)) << "version 3 keeps alpha";
    EXPECT_EQ(map->colorAt(px(250), px(250)), 0);
    EXPECT_EQ(usedSlots(*map), 6 * 100);
}

// Whatever a file says, no more than kMaxFileBytes of it are read: a shape
// that lies beyond them, after an unknown tag that long, is not drawn, while
// the same shape after a short unknown tag is.
TEST(ShapeFile, NothingBeyondTheReadLimitIsDrawn)
{
    ProgramDirectory dir;
    auto afterUnknownTag = [&](uint32_t length) {
        swfw::SwfWriter writer(512, 512, 16);
        swfw::Shape& a = writer.addShape(swfw::ShapeVersion::Shape1);
        a.rectangle({ 10, 10 }, 100, 100, a.addFill(0x00AA0000));
        std::vector<uint8_t> bytes = writer.bytes();
        size_t header = 8 + (5 + 4 * (bytes[8] >> 3) + 7) / 8 + 4;
        std::vector<uint8_t> unknown = { 0x3F, 0x0F, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), 0 };
        unknown.insert(unknown.end(), length, 0xFF); // code 60, long length
        bytes.insert(bytes.begin() + long(header), unknown.begin(), unknown.end());
        return loadBytes(dir, bytes)->colorAt(px(60), px(60));
    };
    ASSERT_EQ(afterUnknownTag(300), 0x00AA0000);
    EXPECT_EQ(afterUnknownTag(uint32_t(Vswf::kMaxFileBytes)), 0) << "beyond the limit";
}

TEST(ShapeFile, OnlyAnEndTagLeavesTheMapEmpty)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 20);
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
    EXPECT_EQ(usedSlots(*map), 0);
    EXPECT_EQ(map->m_colorCount, 1);
    EXPECT_EQ(map->getWidth(), 512);
}

TEST(ShapeFile, MovesAreAbsoluteFromTheFrameCorner)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 16);
    swfw::Shape& s = writer.addShape();
    int fill = s.addFill(0xFF00FF00);
    s.rectangle({ 300, 300 }, 50, 50, fill);
    s.rectangle({ 100, 100 }, 50, 50, fill); // a relative move would land at 400, 400
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
    EXPECT_NE(map->regionAt(px(125), px(125)), 0);
    EXPECT_NE(map->regionAt(px(325), px(325)), 0);
    EXPECT_EQ(map->regionAt(px(425), px(425)), 0);
}

TEST(ShapeFile, BlackWithoutAlphaIsTheNoFillIndex)
{
    ProgramDirectory dir;
    for (auto version : { swfw::ShapeVersion::Shape1, swfw::ShapeVersion::Shape2, swfw::ShapeVersion::Shape3 }) {
        swfw::SwfWriter writer(512, 512, 16);
        swfw::Shape& s = writer.addShape(version);
        s.rectangle({ 0, 0 }, 512, 512, s.addFill(0xFFFFFFFF));
        s.rectangle({ 100, 100 }, 100, 100, s.addFill(0xFF000000), 1);
        Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
        int32_t region = map->regionAt(px(150), px(150));
        if (version == swfw::ShapeVersion::Shape3) {
            EXPECT_NE(region, 0);
            EXPECT_EQ(map->colorAt(px(150), px(150)), int32_t(0xFF000000));
        } else {
            EXPECT_EQ(region, 0) << "colour word 0 is region 0";
        }
    }
}

TEST(ShapeFile, FrameIsPlacedAsIfItStartedAtZero)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 16);
    writer.setFrameTwips({ 4000, 4000 + 8192, -300, -300 + 8192 });
    swfw::Shape& s = writer.addShape();
    s.rectangle({ 0, 0 }, 100, 100, s.addFill(0xFF0000FF));
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
    EXPECT_NE(map->regionAt(px(50), px(50)), 0);
    EXPECT_EQ(map->regionAt(px(105), px(50)), 0);
}

TEST(ShapeFile, FrameWidthFillsTheMapWidthAndKeepsTheAspect)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(1024, 512, 16); // twice as wide as the 512 map
    swfw::Shape& s = writer.addShape();
    s.rectangle({ 0, 0 }, 1024, 256, s.addFill(0xFF0000FF));
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes(), 512, 512);
    // Scale 1/2, centred: frame rows 0..256 land on map rows 128 + 0..128.
    EXPECT_EQ(map->regionAt(px(10), px(120)), 0);
    EXPECT_NE(map->regionAt(px(10), px(130)), 0);
    EXPECT_NE(map->regionAt(px(500), px(250)), 0);
    EXPECT_EQ(map->regionAt(px(10), px(260)), 0);
}

// Rotation about the map centre against floating point with the game's own
// sine and cosine.
TEST(ShapeFile, RotationTurnsTheDrawingAboutTheCentre)
{
    ProgramDirectory dir;
    Poly poly = { { 100, 60 }, { 230, 90 }, { 200, 200 }, { 80, 180 } };
    swfw::SwfWriter writer(256, 256, 16);
    swfw::Shape& s = writer.addShape();
    s.polygon(poly, s.addFill(0xFFFFFF00));
    for (int32_t angle : { 0, 8192, 3000, 20000 }) {
        Ref<Vpolyn> map = loadBytes(dir, writer.bytes(), 256, 256, angle);
        double cs = fx::fcos(angle) / 32768.0, sn = fx::fsin(angle) / 32768.0;
        if (angle == 0)
            cs = 1, sn = 0;
        Poly turned;
        for (auto p : poly) {
            double x = p.x - 128, y = p.y - 128;
            turned.push_back({ cs * x - sn * y + 128, sn * x + cs * y + 128 });
        }
        expectRegions(*map, { turned }, { 0xFFFFFF00 }, 1.5, "rotated");
    }
}

TEST(ShapeFile, AngleZeroUsesThePlainScale)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 20); // 10240 twips across
    dir.write("plain", writer.bytes());
    Ref<Vpolyn> map = create<Vpolyn>();
    Ref<Vswf> reader = create<Vswf>();
    reader->load(map, shapetest::name("plain"), 512, 512, 64, 4, 0);
    EXPECT_EQ(reader->m_a, (512 << 15) / 10240);
    EXPECT_EQ(reader->m_d, reader->m_a);
    EXPECT_EQ(reader->m_b, 0);
    EXPECT_EQ(reader->m_c, 0);
    EXPECT_EQ(reader->m_centreX, 256 << 15);
    EXPECT_EQ(reader->m_originX, -5120);
    reader->load(map, shapetest::name("plain"), 512, 512, 64, 4, 8192);
    EXPECT_EQ(reader->m_a, fx::fmul(1638, fx::fcos(8192)));
    EXPECT_EQ(reader->m_b, fx::fmul(1638, -fx::fsin(8192)));
    EXPECT_EQ(reader->m_c, fx::fmul(1638, fx::fsin(8192)));
    EXPECT_EQ(reader->m_d, reader->m_a);
}

TEST(ShapeFile, ColoursBeyondTheCapacityAreDropped)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 16);
    swfw::Shape& s = writer.addShape();
    for (int i = 0; i < 10; ++i)
        s.rectangle({ 10.0 + 50 * i, 10 }, 40, 40, s.addFill(0xFF000000u | uint32_t(i + 1)));
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes(), 512, 512, 0, 4);
    EXPECT_EQ(map->m_colorCount, 4);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(map->colorAt(px(30 + 50 * i), px(30)), i < 3 ? int32_t(0xFF000000u | uint32_t(i + 1)) : 0) << i;
}

TEST(ShapeFile, NewStyleArraysRenumberTheFills)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(512, 512, 16);
    swfw::Shape& s = writer.addShape(swfw::ShapeVersion::Shape2);
    s.rectangle({ 10, 10 }, 40, 40, s.addFill(0x00112233));
    s.newStyles();
    s.rectangle({ 100, 10 }, 40, 40, s.addFill(0x00445566));
    s.rectangle({ 200, 10 }, 40, 40, s.addFill(0x00112233));
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
    EXPECT_EQ(map->colorAt(px(30), px(30)), 0x112233);
    EXPECT_EQ(map->colorAt(px(120), px(30)), 0x445566);
    EXPECT_EQ(map->colorAt(px(220), px(30)), 0x112233);
    EXPECT_EQ(map->m_colorCount, 3);
}

// Damaged files ------------------------------------------------------------

// A small MSB-first bit packer for hand-made hostile records.
struct Bits {
    std::vector<uint8_t> bytes;
    int used = 0;
    void put(uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            if (used == 0)
                bytes.push_back(0);
            bytes.back() |= uint8_t(((v >> i) & 1) << (7 - used));
            used = (used + 1) % 8;
        }
    }
    void align() { used = 0; }
    void byte(uint32_t v)
    {
        align();
        bytes.push_back(uint8_t(v));
    }
};

// Header with a 512-pixel frame (20 twips) around the given tag bytes.
std::vector<uint8_t> fileAround(const std::vector<uint8_t>& tags)
{
    Bits b;
    for (char c : std::string("FWS"))
        b.byte(uint8_t(c));
    b.byte(6);
    for (int i = 0; i < 4; ++i)
        b.byte(0);
    b.align();
    b.put(15, 5);
    for (int32_t v : { 0, 10240, 0, 10240 })
        b.put(uint32_t(v), 15);
    b.byte(0);
    b.byte(12);
    b.byte(1);
    b.byte(0);
    std::vector<uint8_t> out = b.bytes;
    out.insert(out.end(), tags.begin(), tags.end());
    return out;
}

std::vector<uint8_t> tag(int code, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out = { uint8_t((code << 6) | 63), uint8_t(code >> 2) };
    uint32_t n = uint32_t(body.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(n >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A shape tag body with one solid fill, fill bits 4, then the given records.
std::vector<uint8_t> shapeBody(void (*records)(Bits&))
{
    Bits b;
    b.byte(1);
    b.byte(0); // id
    b.put(0, 5); // bounds of width 0
    b.byte(1); // one fill style
    b.byte(0);
    b.byte(0xC0);
    b.byte(0x10);
    b.byte(0x20);
    b.byte(0); // no line styles
    b.put(4, 4);
    b.put(0, 4);
    records(b);
    b.align();
    return b.bytes;
}

TEST(ShapeDamage, FillIndexBeyondTheStyleArrayGivesNoFill)
{
    ProgramDirectory dir;
    auto body = shapeBody([](Bits& b) {
        b.put(0, 1);
        b.put(1 | 2 | 4, 5); // move, fill 0, fill 1
        b.put(15, 5);
        b.put(2000, 15);
        b.put(2000, 15);
        b.put(9, 4); // fill 0 = style 9: beyond the one style
        b.put(15, 4);
        b.put(1, 1); // vertical edge down 4000 twips
        b.put(1, 1);
        b.put(12, 4);
        b.put(0, 1);
        b.put(1, 1);
        b.put(4000, 14);
        b.put(0, 6);
    });
    Ref<Vpolyn> map = loadBytes(dir, fileAround(tag(2, body)));
    EXPECT_GT(usedSlots(*map), 0);
    for (int32_t i = 0; i < usedSlots(*map); ++i)
        EXPECT_EQ(Vpolyn::crossingColor(map->m_edges[i]), 0);
}

TEST(ShapeDamage, WidestBitFieldsAreReadWithoutHarm)
{
    ProgramDirectory dir;
    auto body = shapeBody([](Bits& b) {
        b.put(0, 1);
        b.put(1 | 2, 5); // move with 31-bit fields
        b.put(31, 5);
        b.put(0x7FFFFFFF, 31);
        b.put(0x40000000, 31);
        b.put(1, 4);
        b.put(1, 1); // general edge, 17-bit deltas
        b.put(1, 1);
        b.put(15, 4);
        b.put(1, 1);
        b.put(0x10000, 17);
        b.put(0x0FFFF, 17);
        b.put(1, 1); // curve, 17-bit deltas
        b.put(0, 1);
        b.put(15, 4);
        for (int i = 0; i < 4; ++i)
            b.put(i % 2 ? 0x10000 : 0x0FFFF, 17);
        b.put(0, 6);
    });
    Ref<Vpolyn> map = loadBytes(dir, fileAround(tag(22, body)));
    EXPECT_GE(usedSlots(*map), 0);
    EXPECT_LE(usedSlots(*map), map->m_edgeTotal);
}

TEST(ShapeDamage, ZeroOrNegativeFrameWidthDrawsNothing)
{
    ProgramDirectory dir;
    for (auto frame :
        { swfw::TwipRect { 500, 500, 0, 100 }, swfw::TwipRect { 900, 100, 0, 100 }, swfw::TwipRect { 0, 0, 0, 0 } }) {
        swfw::SwfWriter writer(512, 512, 20);
        writer.setFrameTwips(frame);
        swfw::Shape& s = writer.addShape();
        s.rectangle({ 0, 0 }, 100, 100, s.addFill(0xFF00FF00));
        Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
        EXPECT_EQ(usedSlots(*map), 0);
        EXPECT_EQ(map->regionAt(px(10), px(10)), 0);
    }
}

TEST(ShapeDamage, HugeLengthsAndCountsEndAtTheEndOfTheFile)
{
    ProgramDirectory dir;
    struct Case {
        const char* what;
        std::vector<uint8_t> tags;
    };
    std::vector<Case> cases;
    // An unknown tag that claims 4 GB.
    cases.push_back({ "huge tag", { 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3 } });
    // A shape tag claiming 65535 fill styles, then the file ends.
    cases.push_back({ "fill count", { 0xBF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0x10 } });
    // Gradient fills of 255 records each.
    {
        std::vector<uint8_t> body = { 1, 0, 0, 0xFF, 0xFF, 0xFF };
        for (int i = 0; i < 40; ++i) {
            body.push_back(0x10);
            body.push_back(0); // empty matrix
            body.push_back(255);
        }
        cases.push_back({ "gradients", tag(32, body) });
    }
    // 65535 line styles.
    cases.push_back({ "line count", tag(2, { 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 1, 2, 3 }) });
    // Records that never reach an end record.
    {
        std::vector<uint8_t> body = { 1, 0, 0, 0, 0, 0x40 };
        body.insert(body.end(), 500, 0xFF);
        cases.push_back({ "endless edges", tag(2, body) });
    }
    for (const auto& c : cases) {
        Ref<Vpolyn> map = loadBytes(dir, fileAround(c.tags));
        EXPECT_LE(usedSlots(*map), map->m_edgeTotal) << c.what;
    }
}

// A file with every kind of record: moves, both fills, straight edges of all
// three forms, curves, new style arrays, gradient, bitmap and solid fills,
// line styles, shape versions 1, 2 and 3, and other tags.
std::vector<uint8_t> richFile()
{
    swfw::SwfWriter writer(512, 512, 20);
    writer.setDisplayTags(true);
    swfw::Shape& a = writer.addShape(swfw::ShapeVersion::Shape1);
    a.rectangle({ 10, 10 }, 100, 100, a.addFill(0x00FF0000));
    a.polygon({ { 150, 20 }, { 250, 40 }, { 200, 120 } }, a.addFill(0x0000FF00));
    swfw::Shape& b = writer.addShape(swfw::ShapeVersion::Shape2);
    b.circle({ 300, 300 }, 80, b.addFill(0x000000FF));
    b.newStyles();
    b.contour(
        { 50, 300 }, { { false, {}, { 150, 300 } }, { true, { 200, 350 }, { 150, 400 } } }, b.addFill(0x00808000));
    swfw::Shape& c = writer.addShape(swfw::ShapeVersion::Shape3);
    c.circle({ 420, 100 }, 40, c.addFill(0x80FF00FF), 0);
    std::vector<uint8_t> bytes = writer.bytes();
    // Append a hand-made shape with gradient, bitmap and line styles before the end tag.
    Bits h;
    h.byte(9);
    h.byte(0); // id 9
    h.put(0, 5); // empty bounds
    for (uint8_t v : { 3, 0x10, 0x00, 2, 0, 1, 2, 3, 255, 4, 5, 6 }) // linear gradient of 2 records
        h.byte(v);
    for (uint8_t v : { 0x41, 5, 0, 0x00 }) // bitmap fill
        h.byte(v);
    for (uint8_t v : { 0x00, 9, 9, 9 }) // solid
        h.byte(v);
    for (uint8_t v : { 2, 20, 0, 1, 1, 1, 40, 0, 2, 2, 2 }) // two line styles
        h.byte(v);
    h.put(2, 4); // fill index bits
    h.put(2, 4); // line index bits
    h.put(0, 1);
    h.put(1 | 2 | 4 | 8, 5); // move, fill 0 = 3 (the solid), fill 1 = 0, line 1
    h.put(12, 5);
    h.put(2000, 12);
    h.put(2000, 12);
    h.put(3, 2);
    h.put(0, 2);
    h.put(1, 2);
    h.put(0b11, 2); // straight, vertical, down 1000
    h.put(10, 4);
    h.put(0b01, 2);
    h.put(1000, 12);
    h.put(0b11, 2); // straight, horizontal, right 1000
    h.put(10, 4);
    h.put(0b00, 2);
    h.put(1000, 12);
    h.put(0b10, 2); // curved back to the start
    h.put(10, 4);
    for (int32_t v : { -500, 0, -500, -1000 })
        h.put(uint32_t(v) & 0xFFF, 12);
    h.put(0, 6); // end
    std::vector<uint8_t> extra = tag(2, h.bytes);
    bytes.insert(bytes.end() - 2, extra.begin(), extra.end());
    for (int i = 0; i < 4; ++i)
        bytes[4 + size_t(i)] = uint8_t(bytes.size() >> (8 * i));
    return bytes;
}

TEST(ShapeDamage, TruncatedAnywhereKeepsWhatWasComplete)
{
    ProgramDirectory dir;
    std::vector<uint8_t> full = richFile();
    Ref<Vpolyn> whole = loadBytes(dir, full);
    ASSERT_GT(usedSlots(*whole), 0);
    int32_t previous = 0;
    for (size_t n = 0; n <= full.size(); ++n) {
        std::vector<uint8_t> part(full.begin(), full.begin() + long(n));
        Ref<Vpolyn> map = loadBytes(dir, part);
        int32_t used = usedSlots(*map);
        ASSERT_GE(used, previous) << "a longer prefix never draws less (" << n << " bytes)";
        previous = used;
    }
    EXPECT_EQ(previous, usedSlots(*whole));
}

TEST(ShapeDamage, RandomCorruptionNeverHangsOrCrashes)
{
    ProgramDirectory dir;
    std::vector<uint8_t> full = richFile();
    std::mt19937 rng(77);
    for (int trial = 0; trial < 1500; ++trial) {
        std::vector<uint8_t> bytes = full;
        int flips = 1 + int(rng() % 6);
        for (int i = 0; i < flips; ++i) {
            size_t at = rng() % bytes.size();
            bytes[at] = trial % 3 == 0 ? uint8_t(rng()) : uint8_t(bytes[at] ^ (1u << (rng() % 8)));
        }
        if (trial % 5 == 0)
            bytes.resize(rng() % bytes.size());
        Ref<Vpolyn> map = loadBytes(dir, bytes);
        ASSERT_LE(usedSlots(*map), map->m_edgeTotal);
        ASSERT_LE(map->m_colorCount, 48);
    }
}

// Real files from other tools ---------------------------------------------

enum class Holds {
    NoSolidFill, // gradients, bitmaps or shapes the reader does not read
    HiddenSolid, // solid fills that end up unseen (see the table)
    SolidShapes, // solid-filled shapes that show
};

struct RealFile {
    const char* path;
    Holds holds;
};

TEST(ShapeRealFiles, EveryFileReadsCleanlyAndSolidShapesDraw)
{
    const char* data = std::getenv("FERNHILL_TEST_DATA");
    if (!data)
        GTEST_SKIP() << "FERNHILL_TEST_DATA is not set";
    std::string base = std::string(data) + "/swf/";
    const RealFile files[] = {
        { "ruffle_swf_DefineShape/DefineShape.swf", Holds::SolidShapes },
        { "ruffle_swf_DefineShape3/DefineShape3.swf", Holds::NoSolidFill }, // radial gradient
        { "ruffle_swf_DefineShape4/DefineShape4.fws.swf", Holds::NoSolidFill }, // code 83 is skipped
        // Solid styles defined, but the path is filled with a gradient.
        { "ruffle_swf_DefineMorphShape_MX/DefineMorphShape-MX.swf", Holds::HiddenSolid },
        // A blue box under a larger black one: black is the no-fill index.
        { "ruffle_swf_DefineButton_MX/DefineButton-MX.swf", Holds::HiddenSolid },
        { "ruffle_swf_DefineBitsJpeg2_MX/DefineBitsJpeg2-MX.swf", Holds::NoSolidFill }, // bitmap fill
        { "ruffle_gradient_same_ratios/test.fws.swf", Holds::NoSolidFill },
        { "ruffle_target_clip_swf5/test.swf", Holds::SolidShapes },
        { "ruffle_bad_swf_tag_past_eof/test.swf", Holds::NoSolidFill },
        { "shumway_acid_clip/test.fws.swf", Holds::SolidShapes },
        { "shumway_3_joystick/test.fws.swf", Holds::SolidShapes },
    };
    for (const auto& f : files) {
        std::filesystem::path path = base + f.path;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        setProgramDirectory((path.parent_path().string() + "/").c_str());
        Ref<Vpolyn> map = create<Vpolyn>();
        Ref<Vswf> reader = create<Vswf>();
        testing::internal::CaptureStdout();
        reader->load(map, shapetest::name(path.filename().string()), kMapSize, kMapSize, kHoleEdgeCapacity,
            Vpolyn::kColorSlots, 0); // every colour the file has
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << f.path;
        int32_t used = usedSlots(*map);
        if (f.holds == Holds::NoSolidFill) {
            EXPECT_EQ(map->m_colorCount, 1) << f.path << ": no solid fill";
            continue;
        }
        EXPECT_GT(used, 0) << f.path;
        EXPECT_GT(map->m_colorCount, 1) << f.path;
        // Parsed in step with the file: every row's shapes close, so the
        // region right of a row's last crossing is no fill.
        for (int32_t r = 0; r < 512; ++r)
            if (map->rowEnd(r) > map->rowBegin(r)) {
                ASSERT_EQ(Vpolyn::crossingColor(map->m_edges[map->rowEnd(r) - 1]), 0) << f.path << " row " << r;
            }
        // And the solid regions cover some of the map.
        int filled = 0;
        for (int32_t y = 0; y < 512; y += 2)
            for (int32_t x = 0; x < 512; x += 2)
                filled += map->regionAt(px(x + 0.5), px(y + 0.5)) != 0;
        if (f.holds == Holds::SolidShapes)
            EXPECT_GT(filled, 20) << f.path;
        else
            EXPECT_EQ(filled, 0) << f.path;
    }
    // Compressed originals are not readable shape files, yet read harmlessly.
    for (const char* compressed : { "shumway_3_joystick/test.swf", "shumway_acid_clip/test.swf",
             "ruffle_gradient_same_ratios/test.swf", "ruffle_swf_DefineShape4/DefineShape4.swf" }) {
        std::filesystem::path path = base + compressed;
        setProgramDirectory((path.parent_path().string() + "/").c_str());
        Ref<Vpolyn> map = create<Vpolyn>();
        Ref<Vswf> reader = create<Vswf>();
        reader->load(map, shapetest::name(path.filename().string()), kMapSize, kMapSize, kHoleEdgeCapacity,
            Vpolyn::kColorSlots, 0); // every colour the file has
        EXPECT_LE(usedSlots(*map), map->m_edgeTotal);
    }
}

// The writer by the format's own rules ------------------------------------

// The reader ends every shape tag exactly where its length says.
class TagCheckingReader : public Vswf {
public:
    void readShape(int32_t version) override
    {
        Vswf::readShape(version);
        ends.push_back({ m_filePosition, m_tagEnd });
    }
    std::vector<std::pair<int32_t, int32_t>> ends;
};

TEST(ShapeWriter, LengthsAndFieldsAreExact)
{
    ProgramDirectory dir;
    std::vector<uint8_t> bytes = richFile();
    uint32_t length
        = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    EXPECT_EQ(length, bytes.size()) << "the header's file length";
    // Walk the tag chain: it ends with the end tag exactly at the file's end.
    size_t at = 8 + (5 + 4 * (bytes[8] >> 3) + 7) / 8 + 4;
    int tags = 0;
    for (;;) {
        ASSERT_LE(at + 2, bytes.size());
        uint32_t head = bytes[at] | bytes[at + 1] << 8;
        uint32_t n = head & 63;
        at += 2;
        if (n == 63) {
            n = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
            at += 4;
        }
        ++tags;
        at += n;
        if ((head >> 6) == 0)
            break;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(tags, 1 + 4 + 3 + 1 + 1);
    dir.write("rich", bytes);
    Ref<Vpolyn> map = create<Vpolyn>();
    Ref<TagCheckingReader> reader = create<TagCheckingReader>();
    loadHoleShapes(*reader, map, shapetest::name("rich"));
    ASSERT_EQ(reader->ends.size(), 4u);
    for (auto [position, end] : reader->ends)
        EXPECT_EQ(position, end) << "shape records fill their tag exactly";
}

TEST(ShapeWriter, FieldWidthsAreTheSmallestThatFit)
{
    EXPECT_EQ(swfw::signedBits(0), 1);
    EXPECT_EQ(swfw::signedBits(1), 2);
    EXPECT_EQ(swfw::signedBits(-1), 1);
    EXPECT_EQ(swfw::signedBits(-2), 2);
    EXPECT_EQ(swfw::signedBits(255), 9);
    EXPECT_EQ(swfw::signedBits(-256), 9);
    EXPECT_EQ(swfw::signedBits(-257), 10);
    EXPECT_EQ(swfw::unsignedBits(0), 0);
    EXPECT_EQ(swfw::unsignedBits(1), 1);
    EXPECT_EQ(swfw::unsignedBits(4), 3);
    // A 1 x 1 twip square: the frame rectangle and the edges use 2 bits.
    swfw::SwfWriter writer(4, 4, 1);
    swfw::Shape& s = writer.addShape(swfw::ShapeVersion::Shape1);
    s.rectangle({ 0, 0 }, 1, 1, s.addFill(0xFF0000));
    std::vector<uint8_t> bytes = writer.bytes();
    EXPECT_EQ(bytes[8] >> 3, 4) << "frame 0..4 needs 4 signed bits";
    std::vector<uint8_t> body = s.body(1);
    // id, bounds (5 + 4*2 bits = 2 bytes), 1 style (5 bytes), 0 lines, bits byte,
    // then: fills record 6 + 2 bits, 4 edges of 1 + 1 + 4 + 1 + 1 + 2 bits, end 6 bits.
    // Records: move to (0, 0) with 1-bit fields (1 + 5 + 5 + 2 bits), fills
    // (1 + 5 + 1 + 1), four 2-bit horizontal or vertical edges (10 each), end (6).
    size_t expectedBits = 13 + 8 + 4 * 10 + 6;
    size_t records = body.size() - (2 + 2 + 1 + 4 + 1 + 1);
    EXPECT_EQ(records, (expectedBits + 7) / 8) << "no wider fields than needed";
}

TEST(ShapeWriter, LongEdgesAreSplitToFitTheirFields)
{
    ProgramDirectory dir;
    swfw::SwfWriter writer(8000, 8000, 20); // 160000 twips across
    swfw::Shape& s = writer.addShape();
    s.rectangle({ 0, 0 }, 8000, 8000, s.addFill(0xFF102030));
    Ref<Vpolyn> map = loadBytes(dir, writer.bytes());
    EXPECT_EQ(map->colorAt(px(256), px(256)), int32_t(0xFF102030));
    EXPECT_EQ(map->colorAt(px(10), px(500)), int32_t(0xFF102030)); // the truncated scale spans 2.1 .. 509.9
}

// An independent reader of the format, when installed, accepts the output.
TEST(ShapeWriter, AStandardParserAcceptsTheOutput)
{
    if (std::system("command -v swfparser > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "swfparser (Debian python3-yaswfp) is not installed";
    ProgramDirectory dir;
    dir.write("rich.swf", richFile());
    std::string path = dir.path() + "/rich.swf";
    std::string out = dir.path() + "/parsed.txt";
    std::string cmd = "swfparser -e " + path + " > " + out + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::FILE* f = std::fopen(out.c_str(), "r");
    ASSERT_TRUE(f);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("DefineShape3"), std::string::npos);
    EXPECT_NE(text.find("CurvedEdgeRecord"), std::string::npos);
    EXPECT_NE(text.find("StateNewStyles: 1"), std::string::npos);
    // And it does notice a damaged file, so the check above means something.
    std::vector<uint8_t> cut = richFile();
    cut.resize(cut.size() / 2);
    dir.write("cut.swf", cut);
    // The parser fails on it; only the shell must have run.
    int status = std::system(("swfparser -e " + dir.path() + "/cut.swf > " + out + " 2>&1").c_str());
    EXPECT_NE(status, -1);
    f = std::fopen(out.c_str(), "r");
    ASSERT_TRUE(f);
    text.clear();
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    EXPECT_NE(text.find("Traceback"), std::string::npos);
}

} // namespace
