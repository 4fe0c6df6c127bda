#include "tools/coursec/CourseCompiler.h"

#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "game/Courses.h"
#include "tools/coursec/HoleBuilder.h"
#include "tools/coursec/SwfEncoder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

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

void checkAgainstTable(const CourseSource& src)
{
    auto fail = [&](const std::string& m) { throw std::runtime_error(src.path + ": " + m); };
    if (src.files.size() != size_t(kHoleFilesPerCourse))
        fail("a course has six hole files");
    for (size_t f = 0; f < size_t(kHoleFilesPerCourse); ++f) {
        const FileSource& file = src.files[f];
        if (file.name != kHoleFileNames[f])
            fail("file " + std::to_string(f + 1) + " must be " + kHoleFileNames[f]);
        if (file.holes.size() != size_t(kHolesPerFile))
            fail(file.name + " must hold three holes");
        for (size_t i = 0; i < size_t(kHolesPerFile); ++i) {
            const HoleSource& h = file.holes[i];
            int n = int(f * kHolesPerFile + i);
            const HolePositions& row = holePositions(src.course, n);
            std::string name = "hole " + std::to_string(n + 1);
            if (h.number != n + 1)
                fail(file.name + " holds " + name + " in place " + std::to_string(i + 1));
            if (!h.hasTee || !h.hasAim || !h.hasCup)
                fail(name + " needs tee, aim and cup");
            if (h.tee.x != row.teeX || h.tee.y != row.teeZ || h.cup.x != row.cupX || h.cup.y != row.cupZ
                || h.aim.x != row.aimX || h.aim.y != row.aimZ)
                fail(name + ": tee, aim or cup differ from the game's hole table");
            if (h.par != courses::par(n))
                fail(name + ": par must be " + std::to_string(courses::par(n)));
        }
    }
}

namespace {

SwfEncoder::Point twips(Vec2 p) { return { int(std::lround(p.x * 16)), int(std::lround(p.y * 16)) }; }

Vec2 clampToMap(Vec2 v) { return { std::clamp(v.x, 0.0, 512.0), std::clamp(v.y, 0.0, 512.0) }; }

// Writes the pieces as one shape tag per hole: codes 2, 22 and 32, shapes
// shared by the file in the first. Collects the colour words the reader will
// see (version 3 adds an alpha byte, which makes other words).
std::vector<uint8_t> emitShapes(
    const std::vector<Composite::Piece>& pieces, const std::vector<uint32_t>& colours, std::set<uint32_t>& readerWords)
{
    readerWords.clear();
    static const int codes[3] = { 2, 22, 32 };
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
            // Version 3 colours carry an alpha byte, which makes them other
            // colour words for the reader.
            readerWords.insert(codes[t] == 32 ? (0xFF000000u | colours[size_t(f)]) : colours[size_t(f)]);
        }
        enc.beginShape(codes[t], styles);
        for (const Composite::Piece* p : mine) {
            auto style = [&](int f) { return f > 0 ? styleOf[f] : 0; };
            enc.setFills(style(p->fill0), style(p->fill1));
            const Segment& s = p->segment;
            auto inside = [](Vec2 v) { return v.x >= 0 && v.x <= 512 && v.y >= 0 && v.y <= 512; };
            if (!s.curved || (inside(s.p0) && inside(s.c) && inside(s.p1))) {
                if (s.curved)
                    enc.curveTo(twips(s.p0), twips(s.c), twips(s.p1));
                else
                    enc.lineTo(twips(clampToMap(s.p0)), twips(clampToMap(s.p1)));
                continue;
            }
            // A curve that strays past the map's edge goes in short parts:
            // those inside stay curves, the others become straight edges
            // held to the edge (the map stores no crossings left of x 0).
            int n = std::max(2, int(std::ceil(s.roughLength())));
            for (int i = 0; i < n; ++i) {
                Segment part = s.part(double(i) / n, double(i + 1) / n);
                if (inside(part.p0) && inside(part.c) && inside(part.p1))
                    enc.curveTo(twips(part.p0), twips(part.c), twips(part.p1));
                else
                    enc.lineTo(twips(clampToMap(part.p0)), twips(clampToMap(part.p1)));
            }
        }
    }
    return enc.finish();
}

} // namespace

CompiledFile compileFile(const CourseSource& src, const FileSource& file)
{
    CompiledFile out;
    out.name = kCourseFilePrefixes[src.course] + file.name;
    out.shapes = buildFileShapes(src, file);
    out.painted = std::make_unique<Composite>();
    Composite& comp = *out.painted;
    // Colours by first use; the painted picture records colour numbers.
    std::map<uint32_t, int> number;
    out.colours = { 0 };
    out.grounds = { Ground::Base };
    for (const Shape& s : out.shapes) {
        uint32_t word = colourWord(s.ground, s.height);
        auto it = number.find(word);
        if (it == number.end()) {
            it = number.emplace(word, int(out.colours.size())).first;
            out.colours.push_back(word);
            out.grounds.push_back(s.ground);
        }
        comp.paint(s.outline, it->second, int(&s - out.shapes.data()));
    }
    std::vector<Composite::Piece> pieces;
    Shape border;
    border.outline = polygonOutline({ { 0, 0 }, { 512, 0 }, { 512, 512 }, { 0, 512 } });
    comp.addOutline(border.outline, -1);
    for (size_t i = 0; i < out.shapes.size(); ++i)
        comp.collectPieces(out.shapes[i], int(i), pieces);
    // The map's own border closes regions that run off the map.
    comp.collectPieces(border, -1, pieces);
    snapJoins(pieces);
    straightenFromJoins(pieces);
    out.edges = pieces.size();
    std::set<uint32_t> readerWords;
    out.bytes = emitShapes(pieces, out.colours, readerWords);
    out.readerColours = int(readerWords.size()) + 1;
    if (out.readerColours > kMaxHoleColours)
        throw std::runtime_error(src.path + ": " + file.name + " uses " + std::to_string(out.readerColours)
            + " colours, more than " + std::to_string(kMaxHoleColours));
    return out;
}

std::vector<uint8_t> arrowFile()
{
    // In pixels of the 24 x 24 target around its centre (12, 12). A broad
    // head and a short tail keep the tip the farthest point from the centre,
    // so the direction reads at a glance in every rotation.
    const Vec2 outline[]
        = { { 0, -10.5 }, { 8.5, -1 }, { 2.5, -1 }, { 2.5, 7 }, { -2.5, 7 }, { -2.5, -1 }, { -8.5, -1 } };
    const int frame = kWindArrowSize * 20; // twenty twips per pixel
    SwfEncoder enc(frame);
    enc.beginShape(22, { 0xFFD21E });
    // The outline runs clockwise on the y-down frame, so the inside lies on
    // the right of the direction of travel: fill 1.
    enc.setFills(0, 1);
    auto tw = [](Vec2 p) {
        const double centre = kWindArrowSize / 2;
        return SwfEncoder::Point { int(std::lround((p.x + centre) * 20)), int(std::lround((p.y + centre) * 20)) };
    };
    for (size_t i = 0; i < std::size(outline); ++i)
        enc.lineTo(tw(outline[i]), tw(outline[(i + 1) % std::size(outline)]));
    return enc.finish();
}
