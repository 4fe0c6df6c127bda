// swfshow: renders a shape file the way the game reads it (through the
// game's own shape reader and region map) to a PNG, and prints the map's
// statistics.

#include "course/HoleFile.h"
#include "course/VpolyTerrain.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "runtime/Files.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include "hostio/CommandLine.h"
#include "hostio/Png.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: swfshow FILE --out MAP.png [--size W H] [--scale S] [--angle A] [--terrain]\n"
                      "               [--background RRGGBB] [--capacity EDGES COLOURS]\n"
                      "  Reads FILE (an uncompressed shape file) into a W x H region map (512 x 512 by\n"
                      "  default) as the game does, draws it magnified S times (1 by default; fractions\n"
                      "  shrink it), rotated by A degrees, and writes MAP.png. --terrain draws the map\n"
                      "  as terrain polygons: flat textures in the file's colours, heights from each\n"
                      "  colour's low (blue) byte, slope shaded. --capacity sets the map's room for\n"
                      "  crossings and colours (a hole file's by default). Statistics go to standard\n"
                      "  output.\n";

// What the command line asks for.
struct Options {
    std::string file, out;
    double width = kMapSize, height = kMapSize, scale = 1, angle = 0;
    double edges = kHoleEdgeCapacity, colours = kHoleColorCapacity;
    bool terrain = false;
    uint32_t background = 0x000000;
};

// Reads the options; -1 when the work may start, else the exit status.
int parseOptions(int argc, char** argv, Options& o)
{
    hostio::CommandLine args("swfshow", kUsage, argc, argv);
    while (args.next()) {
        if (args.option("--out")) {
            o.out = args.text();
        } else if (args.option("--size", 2)) {
            o.width = args.number();
            o.height = args.number();
        } else if (args.option("--scale")) {
            o.scale = args.number();
        } else if (args.option("--angle")) {
            o.angle = args.number();
        } else if (args.option("--capacity", 2)) {
            o.edges = args.number();
            o.colours = args.number();
        } else if (args.option("--terrain", 0)) {
            o.terrain = true;
        } else if (args.option("--background")) {
            o.background = args.hex() & 0xFFFFFF;
        } else if (!args.isValue()) {
            args.unknown();
        } else if (o.file.empty()) {
            o.file = args.word();
        } else {
            args.fail("more than one file given");
        }
    }
    if (args.stopped())
        return args.status();
    if (o.file.empty() || o.out.empty())
        return args.usageError();
    if (o.width < 1 || o.height < 1 || o.width > 4096 || o.height > 4096 || o.scale <= 0 || o.scale > 64
        || o.edges < 1 || o.colours < 1) {
        std::fprintf(stderr, "swfshow: size must be 1..4096, scale above 0 and at most 64\n");
        return 2;
    }
    return -1;
}

// Makes the file's folder the program directory, as the game reads files
// there, and names the file in it; -1 when it can be read, else the exit
// status.
int findFile(const std::string& file, std::string& name)
{
    std::string directory = ".";
    name = file;
    size_t slash = file.find_last_of('/');
    if (slash != std::string::npos) {
        directory = file.substr(0, slash + 1);
        name = file.substr(slash + 1);
    }
    if (!setProgramDirectory(directory.c_str())) {
        std::fprintf(stderr, "swfshow: directory name too long\n");
        return 1;
    }
    std::FILE* probe = std::fopen(file.c_str(), "rb");
    if (!probe) {
        std::fprintf(stderr, "swfshow: cannot open %s\n", file.c_str());
        return 1;
    }
    std::fclose(probe);
    return -1;
}

// The map's crossings, rows and colour table on standard output.
void printStatistics(const std::string& file, Vpolyn& map, int w, int h)
{
    int32_t used = map.rowEnd(h - 1);
    int rowsUsed = 0, maxRow = 0, openRows = 0;
    for (int r = 0; r < h; ++r) {
        int n = map.rowEnd(r) - map.rowBegin(r);
        if (n == 0)
            continue;
        ++rowsUsed;
        maxRow = std::max(maxRow, n);
        if (Vpolyn::crossingColor(map.m_edges[map.rowEnd(r) - 1]) != 0)
            ++openRows;
    }
    std::printf("file: %s\nmap: %d x %d\ncrossings: %d\nstore: %d slots\nrows with crossings: %d (at most %d "
                "in one row, %d not closed on the right)\ncolours: %d\n",
        file.c_str(), w, h, int(used), int(map.m_edgeTotal), rowsUsed, maxRow, openRows, int(map.m_colorCount));
    for (int32_t i = 0; i < map.m_colorCount; ++i)
        std::printf("  %2d  0x%08X\n", int(i), unsigned(map.m_colors[i]));
}

// Draws the map at the asked scale and writes the PNG; the exit status.
int drawMap(Vpolyn& map, const Options& o)
{
    int32_t fixedScale = int32_t(std::lround(o.scale * 32768.0));
    if (o.terrain) {
        auto* t = static_cast<VpolyTerrain*>(&map);
        t->makeHeightMap();
        // No picture library: each region is drawn in its own colour.
    }
    map.setScale(fixedScale);
    map.renderChangeDetect(0, 0, 32768);
    int outW = map.m_right - map.m_left;
    int outH = map.m_bottom - map.m_top;
    if (outW <= 0 || outH <= 0) {
        std::fprintf(stderr, "swfshow: nothing to draw at that scale\n");
        return 1;
    }
    IntArray frame = allocInt(outW * outH);
    for (int i = 0; i < outW * outH; ++i)
        frame[i] = int32_t(o.background);
    map.draw(frame, outW, outH, 0, 0, outW, outH);
    std::string error;
    if (!hostio::writePng(o.out, hostio::imageFromFrame(frame.data(), outW, outH), error)) {
        std::fprintf(stderr, "swfshow: %s\n", error.c_str());
        return 1;
    }
    std::printf("image: %s (%d x %d)\n", o.out.c_str(), outW, outH);
    return 0;
}

// Reads the file into a region map as the game does, prints its statistics
// and draws it; the exit status.
int showShapeFile(const Options& o)
{
    std::string name;
    if (int status = findFile(o.file, name); status >= 0)
        return status;
    int w = int(o.width), h = int(o.height);
    Ref<Vpolyn> map = o.terrain ? Ref<Vpolyn>(create<VpolyTerrain>()) : create<Vpolyn>();
    Ref<Vswf> reader = create<Vswf>();
    int32_t turn = int32_t(std::lround(o.angle / 360.0 * 32768.0)) & 0x7FFF;
    Ref<String> fileName = String::copyOf(name.c_str(), int32_t(name.size()));
    reader->load(map, fileName, w, h, int32_t(o.edges), int32_t(o.colours), turn);
    printStatistics(o.file, *map, w, h);
    return drawMap(*map, o);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int status = parseOptions(argc, argv, options);
    return status >= 0 ? status : showShapeFile(options);
}
