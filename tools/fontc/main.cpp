// fontc: makes the game's bitmap font files from TrueType faces.
//
//   fontc --faces DIR --out DIR            the game's three fonts
//   fontc --faces DIR --out DIR --report   also print their metrics
//   fontc --face FILE --size PX --line-height PX --out FILE   one font

#include "tools/fontc/FontCompiler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage(std::FILE* to)
{
    std::fprintf(to,
        "usage: fontc --faces DIR --out DIR [--report]\n"
        "       fontc --face FILE --size PX --line-height PX --out FILE\n"
        "Makes bitmap font files (4-bit run-coded coverage, printable ASCII).\n");
}

bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int compileOne(const std::string& faceDir, const fontc::FontStyle& style, const std::string& out, bool report)
{
    fontc::CompiledFont font = fontc::compileFont(faceDir, style);
    if (!font.error.empty()) {
        std::fprintf(stderr, "fontc: %s\n", font.error.c_str());
        return 1;
    }
    if (!writeAll(out, font.bytes)) {
        std::fprintf(stderr, "fontc: cannot write %s\n", out.c_str());
        return 1;
    }
    if (report)
        std::printf("%s: %s %d px, line %d, baseline %d, space %d, %zu bytes, clipped ink %.2f%%\n", out.c_str(),
            style.faceFile, style.pixelSize, style.lineHeight, font.baseline, font.spaceWidth, font.bytes.size(),
            font.totalInk ? 100.0 * font.clippedInk / font.totalInk : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string faces, face, out;
    int size = 0, lineHeight = 0;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fontc: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--faces")
            faces = value();
        else if (arg == "--face")
            face = value();
        else if (arg == "--out")
            out = value();
        else if (arg == "--size")
            size = std::atoi(value().c_str());
        else if (arg == "--line-height")
            lineHeight = std::atoi(value().c_str());
        else if (arg == "--report")
            report = true;
        else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "fontc: unknown argument %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (!face.empty()) {
        if (out.empty() || size <= 0 || lineHeight <= 0) {
            usage(stderr);
            return 2;
        }
        std::string dir = ".";
        std::size_t slash = face.rfind('/');
        if (slash != std::string::npos) {
            dir = face.substr(0, slash);
            face = face.substr(slash + 1);
        }
        fontc::FontStyle style { "", face.c_str(), size, lineHeight };
        return compileOne(dir, style, out, report);
    }
    if (faces.empty() || out.empty()) {
        usage(stderr);
        return 2;
    }
    for (const fontc::FontStyle& style : fontc::gameFonts()) {
        if (int rc = compileOne(faces, style, out + "/" + style.fileName, report))
            return rc;
    }
    return 0;
}
