// coursec: compiles a course source into the game's hole files, and writes
// the wind arrow's shape file.
//   coursec SOURCE.course OUTDIR [--sketch DIR]
//   coursec --arrow FILE

#include "hostio/CommandLine.h"
#include "hostio/Files.h"
#include "tools/coursec/CourseCompiler.h"
#include "tools/coursec/CourseSource.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// Turns a false return from writeFile into an exception carrying its message, so that main's
// single handler reports it.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!hostio::writeFile(path, bytes, error))
        throw std::runtime_error(error);
}

// A flat-coloured overhead picture of the painted file (PPM), for quick looks
// while editing a source.
void writeSketch(const std::string& path, const Composite& comp, const std::vector<uint32_t>& colours,
    const std::vector<Ground>& grounds)
{
    std::string out = "P6\n512 512\n255\n";
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            // The half added to each coordinate samples the centre of the pixel: pixel (0, 0)
            // looks at (0.5, 0.5), not at a corner shared with its neighbours.
            int c = comp.colourAt({ x + 0.5, y + 0.5 });
            uint32_t rgb = 0x4a7a3a;
            // Colour numbers of 0 or less keep the background green set above. The others go
            // through grounds, indexed by the same number, to a Ground whose numeric value selects
            // the entry in flat; a new or reordered Ground needs this table changed with it.
            if (c > 0) {
                static const uint32_t flat[] = { 0x5c8a40, 0x2f5a2a, 0x3f7a30, 0x6fb04a, 0x3070c0, 0x8fd870, 0xe8d8a0 };
                rgb = flat[int(grounds[size_t(c)])];
            }
            // PPM wants red, green, blue as single bytes. The cast to char keeps the low eight
            // bits, so 0x4a7a3a gives 4a, 7a, 3a.
            out += char(rgb >> 16);
            out += char(rgb >> 8);
            out += char(rgb);
        }
    }
    std::ofstream(path, std::ios::binary) << out;
}

// Reads the source and compares it with the hole table before any output, then compiles and writes
// file by file. An exception at a later file leaves the earlier ones on disk.
int compileCourse(const std::string& sourcePath, const std::string& outDir, const std::string& sketchDir)
{
    CourseSource src = readCourseSource(sourcePath);
    checkAgainstTable(src);
    for (const FileSource& file : src.files) {
        CompiledFile out = compileFile(src, file);
        writeBytes(outDir + "/" + out.name, out.bytes);
        std::printf("%s: %zu shapes, %zu edges, %d colours\n", out.name.c_str(), out.shapes.size(), out.edges,
            out.readerColours);
        if (!sketchDir.empty())
            writeSketch(sketchDir + "/" + out.name + ".ppm", *out.painted, out.colours, out.grounds);
    }
    return 0;
}

const char kUsage[] = "usage: coursec SOURCE.course OUTDIR [--sketch DIR]   compile a course's six hole files\n"
                      "       coursec --arrow FILE                           write the wind arrow's shape\n";

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("coursec", kUsage, argc, argv);
    std::vector<std::string> operands;
    std::string arrow, sketch;
    while (args.next()) {
        if (args.option("--arrow"))
            arrow = args.text();
        else if (args.option("--sketch"))
            sketch = args.text();
        else if (args.isValue())
            operands.push_back(args.word());
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    try {
        // The arrow form must stand alone: --arrow together with operands or --sketch matches
        // neither form and ends in the usage error, as does a wrong number of operands.
        if (!arrow.empty() && operands.empty() && sketch.empty()) {
            writeBytes(arrow, arrowFile());
            return 0;
        }
        if (arrow.empty() && operands.size() == 2)
            return compileCourse(operands[0], operands[1], sketch);
        return args.usageError();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coursec: %s\n", e.what());
        return 1;
    }
}
