/*
 * Compiles course sources and reads the files back through the game's own loader into a region
 * map, which is then sampled on a grid. The expected colour of a sample comes either from a slow
 * model of the outlines or from the composite the compiler painted. Samples close to an outline
 * are left out, since a small difference in rounding there could pick the other side. The
 * remaining tests look at colour words, tag codes, the hole table check and the messages for bad
 * lines.
 */
#include "tools/coursec/CourseCompiler.h"
#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "runtime/Files.h"
#include "runtime/String.h"
#include "tools/coursec/CourseSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace {

// Even-odd point-in-polygon on the flattened outline: the slow model of
// which shape lies on top at a point.
bool insideOutline(const std::vector<Vec2>& pts, Vec2 p)
{
    // Every edge crossed on the way right from p flips the answer, so an odd number of crossings
    // means inside.
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 &a = pts[i], &b = pts[j];
        // The first test takes an edge only if its ends lie on different sides of p.y, which
        // counts a shared corner once and keeps the divisor from being zero. For a (2, 0), b (10,
        // 8) and p (4, 3) the crossing is at x = 2 + 3 * 8 / 8 = 5, right of 4, so it flips.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            in = !in;
    }
    return in;
}

// Takes the shortest distance from p to any edge, including the closing one from the last point to
// the first. An empty outline gives 1e9.
double distanceToOutline(const std::vector<Vec2>& pts, Vec2 p)
{
    double best = 1e9;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vec2 a = pts[j], b = pts[i], d = b - a;
        // The clamp keeps the nearest point between the ends of the edge, and the 1e-12 stops an
        // edge of no length from dividing by zero. For a (0, 0), b (10, 0) and p (13, 4), t is 130
        // / 100, clamped to 1, and the distance is 5.
        double t = std::clamp(dot(p - a, d) / std::max(dot(d, d), 1e-12), 0.0, 1.0);
        best = std::min(best, length(a + d * t - p));
    }
    return best;
}

