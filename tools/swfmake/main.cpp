// swfmake: writes a shape file from a small text description of filled
// polygons, rectangles, circles and curved contours.

#include "hostio/CommandLine.h"
#include "tools/swfwriter/SwfWriter.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: swfmake DESC --out FILE\n"
                      "  Writes the shape file described by the text file DESC (\"-\" reads standard input).\n"
                      "  Lines (\"# \" starts a comment; coordinates in pixels, y down):\n"
                      "    frame W H                  frame size (512 512 by default)\n"
                      "    unit T                     twips per pixel (20 by default)\n"
                      "    fileversion N              the file's version byte (6 by default)\n"
                      "    display on|off             also write background, placement and frame tags\n"
                      "    shape [1|2|3]              start a shape tag: DefineShape, 2 or 3 (default 3)\n"
                      "    newstyles                  start a new fill style array (shape 2 and 3)\n"
                      "    polygon FILL [OUT] x,y x,y x,y ...\n"
                      "    rect FILL [OUT] x y w h\n"
                      "    circle FILL [OUT] cx cy r\n"
                      "    contour FILL [OUT] x,y [L x,y | Q cx,cy x,y] ...   closed; L straight, Q curved\n"
                      "  FILL and OUT (the fill inside and around the contour) are #RRGGBB, #RRGGBBAA\n"
                      "  (alpha kept by shape 3 only) or none.\n";

struct Failure {
    std::string message;
};

[[noreturn]] void fail(int line, const std::string& message)
{
    throw Failure { "line " + std::to_string(line) + ": " + message };
}

double parseNumber(int line, const std::string& s)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != 0 || !std::isfinite(v))
        fail(line, "not a number: " + s);
    return v;
}

swfw::Point parsePoint(int line, const std::string& s)
{
    size_t comma = s.find(',');
    if (comma == std::string::npos)
        fail(line, "a point is x,y: " + s);
    return { parseNumber(line, s.substr(0, comma)), parseNumber(line, s.substr(comma + 1)) };
}

bool isFill(const std::string& s) { return s == "none" || (!s.empty() && s[0] == '#'); }

