// Speed of the shape path on a hole-sized map: reading a 512 x 512 shape file
// of about 15000 crossings, building the map, point lookups, the height grid
// and the overhead drawing of a 240 x 320 view.

#include "course/HoleFile.h"
#include "course/VpolyTerrain.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "runtime/Files.h"
#include "runtime/Ref.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"
#include "tools/swfwriter/SwfWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One map pixel in fixed point with 15 fraction bits: 1 << 15 = 32768.
constexpr int32_t kOne = 32768;

// A hole-like map: rough everywhere, 16 x 16 discs of six ground colours.
std::vector<uint8_t> holeFile()
{
    // The writer takes the map's width and height in pixels, and every disc below has to fit
    // inside them.
    swfw::SwfWriter writer(512, 512, 16);
    swfw::Shape& s = writer.addShape(swfw::ShapeVersion::Shape3);
    int rough = s.addFill(0xFF208020);
    s.rectangle({ 0, 0 }, 512, 512, rough);
    const uint32_t kinds[] = { 0xFF40C040, 0xFF00C0C0, 0xFF0000FF, 0xFFC0C000, 0xFFC000C0, 0xFFA0A0A0 };
    // Disc centres run from 16 to 496 in steps of 32, and a radius of 14.5 leaves a strip of rough
    // 3 pixels wide between neighbours, so no two discs touch. The colour index moves by 1 along a
    // row and by 3 down a column, so discs side by side or one above the other always differ: gx =
    // 2, gy = 1 gives (2 + 3) % 6 = 5, the disc below it 8 % 6 = 2.
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            s.circle({ gx * 32 + 16.0, gy * 32 + 16.0 }, 14.5, s.addFill(kinds[(gx + 3 * gy) % 6]), rough);
    return writer.bytes();
}

// Owns the folder that holds the hole file. The constructor writes the file and then makes the
// folder the program directory, which is how loadHoleShapes finds it under the bare name "hole".
struct Files {
    std::string dir;
    Files()
    {
        std::string base = std::filesystem::temp_directory_path().string() + "/fernhill-bench-XXXXXX";
        // mkdtemp replaces the X's in place and expects a C string, hence a writable copy with its
        // own terminating zero.
        std::vector<char> name(base.begin(), base.end());
        name.push_back(0);
        dir = mkdtemp(name.data()) ? name.data() : ".";
        std::vector<uint8_t> bytes = holeFile();
        std::FILE* f = std::fopen((dir + "/hole").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        setProgramDirectory((dir + "/").c_str());
    }
    ~Files() { std::filesystem::remove_all(dir); }
};

// The static is built on the first call and destroyed at program exit, so the file is written once
// however many benchmarks run, and in whatever order they are picked.
Files& files()
{
    static Files f;
    return f;
}

// Calls files() first, because the name "hole" only leads to the file once the program directory
// is set.
Ref<VpolyTerrain> loadHole()
{
    files();
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    loadHoleShapes(*create<Vswf>(), t, String::copyOf("hole", 4));
    return t;
}

void BM_ReadAndRasteriseHoleFile(benchmark::State& state)
{
    // Folder, terrain, reader and name are all made before the loop, so none of their cost is
    // timed.
    files();
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    Ref<Vswf> reader = create<Vswf>();
    Ref<String> name = String::copyOf("hole", 4);
    for (auto _ : state) {
        loadHoleShapes(*reader, t, name);
        benchmark::DoNotOptimize(t->m_edges.data());
    }
    // Rows index into m_edges, so the end of row 511, the last of the 512, serves as the number of
    // crossings.
    state.counters["crossings"] = double(t->rowEnd(511));
}
BENCHMARK(BM_ReadAndRasteriseHoleFile)->Unit(benchmark::kMillisecond);

// The same edges added straight to a map, no file reading.
void BM_AddLinesAndEndEdges(benchmark::State& state)
{
    struct Line {
        int32_t x0, y0, x1, y1, f0, f1;
    };
    // Stands in for the terrain while the file is read: the override stores each line's arguments
    // and does not pass them on to the base class, so no crossing is made here. The timed loop can
    // then replay the exact calls of the reader.
    class Recorder : public VpolyTerrain {
    public:
        void addLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t f0, int32_t f1) override
        {
            lines.push_back({ x0, y0, x1, y1, f0, f1 });
        }
        std::vector<Line> lines;
    };
    files();
    Ref<Recorder> recorder = create<Recorder>();
    loadHoleShapes(*create<Vswf>(), recorder, String::copyOf("hole", 4));
    Ref<Vpolyn> map = create<Vpolyn>();
    for (auto _ : state) {
        // Every pass starts the map again, so that it adds the same lines to the same starting
        // state instead of piling them onto the last pass.
        map->init(kMapSize, kMapSize, kHoleEdgeCapacity, kHoleColorCapacity);
        for (const Line& l : recorder->lines)
            map->addLine(l.x0, l.y0, l.x1, l.y1, l.f0, l.f1);
        // endEdges has to follow the last line of the pass, and its cost is part of what is timed.
        benchmark::DoNotOptimize(map->endEdges());
    }
    state.counters["lines"] = double(recorder->lines.size());
}
BENCHMARK(BM_AddLinesAndEndEdges)->Unit(benchmark::kMillisecond);

