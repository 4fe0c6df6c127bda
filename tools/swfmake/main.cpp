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
#include <memory>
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

// Ends the reading at the first fault: makeShapeFile catches the Failure and puts the
// description's name before the message.
[[noreturn]] void fail(int line, const std::string& message)
{
    throw Failure { "line " + std::to_string(line) + ": " + message };
}

double parseNumber(int line, const std::string& s)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves end at the p. Empty text
    // needs its own test, because end then already stands on the terminator. isfinite turns away
    // "inf", "nan" and overflow such as 1e999, which strtod accepts.
    if (s.empty() || *end != 0 || !std::isfinite(v))
        fail(line, "not a number: " + s);
    return v;
}

swfw::Point parsePoint(int line, const std::string& s)
{
    size_t comma = s.find(',');
    if (comma == std::string::npos)
        fail(line, "a point is x,y: " + s);
    // Splits at the first comma only: "3,4,5" fails on "4,5", and "3," fails on the empty second
    // number.
    return { parseNumber(line, s.substr(0, comma)), parseNumber(line, s.substr(comma + 1)) };
}

// Looks at the first character only; parseFill judges the digits. No number or point starts with
// '#' or reads "none", so this also tells an optional OUT from the figure's numbers.
bool isFill(const std::string& s) { return s == "none" || (!s.empty() && s[0] == '#'); }

// 0 for none, else the fill style index of the colour in the shape.
int parseFill(int line, const std::string& s, swfw::Shape& shape)
{
    if (s == "none")
        return 0;
    // Drops the first character unseen, so callers must have passed the word through isFill.
    std::string hex = s.substr(1);
    if (hex.size() != 6 && hex.size() != 8)
        fail(line, "a colour is #RRGGBB or #RRGGBBAA: " + s);
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    if (*end != 0)
        fail(line, "not a colour: " + s);
    // The file gives alpha last, addFill takes it first: #11223380 becomes 0x112233 | 0x80 << 24 =
    // 0x80112233. Six digits get alpha FF.
    uint32_t argb = hex.size() == 6 ? uint32_t(0xFF000000u | v) : uint32_t((v >> 8) | ((v & 0xFF) << 24));
    return shape.addFill(argb);
}

// What the command line asks for.
struct Options {
    std::string desc; // "-": standard input
    std::string out;
};

// Reads the options; -1 when the work may start, else the exit status.
int parseOptions(int argc, char** argv, Options& options)
{
    hostio::CommandLine command("swfmake", kUsage, argc, argv);
    while (command.next()) {
        if (command.option("--out"))
            options.out = command.text();
        else if (options.desc.empty() && command.isValue())
            options.desc = command.word();
        else
            command.unknown();
    }
    if (command.stopped())
        return command.status();
    if (options.desc.empty() || options.out.empty())
        return command.usageError();
    return -1;
}

// The text of a line without its comment: '#' followed by a hex digit is a
// colour; any other '#' starts a comment.
std::string withoutComment(std::string text)
{
    // In "rect #FF0000 0 0 8 8 # box" the first '#' is kept, as F is a hex digit, and the search
    // goes on to the second, where the line is cut. A comment whose text starts with a hex digit
    // therefore needs a space after its '#'.
    for (size_t hash = text.find('#'); hash != std::string::npos; hash = text.find('#', hash + 1)) {
        // A '#' at the very end counts as a comment, and the size test keeps the next read inside
        // the text. The cast is needed because isxdigit is undefined for negative char values.
        if (hash + 1 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[hash + 1]))) {
            text.erase(hash);
            break;
        }
    }
    return text;
}

// A description read line by line into a shape file. Settings come first;
// the writer is made at the first shape. Faults throw Failure.
class Description {
public:
    void readLine(int line, const std::string& text);
    // The writer of what was read (made now when no shape came).
    swfw::SwfWriter& writer(int line);

private:
    // A setting that must come before the first shape.
    void setting(int line, const std::string& cmd);
    void addFigure(int line, const std::vector<std::string>& w);
    void addContour(int line, const std::vector<std::string>& args, int insideFill, int outsideFill);

    double m_frameW = 512, m_frameH = 512, m_unit = 20;
    int m_fileVersion = 6;
    bool m_display = false;
    // Null as long as settings may still change; once made, it has taken its copy of them.
    std::unique_ptr<swfw::SwfWriter> m_writer;
    // The shape that newstyles and figures go to. It belongs to m_writer and stays null until a
    // shape line or the first figure.
    swfw::Shape* m_shape = nullptr;
};

// Makes the writer on the first call and returns the same one afterwards. The settings are checked
// here, when they are final, so a bad frame or unit is reported at the line that first needs the
// writer, not at the line that set it.
swfw::SwfWriter& Description::writer(int line)
{
    if (!m_writer) {
        if (m_frameW <= 0 || m_frameH <= 0 || m_unit <= 0)
            fail(line, "frame and unit must be positive");
        m_writer = std::make_unique<swfw::SwfWriter>(m_frameW, m_frameH, m_unit);
        m_writer->setFileVersion(m_fileVersion);
        m_writer->setDisplayTags(m_display);
    }
    return *m_writer;
}

// The writer receives the settings only when it is made, so a later change would have no effect;
// it is refused instead.
void Description::setting(int line, const std::string& cmd)
{
    if (m_writer)
        fail(line, cmd + " must come before the first shape");
}