// 0 for none, else the fill style index of the colour in the shape.
int parseFill(int line, const std::string& s, swfw::Shape& shape)
{
    if (s == "none")
        return 0;
    std::string hex = s.substr(1);
    if (hex.size() != 6 && hex.size() != 8)
        fail(line, "a colour is #RRGGBB or #RRGGBBAA: " + s);
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    if (*end != 0)
        fail(line, "not a colour: " + s);
    uint32_t argb = hex.size() == 6 ? uint32_t(0xFF000000u | v) : uint32_t((v >> 8) | ((v & 0xFF) << 24));
    return shape.addFill(argb);
}

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine command("swfmake", kUsage, argc, argv);
    std::string desc, out;
    while (command.next()) {
        if (command.option("--out"))
            out = command.text();
        else if (desc.empty() && command.isValue())
            desc = command.word();
        else
            command.unknown();
    }
    if (command.stopped())
        return command.status();
    if (desc.empty() || out.empty())
        return command.usageError();
    std::ifstream file;
    if (desc != "-") {
        file.open(desc);
        if (!file) {
            std::fprintf(stderr, "swfmake: cannot open %s\n", desc.c_str());
            return 1;
        }
    }
    std::istream& in = desc == "-" ? std::cin : file;

    // Settings come first; the writer is made at the first shape.
    double frameW = 512, frameH = 512, unit = 20;
    int fileVersion = 6;
    bool display = false;
    std::unique_ptr<swfw::SwfWriter> writer;
    swfw::Shape* shape = nullptr;
    auto ensureWriter = [&](int line) {
        if (!writer) {
            if (frameW <= 0 || frameH <= 0 || unit <= 0)
                fail(line, "frame and unit must be positive");
            writer = std::make_unique<swfw::SwfWriter>(frameW, frameH, unit);
            writer->setFileVersion(fileVersion);
            writer->setDisplayTags(display);
        }
    };
    try {
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            // '#' followed by a hex digit is a colour; any other '#' starts a comment.
            for (size_t hash = text.find('#'); hash != std::string::npos; hash = text.find('#', hash + 1)) {
                if (hash + 1 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[hash + 1]))) {
                    text.erase(hash);
                    break;
                }
            }
            std::istringstream words(text);
            std::vector<std::string> w;
            for (std::string s; words >> s;)
                w.push_back(s);
            if (w.empty())
                continue;
            const std::string& cmd = w[0];
            auto settings = [&] {
                if (writer)
                    fail(line, cmd + " must come before the first shape");
            };
            if (cmd == "frame" && w.size() == 3) {
                settings();
                frameW = parseNumber(line, w[1]);
                frameH = parseNumber(line, w[2]);
            } else if (cmd == "unit" && w.size() == 2) {
                settings();
                unit = parseNumber(line, w[1]);
            } else if (cmd == "fileversion" && w.size() == 2) {
                settings();
                fileVersion = int(parseNumber(line, w[1]));
            } else if (cmd == "display" && w.size() == 2) {
                settings();
                display = w[1] == "on";
            } else if (cmd == "shape" && w.size() <= 2) {
                ensureWriter(line);
                int v = w.size() == 2 ? int(parseNumber(line, w[1])) : 3;
                if (v < 1 || v > 3)
                    fail(line, "shape version is 1, 2 or 3");
                shape = &writer->addShape(swfw::ShapeVersion(v));
            } else if (cmd == "newstyles" && w.size() == 1) {
                if (!shape)
                    fail(line, "newstyles outside a shape");
                shape->newStyles();
            } else if (cmd == "polygon" || cmd == "rect" || cmd == "circle" || cmd == "contour") {
                ensureWriter(line);
                if (!shape)
                    shape = &writer->addShape(swfw::ShapeVersion::Shape3);
                if (w.size() < 2 || !isFill(w[1]))
                    fail(line, cmd + " needs a fill first");
                int insideFill = parseFill(line, w[1], *shape);
                size_t at = 2;
                int outsideFill = 0;
                if (w.size() > 2 && isFill(w[2])) {
                    outsideFill = parseFill(line, w[2], *shape);
                    at = 3;
                }
                std::vector<std::string> args(w.begin() + long(at), w.end());
                if (cmd == "polygon") {
                    std::vector<swfw::Point> pts;
                    for (const auto& a : args)
                        pts.push_back(parsePoint(line, a));
                    if (pts.size() < 3)
                        fail(line, "a polygon needs three points");
                    shape->polygon(pts, insideFill, outsideFill);
                } else if (cmd == "rect") {
                    if (args.size() != 4)
                        fail(line, "rect FILL [OUT] x y w h");
                    shape->rectangle({ parseNumber(line, args[0]), parseNumber(line, args[1]) },
                        parseNumber(line, args[2]), parseNumber(line, args[3]), insideFill, outsideFill);
                } else if (cmd == "circle") {
                    if (args.size() != 3)
                        fail(line, "circle FILL [OUT] cx cy r");
                    shape->circle({ parseNumber(line, args[0]), parseNumber(line, args[1]) },
                        parseNumber(line, args[2]), insideFill, outsideFill);
                } else {
                    if (args.empty())
                        fail(line, "contour needs a start point");
                    swfw::Point start = parsePoint(line, args[0]);
                    std::vector<swfw::Segment> segments;
                    for (size_t i = 1; i < args.size();) {
                        if (args[i] == "L" && i + 1 < args.size()) {
                            segments.push_back({ false, {}, parsePoint(line, args[i + 1]) });
                            i += 2;
                        } else if (args[i] == "Q" && i + 2 < args.size()) {
                            segments.push_back({ true, parsePoint(line, args[i + 1]), parsePoint(line, args[i + 2]) });
                            i += 3;
                        } else {
                            fail(line, "contour pieces are L x,y or Q cx,cy x,y");
                        }
                    }
                    shape->contour(start, segments, insideFill, outsideFill);
                }
            } else {
                fail(line, "cannot read: " + text);
            }
        }
        ensureWriter(0);
        std::string error;
        if (!writer->writeFile(out, &error)) {
            std::fprintf(stderr, "swfmake: %s\n", error.c_str());
            return 1;
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "swfmake: %s: %s\n", desc.c_str(), f.message.c_str());
        return 1;
    } catch (const swfw::SwfError& e) {
        std::fprintf(stderr, "swfmake: %s: %s\n", desc.c_str(), e.what());
        return 1;
    }
    return 0;
}