// One lookup per map pixel, row after row (the cursor's and cache's case).
void BM_RegionAtAlongRows(benchmark::State& state)
{
    Ref<VpolyTerrain> t = loadHole();
    for (auto _ : state) {
        int32_t sum = 0;
        // Samples pixel centres: x = 2 gives 2 * 32768 + 16384 = 81920, which is 2.5 pixels. The
        // points therefore stay off the whole-pixel borders.
        for (int32_t y = 0; y < 512; ++y)
            for (int32_t x = 0; x < 512; ++x)
                sum += t->regionAt((x << 15) + 16384, (y << 15) + 16384);
        benchmark::DoNotOptimize(sum);
    }
    // One item is one lookup, 262144 per pass, which makes the rate comparable with that of the
    // random points.
    state.SetItemsProcessed(int64_t(state.iterations()) * 512 * 512);
}
BENCHMARK(BM_RegionAtAlongRows)->Unit(benchmark::kMillisecond);

void BM_RegionAtRandomPoints(benchmark::State& state)
{
    Ref<VpolyTerrain> t = loadHole();
    // A fixed seed gives the same points in every run, so timings can be compared.
    std::mt19937 rng(5);
    std::vector<std::pair<int32_t, int32_t>> points(1 << 16);
    // 512u << 15 is 2 to the power 24, so the remainder stays below 512 pixels in both directions
    // and is spread evenly. Drawing the points before the loop keeps the generator out of the
    // timing, and their order jumps between rows, unlike the benchmark above.
    for (auto& p : points)
        p = { int32_t(rng() % (512u << 15)), int32_t(rng() % (512u << 15)) };
    for (auto _ : state) {
        int32_t sum = 0;
        for (auto [x, y] : points)
            sum += t->regionAt(x, y);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(points.size()));
}
BENCHMARK(BM_RegionAtRandomPoints)->Unit(benchmark::kMillisecond);

void BM_MakeHeightMap(benchmark::State& state)
{
    Ref<VpolyTerrain> t = loadHole();
    // Gives each colour an entry of its own (10, 30, 50 and so on) before the height map is made.
    for (int32_t i = 0; i < t->m_colorCount; ++i)
        t->setColorEntry(i, 10 + 20 * i);
    for (auto _ : state) {
        t->makeHeightMap();
        benchmark::DoNotOptimize(t->m_grid.data());
    }
}
BENCHMARK(BM_MakeHeightMap)->Unit(benchmark::kMillisecond);

// Builds a library in memory, without a display or a picture file: the count and the picture array
// are filled in by hand, and each picture gets its pixels directly.
Ref<Vilib> groundPictures()
{
    Ref<Vilib> lib = create<Vilib>(nullptr, String::copyOf("no-such-library", 15));
    lib->m_count = 12;
    lib->m_pictures = allocRefs<Vpicture>(12);
    std::mt19937 rng(2);
    for (int32_t n = 0; n < 12; ++n) {
        Ref<Vpicture> p = create<Vpicture>();
        p->m_type = 'r';
        p->m_width = p->m_height = 64;
        p->m_pixels = allocInt(64 * 64);
        // Opaque noise: the top byte is always 0xFF and the lower 24 bits are random, repeatable
        // through the fixed seed.
        for (int32_t i = 0; i < 64 * 64; ++i)
            p->m_pixels[i] = int32_t(0xFF000000u | (rng() & 0xFFFFFF));
        lib->m_pictures[n] = p;
    }
    return lib;
}

// The overhead map of a 240 x 320 screen: scale 1 shows a 240 x 320 part of
// the map; magnified 4x a 60 x 80 part, bilinearly filtered.
void BM_OverheadDraw(benchmark::State& state)
{
    Ref<VpolyTerrain> t = loadHole();
    Ref<Vilib> lib = groundPictures();
    // Picture numbers cycle through 1 to 11, so picture 0 is never used: i = 10 gives 11 and i =
    // 11 gives 1 again.
    for (int32_t i = 0; i < t->m_colorCount; ++i) {
        t->setFillPicture(i, lib, 1 + i % 11);
        t->setColorEntry(i, 10 + 20 * i);
    }
    t->makeHeightMap();
    // The argument is the whole-number magnification: 4 becomes 4 * 32768 = 131072. Scale and
    // position are set once, so every pass draws the same view.
    t->setScale(int32_t(state.range(0)) * kOne);
    t->renderChangeDetect(0, 0, kOne);
    IntArray frame = allocInt(240 * 320);
    for (auto _ : state) {
        t->draw(frame, 240, 320, 0, 0, 240, 320);
        benchmark::DoNotOptimize(frame.data());
    }
    // Items are screen pixels, 76800 per pass at either scale, so the two rates show the cost per
    // pixel drawn.
    state.SetItemsProcessed(int64_t(state.iterations()) * 240 * 320);
}
BENCHMARK(BM_OverheadDraw)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The plain region map's anti-aliased drawing, for comparison.
void BM_PolygonDraw(benchmark::State& state)
{
    files();
    // A plain Vpolyn takes the same shapes but needs no ground pictures, colour entries or height
    // map, so that setup is left out here.
    Ref<Vpolyn> map = create<Vpolyn>();
    loadHoleShapes(*create<Vswf>(), map, String::copyOf("hole", 4));
    map->setScale(int32_t(state.range(0)) * kOne);
    map->renderChangeDetect(0, 0, kOne);
    IntArray frame = allocInt(240 * 320);
    for (auto _ : state) {
        map->draw(frame, 240, 320, 0, 0, 240, 320);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 240 * 320);
}
BENCHMARK(BM_PolygonDraw)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