// Splits the line into words and runs the command named by the first. The state kept between lines
// is the settings, the writer and the current shape, so the order of lines matters: settings, then
// shapes and their figures.
void Description::readLine(int line, const std::string& raw)
{
    std::string text = withoutComment(raw);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string s; words >> s;)
        w.push_back(s);
    if (w.empty())
        return;
    const std::string& cmd = w[0];
    // The word count is tested along with the name, before any word is read, so a known command
    // with a wrong count ends at "cannot read". Figures check their own counts in addFigure.
    if (cmd == "frame" && w.size() == 3) {
        setting(line, cmd);
        m_frameW = parseNumber(line, w[1]);
        m_frameH = parseNumber(line, w[2]);
    } else if (cmd == "unit" && w.size() == 2) {
        setting(line, cmd);
        m_unit = parseNumber(line, w[1]);
    } else if (cmd == "fileversion" && w.size() == 2) {
        setting(line, cmd);
        m_fileVersion = int(parseNumber(line, w[1]));
    } else if (cmd == "display" && w.size() == 2) {
        setting(line, cmd);
        m_display = w[1] == "on";
    } else if (cmd == "shape" && w.size() <= 2) {
        // Called for its effect: m_writer must exist before addShape below, and from here on
        // settings are refused.
        writer(line);
        int v = w.size() == 2 ? int(parseNumber(line, w[1])) : 3;
        if (v < 1 || v > 3)
            fail(line, "shape version is 1, 2 or 3");
        // Replaces the current shape, so the figures that follow go to the new tag and their fills
        // are numbered there.
        m_shape = &m_writer->addShape(swfw::ShapeVersion(v));
    } else if (cmd == "newstyles" && w.size() == 1) {
        if (!m_shape)
            fail(line, "newstyles outside a shape");
        // Fill indexes start from 1 again, which is why each figure looks up its colours anew
        // instead of keeping indexes between lines.
        m_shape->newStyles();
    } else if (cmd == "polygon" || cmd == "rect" || cmd == "circle" || cmd == "contour") {
        addFigure(line, w);
    } else {
        fail(line, "cannot read: " + text);
    }
}

// polygon, rect, circle or contour: FILL [OUT] and the figure's numbers.
void Description::addFigure(int line, const std::vector<std::string>& w)
{
    const std::string& cmd = w[0];
    // A figure may come before any shape line. The writer is then made here and a version 3 shape
    // is opened, which must happen before parseFill adds colours to it.
    writer(line);
    if (!m_shape)
        m_shape = &m_writer->addShape(swfw::ShapeVersion::Shape3);
    if (w.size() < 2 || !isFill(w[1]))
        fail(line, cmd + " needs a fill first");
    int insideFill = parseFill(line, w[1], *m_shape);
    size_t at = 2;
    int outsideFill = 0;
    // Without OUT the outside fill stays 0, none. For "rect #FF0000 #0000FF 0 0 8 8" at becomes 3
    // and four numbers remain; without the second colour at stays 2 and the same four remain.
    if (w.size() > 2 && isFill(w[2])) {
        outsideFill = parseFill(line, w[2], *m_shape);
        at = 3;
    }
    std::vector<std::string> args(w.begin() + long(at), w.end());
    if (cmd == "polygon") {
        std::vector<swfw::Point> pts;
        for (const auto& a : args)
            pts.push_back(parsePoint(line, a));
        if (pts.size() < 3)
            fail(line, "a polygon needs three points");
        m_shape->polygon(pts, insideFill, outsideFill);
    } else if (cmd == "rect") {
        if (args.size() != 4)
            fail(line, "rect FILL [OUT] x y w h");
        m_shape->rectangle({ parseNumber(line, args[0]), parseNumber(line, args[1]) }, parseNumber(line, args[2]),
            parseNumber(line, args[3]), insideFill, outsideFill);
    } else if (cmd == "circle") {
        if (args.size() != 3)
            fail(line, "circle FILL [OUT] cx cy r");
        m_shape->circle({ parseNumber(line, args[0]), parseNumber(line, args[1]) }, parseNumber(line, args[2]),
            insideFill, outsideFill);
    } else {
        addContour(line, args, insideFill, outsideFill);
    }
}

// Reads a start point, then pieces of two words (L) or three (Q), and hands them to the shape as
// one contour.
void Description::addContour(int line, const std::vector<std::string>& args, int insideFill, int outsideFill)
{
    if (args.empty())
        fail(line, "contour needs a start point");
    swfw::Point start = parsePoint(line, args[0]);
    std::vector<swfw::Segment> segments;
    // The step is made in the branches, as the pieces differ in length. For "0,0 L 10,0 Q 10,10
    // 0,10" i goes 1, 3, 6 and the loop ends at the sixth word.
    for (size_t i = 1; i < args.size();) {
        // The size tests come before the points are read, so a piece cut short, such as a final "Q
        // 5,5", falls through to the failure below.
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
    m_shape->contour(start, segments, insideFill, outsideFill);
}

// Reads the description and writes the shape file; the exit status.
int makeShapeFile(const Options& options)
{
    std::ifstream file;
    if (options.desc != "-") {
        file.open(options.desc);
        if (!file) {
            std::fprintf(stderr, "swfmake: cannot open %s\n", options.desc.c_str());
            return 1;
        }
    }
    // For "-" the file stream stays unopened and is not read.
    std::istream& in = options.desc == "-" ? std::cin : file;
    try {
        Description description;
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
            description.readLine(line, text);
        std::string error;
        if (!description.writer(0).writeFile(options.out, &error)) {
            std::fprintf(stderr, "swfmake: %s\n", error.c_str());
            return 1;
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "swfmake: %s: %s\n", options.desc.c_str(), f.message.c_str());
        return 1;
    } catch (const swfw::SwfError& e) {
        // SwfError comes from the writer, which is not told line numbers, so this message names
        // only the description.
        std::fprintf(stderr, "swfmake: %s: %s\n", options.desc.c_str(), e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int status = parseOptions(argc, argv, options);
    // 0 is an exit status too, so only a negative value may start the work.
    return status >= 0 ? status : makeShapeFile(options);
}