// Gives a test a directory to write hole files into, removed again afterwards. compiled holds the
// compiler's result and map what the reader made of its bytes, so the two can be compared.
class CompiledMap : public ::testing::Test {
protected:
    // Compiles the first file of a source, writes it where the game's reader
    // looks and reads it back into a 512 x 512 region map as hole loading does.
    void SetUp() override
    {
        // The process id keeps test programs that run side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("coursec_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void compileAndRead(const std::string& text)
    {
        CourseSource src = readCourseSourceText(text, "test.course");
        compiled = compileFile(src, src.files.at(0));
        writeAndRead();
    }
    void writeAndRead()
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the reader opens it.
        std::ofstream(dir / compiled.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(compiled.bytes.data()), std::streamsize(compiled.bytes.size()));
        // The loader below gets a bare file name, so the program directory has to point at dir
        // first.
        ASSERT_TRUE(setProgramDirectory(dir.string().c_str()));
        // A new map for every call, so that no region of a file read earlier can show up in the
        // samples.
        map = create<Vpolyn>();
        Ref<Vswf> reader = create<Vswf>();
        loadHoleShapes(*reader, map, String::copyOf(compiled.name.c_str(), int32_t(compiled.name.size())));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Every sample point away from outlines reads back the colour of the top
    // shape there (or no fill where no shape lies).
    void expectTopShapeEverywhere()
    {
        std::vector<std::vector<Vec2>> flat;
        for (const Shape& s : compiled.shapes)
            flat.push_back(flatten(s.outline));
        int checked = 0, wrong = 0;
        // 394 rows of 177 samples, about 69,700 points before those near an outline are dropped.
        for (double y = 0.37; y < 512; y += 1.3) {
            for (double x = 0.61; x < 512; x += 2.9) {
                Vec2 p { x, y };
                bool nearEdge = false;
                uint32_t expected = 0;
                // A later shape overwrites expected, so the last one around p wins. Lying near any
                // outline, even a covered one, ends the loop and drops the sample.
                for (size_t i = 0; i < flat.size() && !nearEdge; ++i) {
                    if (distanceToOutline(flat[i], p) < 1.0)
                        nearEdge = true;
                    else if (insideOutline(flat[i], p))
                        expected = colourWord(compiled.shapes[i].ground, compiled.shapes[i].height);
                }
                if (nearEdge)
                    continue;
                ++checked;
                // The map takes fixed-point coordinates with 32768 to the pixel, so x = 0.61
                // becomes 19988. The mask keeps the 24 colour bits; 0 is what a spot without fill
                // has to read.
                uint32_t got = uint32_t(map->colorAt(int32_t(x * 32768), int32_t(y * 32768))) & 0xFFFFFF;
                // Describes the first five wrong samples and only counts the rest, to keep a
                // broken run readable.
                if (got != expected && ++wrong <= 5)
                    ADD_FAILURE() << "at (" << x << ", " << y << ") read " << std::hex << got << " expected "
                                  << expected;
            }
        }
        // Keeps the test from passing because nearly every sample was dropped.
        EXPECT_GT(checked, 20000);
        EXPECT_EQ(wrong, 0);
    }

    CompiledFile compiled;
    std::filesystem::path dir;
    Ref<Vpolyn> map;
};

// Shapes that overlap in every way: one inside another, crossing outlines,
// a band across several, curves against straight edges, a map-wide ground.
TEST_F(CompiledMap, LaterShapesCoverEarlierOnesWhereverTheyOverlap)
{
    compileAndRead("course 0\n"
                   "file holes_1-3\n"
                   "background base 12\n"
                   "ellipse rough 20 200,200 120,80 0\n"
                   "poly water 5 150,150 300,170 260,320 140,280\n"
                   "smooth bunker 30 220,100 330,120 340,260 200,240\n"
                   "band fairway 25 60,400,30 250,380,40 450,300,20\n"
                   "ellipse green 40 240,230 30,20 30 0.2\n"
                   "ellipse wild 9 250,60 40,30 0 layer 9\n");
    expectTopShapeEverywhere();
}

// Without a map-wide shape the ground between shapes is no fill, and shapes
// that run off the map still close at its edge.
TEST_F(CompiledMap, ShapesRunningOffTheMapCloseAtItsEdge)
{
    // The band follows the left edge of the map at x = 0, and the polygon has corners at y = -20
    // and x = 540, outside the range of 0 to 512.
    compileAndRead("course 2\n"
                   "file holes_1-3\n"
                   "band water 40 0,0,30 0,512,30\n"
                   "ellipse rough 60 10,300 60,40 0\n"
                   "poly fairway 70 400,-20 540,-20 540,100 400,140\n"
                   "ellipse green 66 256,256 40,40 0\n");
    expectTopShapeEverywhere();
}

// The number of a ground can depend on the course, so each case lists one for courses 0, 1 and 2:
// Wild is 8, 5 and 10. The height has to come back unchanged, up to the largest allowed, 255.
TEST(CourseColours, EveryGroundReadsBackAsItsKindAndHeight)
{
    struct Case {
        Ground ground;
        int kind[3];
    };
    const Case cases[] = {
        { Ground::Rough, { 1, 1, 1 } },
        { Ground::Fairway, { 2, 2, 2 } },
        { Ground::Water, { 3, 3, 3 } },
        { Ground::Green, { 4, 4, 4 } },
        { Ground::Wild, { 8, 5, 10 } },
        { Ground::Bunker, { 6, 6, 6 } },
        { Ground::Base, { 9, 7, 11 } },
    };
    for (const Case& c : cases)
        for (int course = 0; course < 3; ++course)
            for (int h : { 1, 8, 64, 200, 255 }) {
                GroundClass g = classifyGround(int32_t(colourWord(c.ground, h)), course);
                EXPECT_EQ(g.kind, c.kind[course]) << "course " << course << " height " << h;
                EXPECT_EQ(g.heightByte, h) << "course " << course << " kind " << c.kind[course];
            }
}

// The tag codes of a compiled file, walked by their headers.
std::set<int> tagCodes(const std::vector<uint8_t>& f)
{
    std::set<int> codes;
    // The frame rectangle starts after eight bytes of signature, version and file length. Its top
    // five bits give the width in bits of each of its four numbers.
    size_t pos = 8;
    int nbits = f[pos] >> 3;
    // Rounds the rectangle up to whole bytes, then skips two bytes of frame rate and two of frame
    // count. With nbits 15 that is (5 + 60 + 7) / 8 = 9 bytes, plus 4.
    pos += (5 + 4 * nbits + 7) / 8 + 4;
    while (pos + 2 <= f.size()) {
        int header = f[pos] | f[pos + 1] << 8;
        pos += 2;
        // The low six bits hold the length and the rest the code. A length of 63 means that four
        // more bytes hold the real one: 0x00BF is code 2 with a long length.
        size_t len = header & 63;
        if (len == 63) {
            len = f[pos] | f[pos + 1] << 8 | f[pos + 2] << 16 | size_t(f[pos + 3]) << 24;
            pos += 4;
        }
        // Stored before the end test, so that the end tag's code 0 is in the set too.
        codes.insert(header >> 6);
        if ((header >> 6) == 0)
            break;
        pos += len;
    }
    return codes;
}

// A single ellipse is enough: even then codes 2, 22 and 32 and the end tag must all be present.
TEST(CourseFiles, EveryFileUsesAllThreeShapeTagsAndTheArrowOne)
{
    CourseSource src = readCourseSourceText("course 1\nfile holes_4-6\nellipse rough 20 100,100 50,50 0\n", "t");
    std::set<int> codes = tagCodes(compileFile(src, src.files[0]).bytes);
    EXPECT_TRUE(codes.count(2) && codes.count(22) && codes.count(32));
    EXPECT_TRUE(codes.count(0));
    EXPECT_EQ(tagCodes(arrowFile()).count(22), 1u);
}

TEST(CourseSources, TheShippedCoursesMatchTheGameTables)
{
    for (const char* name : { "c0_fernhill_classic.course", "c1_desert_palms.course", "c2_maritime_moors.course" }) {
        CourseSource src = readCourseSource(std::string(FERNHILL_COURSE_DIR) + "/" + name);
        EXPECT_NO_THROW(checkAgainstTable(src)) << name;
        // One tee moved by a pixel is caught.
        src.files[2].holes[1].tee.x += 1;
        EXPECT_THROW(checkAgainstTable(src), std::runtime_error) << name;
    }
}

// Every shipped hole file reads back, away from outlines, as the compiler
// painted it. The region map keeps edges straight within a pixel row, so in
// a row where outlines meet at a shallow angle it may read a few pixels
// otherwise; such spots stay rare.
TEST_F(CompiledMap, TheShippedFilesReadBackAsPainted)
{
    for (const char* name : { "c0_fernhill_classic.course", "c1_desert_palms.course", "c2_maritime_moors.course" }) {
        std::ifstream in(std::string(FERNHILL_COURSE_DIR) + "/" + name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CourseSource src = readCourseSourceText(text, name);
        for (size_t f = 0; f < src.files.size(); ++f) {
            compiled = compileFile(src, src.files[f]);
            EXPECT_LE(compiled.readerColours, kMaxHoleColours) << compiled.name;
            writeAndRead();
            const Composite& c = *compiled.painted;
            int wrong = 0, checked = 0;
            // 301 rows of 270 samples, 81,270 for each file before the filter below.
            for (double y = 0.5; y < 512; y += 1.7)
                for (double x = 0.5; x < 512; x += 1.9) {
                    int k = c.colourAt({ x, y });
                    bool flat = true;
                    // A sample counts only if the points 1.2 pixels around it have its colour,
                    // which leaves out outlines between colours but not those hidden under a later
                    // shape.
                    for (double dy : { -1.2, 0.0, 1.2 })
                        for (double dx : { -1.2, 0.0, 1.2 })
                            flat = flat && c.colourAt({ x + dx, y + dy }) == k;
                    if (!flat)
                        continue;
                    ++checked;
                    uint32_t got = uint32_t(map->colorAt(int32_t(x * 32768), int32_t(y * 32768))) & 0xFFFFFF;
                    uint32_t want = compiled.colours[size_t(k)];
                    if (got != want)
                        ++wrong;
                }
            EXPECT_GT(checked, 60000) << compiled.name;
            // Allows one wrong sample in 2000, rounded down: 30 out of 60,001.
            EXPECT_LE(wrong, checked / 2000) << compiled.name;
        }
    }
}

TEST(CourseSources, MistakesAreReportedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        { "course 0\nfile holes_1-3\nellipse lava 10 1,1 2,2\n", "test:3: unknown ground: lava" },
        { "course 0\nfile holes_1-3\nellipse rough 300 1,1 2,2\n", "test:3: height out of 1..255" },
        { "course 0\nfile holes_1-3\npoly rough 10 1,1 2;2 3,3\n", "test:3: expected x,y" },
        { "course 0\nhole 1\n", "test:2: 'hole' before any 'file'" },
        { "course 0\nfile holes_1-3\nhole 1\n  tee 1 2\n  par x\n", "test:5: not a whole number" },
        { "course 0\nfile holes_1-3\nhole 1\n  par 4\n  tee 10 10\n  aim 10 10\n  cup 10 200\n  pond 50 0 10\n"
          "  volcano 3 4 5\n",
            "test:9: unknown line: volcano" },
        { "course 5\n", "needs 'course 0'" },
    };
    for (const Case& c : cases) {
        try {
            // A mistake may come up while reading or only while compiling, so both steps run
            // inside the try.
            CourseSource src = readCourseSourceText(c.text, "test");
            for (const FileSource& f : src.files)
                compileFile(src, f);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // Looks for the message as a part of the text, which lets the last case leave out file
            // and line.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
