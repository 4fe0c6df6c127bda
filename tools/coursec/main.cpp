// coursec: compiles a course source into the game's hole files, and writes
// the wind arrow's shape file.

#include "tools/coursec/Composite.h"
#include "tools/coursec/CourseSource.h"
#include "tools/coursec/HoleBuilder.h"
#include "tools/coursec/HoleTable.h"
#include "tools/coursec/SwfEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>

namespace {

constexpr int kMaxColours = 48; // the hole map's colour table, entry 0 included

// The colour word that the hole loader reads back as this ground and height:
// the loader looks only at which of red, green and blue are non-zero and
// takes the height from one of them.
uint32_t colourWord(Ground g, int h)
{
    auto rgb = [](int r, int gr, int b) { return uint32_t(r << 16 | gr << 8 | b); };
    switch (g) {
    case Ground::Rough: // red only: height in red
        return rgb(h, 0, 0);
    case Ground::Fairway: // green only: height in green
        return rgb(0, h, 0);
    case Ground::Water: // blue only: height in blue
        return rgb(0, 0, h);
    case Ground::Green: // green and blue: height in blue
        return rgb(0, 160, h);
    case Ground::Wild: // red and blue: the course's own kind, height in blue
        return rgb(96, 0, h);
    case Ground::Bunker: // red and green: height in red
        return rgb(h, 200, 0);
    case Ground::Base: // all three: the course's ground, height in blue
        return rgb(96, 128, h);
    }
    return 0;
}

SwfEncoder::Point twips(Vec2 p) { return { int(std::lround(p.x * 16)), int(std::lround(p.y * 16)) }; }

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error(path + ": cannot write");
}

void checkAgainstTable(const CourseSource& src)
{
    auto fail = [&](const std::string& m) { throw std::runtime_error(src.path + ": " + m); };
    if (src.files.size() != 6)
        fail("a course has six hole files");
    for (size_t f = 0; f < 6; ++f) {
        const FileSource& file = src.files[f];
        if (file.name != holes::kFileNames[f])
            fail("file " + std::to_string(f + 1) + " must be " + holes::kFileNames[f]);
        if (file.holes.size() != 3)
            fail(file.name + " must hold three holes");
        for (size_t i = 0; i < 3; ++i) {
            const HoleSource& h = file.holes[i];
            int n = int(f * 3 + i);
            const holes::HoleRow& row = holes::kTable[src.course][n];
            std::string name = "hole " + std::to_string(n + 1);
            if (h.number != n + 1)
                fail(file.name + " holds " + name + " in place " + std::to_string(i + 1));
            if (!h.hasTee || !h.hasAim || !h.hasCup)
                fail(name + " needs tee, aim and cup");
            if (h.tee.x != row.teeX || h.tee.y != row.teeZ || h.cup.x != row.cupX || h.cup.y != row.cupZ
                || h.aim.x != row.aimX || h.aim.y != row.aimZ)
                fail(name + ": tee, aim or cup differ from the game's hole table");
            if (h.par != holes::kPar[n])
                fail(name + ": par must be " + std::to_string(holes::kPar[n]));
        }
    }
}

// A flat-coloured overhead picture of the painted file (PPM), for quick looks
// while editing a source.
void writeSketch(const std::string& path, const Composite& comp, const std::vector<uint32_t>& colours,
    const std::vector<Ground>& grounds)
{
    std::string out = "P6\n512 512\n255\n";
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            int c = comp.colourAt({ x + 0.5, y + 0.5 });
            uint32_t rgb = 0x4a7a3a;
            if (c > 0) {
                static const uint32_t flat[] = { 0x5c8a40, 0x2f5a2a, 0x3f7a30, 0x6fb04a, 0x3070c0, 0x8fd870, 0xe8d8a0 };
                rgb = flat[int(grounds[size_t(c)])];
            }
            out += char(rgb >> 16);
            out += char(rgb >> 8);
            out += char(rgb);
        }
    }
    std::ofstream(path, std::ios::binary) << out;
}

