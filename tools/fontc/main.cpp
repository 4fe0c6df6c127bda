// fontc: makes the game's bitmap font files from TrueType faces.
//
//   fontc --faces DIR --out DIR            the game's three fonts
//   fontc --faces DIR --out DIR --report   also print their metrics
//   fontc --face FILE --size PX --line-height PX --out FILE   one font

#include "hostio/CommandLine.h"
#include "hostio/Files.h"
#include "tools/fontc/FontCompiler.h"

#include <cstdio>
#include <string>

namespace {

const char kUsage[] = "usage: fontc --faces DIR --out DIR [--report]\n"
                      "       fontc --face FILE --size PX --line-height PX --out FILE\n"
                      "Makes bitmap font files (4-bit run-coded coverage, printable ASCII).\n";

// Compiles one face and writes it to out, returning a process exit status. A compile error is
// found in the font's error string before anything is written, so it leaves an existing output
// file untouched.
int compileOne(const std::string& faceDir, const fontc::FontStyle& style, const std::string& out, bool report)
{
    fontc::CompiledFont font = fontc::compileFont(faceDir, style);
    if (!font.error.empty()) {
        std::fprintf(stderr, "fontc: %s\n", font.error.c_str());
        return 1;
    }
    std::string error;
    if (!hostio::writeFile(out, font.bytes, error)) {
        std::fprintf(stderr, "fontc: %s\n", error.c_str());
        return 1;
    }
    // The clipped share is a percentage of the font's whole ink: 5 of 200 gives 2.50%. A font
    // without ink prints 0 instead of dividing by zero.
    if (report)
        std::printf("%s: %s %d px, line %d, baseline %d, space %d, %zu bytes, clipped ink %.2f%%\n", out.c_str(),
            style.faceFile, style.pixelSize, style.lineHeight, font.baseline, font.spaceWidth, font.bytes.size(),
            font.totalInk ? 100.0 * font.clippedInk / font.totalInk : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("fontc", kUsage, argc, argv);
    std::string faces, face, out;
    // Zero stands for "not given"; the single-font form refuses it along with negative numbers.
    int size = 0, lineHeight = 0;
    bool report = false;
    while (args.next()) {
        if (args.option("--faces"))
            faces = args.text();
        else if (args.option("--face"))
            face = args.text();
        else if (args.option("--out"))
            out = args.text();
        else if (args.option("--size"))
            size = args.integer();
        else if (args.option("--line-height"))
            lineHeight = args.integer();
        else if (args.option("--report", 0))
            report = true;
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    // A non-empty --face selects the single-font form, even when --faces is given too; --out is
    // then a file, while in the other form it is a directory.
    if (!face.empty()) {
        if (out.empty() || size <= 0 || lineHeight <= 0)
            return args.usageError();
        std::string dir = ".";
        // compileFont takes directory and file name apart, so the path is cut at its last slash:
        // "a/b/c.ttf" gives "a/b" and "c.ttf". Without a slash the directory stays ".". The
        // directory must be copied first, because the second assignment shortens face.
        std::size_t slash = face.rfind('/');
        if (slash != std::string::npos) {
            dir = face.substr(0, slash);
            face = face.substr(slash + 1);
        }
        // The style borrows face's characters, so face must stay unchanged until compileOne
        // returns. The empty fileName is not used here, since the output path is passed
        // separately.
        fontc::FontStyle style { "", face.c_str(), size, lineHeight };
        return compileOne(dir, style, out, report);
    }
    if (faces.empty() || out.empty())
        return args.usageError();
    // Stops at the first font that fails and returns its status; fonts already written stay in
    // place.
    for (const fontc::FontStyle& style : fontc::gameFonts()) {
        if (int rc = compileOne(faces, style, out + "/" + style.fileName, report))
            return rc;
    }
    return 0;
}