int compileCourse(const std::string& sourcePath, const std::string& outDir, const std::string& sketchDir)
{
    CourseSource src = readCourseSource(sourcePath);
    checkAgainstTable(src);
    for (const FileSource& file : src.files) {
        std::vector<Shape> shapes = buildFileShapes(src, file);
        // Colours by first use; the painted picture records colour numbers.
        std::map<uint32_t, int> number;
        std::vector<uint32_t> colours = { 0 };
        std::vector<Ground> grounds = { Ground::Base };
        Composite comp;
        for (const Shape& s : shapes) {
            uint32_t word = colourWord(s.ground, s.height);
            auto it = number.find(word);
            if (it == number.end()) {
                it = number.emplace(word, int(colours.size())).first;
                colours.push_back(word);
                grounds.push_back(s.ground);
            }
            comp.paint(s.outline, it->second);
        }
        std::vector<Composite::Piece> pieces;
        for (const Shape& s : shapes)
            comp.collectPieces(s, pieces);
        // The map's own border closes regions that run off the map.
        Shape border;
        border.outline = polygonOutline({ { 0, 0 }, { 512, 0 }, { 512, 512 }, { 0, 512 } });
        comp.collectPieces(border, pieces);

        // One shape tag per hole: codes 2, 22 and 32, shared shapes in the first.
        static const int codes[3] = { 2, 22, 32 };
        std::set<uint32_t> readerWords;
        SwfEncoder enc;
        for (int t = 0; t < 3; ++t) {
            std::vector<const Composite::Piece*> mine;
            for (const Composite::Piece& p : pieces)
                if (std::max(p.hole, 1) == t + 1)
                    mine.push_back(&p);
            std::vector<int> used;
            for (const Composite::Piece* p : mine)
                for (int f : { p->fill0, p->fill1 })
                    if (f > 0 && std::find(used.begin(), used.end(), f) == used.end())
                        used.push_back(f);
            std::sort(used.begin(), used.end());
            std::vector<uint32_t> styles;
            std::map<int, int> styleOf;
            for (int f : used) {
                styleOf[f] = int(styles.size()) + 1;
                styles.push_back(colours[size_t(f)]);
                readerWords.insert(codes[t] == 32 ? (0xFF000000u | colours[size_t(f)]) : colours[size_t(f)]);
            }
            enc.beginShape(codes[t], styles);
            for (const Composite::Piece* p : mine) {
                auto style = [&](int f) { return f > 0 ? styleOf[f] : 0; };
                enc.setFills(style(p->fill0), style(p->fill1));
                Segment s = p->segment;
                auto inside = [](Vec2 v) { return v.x >= 0 && v.x <= 512 && v.y >= 0 && v.y <= 512; };
                if (s.curved && !(inside(s.p0) && inside(s.c) && inside(s.p1)))
                    s.curved = false;
                auto clampMap = [](Vec2 v) {
                    return Vec2 { std::clamp(v.x, 0.0, 512.0), std::clamp(v.y, 0.0, 512.0) };
                };
                if (s.curved)
                    enc.curveTo(twips(s.p0), twips(s.c), twips(s.p1));
                else
                    enc.lineTo(twips(clampMap(s.p0)), twips(clampMap(s.p1)));
            }
            enc.endShape();
        }
        if (int(readerWords.size()) + 1 > kMaxColours)
            throw std::runtime_error(sourcePath + ": " + file.name + " uses " + std::to_string(readerWords.size() + 1)
                + " colours, more than " + std::to_string(kMaxColours));
        std::string name = "c" + std::to_string(src.course) + "_" + file.name;
        writeBytes(outDir + "/" + name, enc.finish());
        std::printf("%s: %zu shapes, %zu edges, %zu colours\n", name.c_str(), shapes.size(), pieces.size(),
            readerWords.size() + 1);
        if (!sketchDir.empty())
            writeSketch(sketchDir + "/" + name + ".ppm", comp, colours, grounds);
    }
    return 0;
}

// The wind arrow, pointing up the frame (the wind's direction 0 blows toward
// the top of the map); the game turns it. One colour: a clear yellow.
int writeArrow(const std::string& path)
{
    // In pixels of the 24 x 24 target around its centre (12, 12).
    // A broad head and a short tail keep the tip the farthest point from the
    // centre, so the direction reads at a glance in every rotation.
    const Vec2 outline[]
        = { { 0, -10.5 }, { 8.5, -1 }, { 2.5, -1 }, { 2.5, 7 }, { -2.5, 7 }, { -2.5, -1 }, { -8.5, -1 } };
    const int frame = 24 * 20; // twenty twips per pixel
    SwfEncoder enc(frame);
    enc.beginShape(22, { 0xFFD21E });
    // The outline runs clockwise on the y-down frame, so the inside is on the
    // right of the direction of travel: fill 1.
    enc.setFills(0, 1);
    for (size_t i = 0; i < std::size(outline); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % std::size(outline)];
        auto tw = [](Vec2 p) {
            return SwfEncoder::Point { int(std::lround((p.x + 12) * 20)), int(std::lround((p.y + 12) * 20)) };
        };
        enc.lineTo(tw(a), tw(b));
    }
    enc.endShape();
    writeBytes(path, enc.finish());
    return 0;
}

void usage()
{
    std::puts("usage: coursec SOURCE.course OUTDIR [--sketch DIR]   compile a course's six hole files\n"
              "       coursec --arrow FILE                           write the wind arrow's shape");
}

} // namespace

int main(int argc, char** argv)
{
    try {
        std::string a1 = argc > 1 ? argv[1] : "";
        if (a1 == "--help" || a1 == "-h") {
            usage();
            return 0;
        }
        if (a1 == "--arrow" && argc == 3)
            return writeArrow(argv[2]);
        if (argc == 3)
            return compileCourse(argv[1], argv[2], "");
        if (argc == 5 && std::string(argv[3]) == "--sketch")
            return compileCourse(argv[1], argv[2], argv[4]);
        usage();
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coursec: %s\n", e.what());
        return 1;
    }
}
