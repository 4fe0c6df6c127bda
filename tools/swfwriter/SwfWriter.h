#pragma once

// A writer of uncompressed SWF files holding filled vector shapes: the file
// header with its frame rectangle, DefineShape / DefineShape2 / DefineShape3
// tags with solid fill styles (RGBA in version 3), style-change records with
// moves and fill 0 / fill 1 indexes, straight and quadratic curved edges with
// the smallest field widths that fit, and the end tag. Build-time tools only.
//
// Coordinates are in "units": twips times the writer's unit scale (twips per
// unit, 1 by default, 20 for pixels of a standard movie). Every point is
// rounded to a whole twip. The y axis points down, as in the file.
//
// Fill sides follow the format: fill 0 lies left of an edge in the direction
// of drawing, fill 1 right of it (with y down). The contour helpers work the
// sides out from the contour's orientation: "inside" is the fill of the area
// the contour encloses, "outside" the fill of the area around it.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace swfw {

struct Point {
    double x = 0;
    double y = 0;
};

// One piece of a contour: a straight edge to `to`, or a quadratic curve
// through control point `control` to `to`.
struct Segment {
    bool curved = false;
    Point control;
    Point to;
};

struct TwipRect {
    int32_t xmin = 0;
    int32_t xmax = 0;
    int32_t ymin = 0;
    int32_t ymax = 0;
};

class SwfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shape tag flavours: 1 DefineShape (code 2), 2 DefineShape2 (code 22),
// 3 DefineShape3 (code 32, colours with alpha).
enum class ShapeVersion { Shape1 = 1, Shape2 = 2, Shape3 = 3 };

// One shape tag under construction: fill styles and a path of records.
class Shape {
public:
    Shape(ShapeVersion version, double twipsPerUnit);

    ShapeVersion version() const { return m_version; }

    // A solid fill style of the current style array; colour 0xAARRGGBB (the
    // alpha byte is written in version 3 only). Equal colours share one style.
    // Returns its 1-based index.
    int addFill(uint32_t argb);
    // Starts a new style array (versions 2 and 3 only): fills added from now on
    // number from 1 again. Both fill sides must be set again afterwards.
    void newStyles();

    // Path commands in units.
    void moveTo(Point p);
    // Fill style indexes (0 = none) for the edges that follow.
    void setFills(int fill0, int fill1);
    void lineTo(Point p);
    void curveTo(Point control, Point to);

    // A closed polygon (the first point is not repeated at the end).
    void polygon(const std::vector<Point>& points, int inside, int outside = 0);
    // A closed contour from start through the segments (closed by a straight
    // edge when the last segment does not end at start).
    void contour(Point start, const std::vector<Segment>& segments, int inside, int outside = 0);
    // Convenience contours.
    void rectangle(Point topLeft, double width, double height, int inside, int outside = 0);
    // A circle of eight quadratic arcs (within 0.03% of the radius).
    void circle(Point centre, double radius, int inside, int outside = 0);

    // Bounds of every point written (controls included), in twips.
    TwipRect bounds() const;
    // The tag body (shape id first).
    std::vector<uint8_t> body(uint16_t id) const;

private:
    struct Record {
        enum Kind { Move, Fills, Line, Curve, NewStyles } kind;
        int32_t a = 0, b = 0, c = 0, d = 0; // twips (deltas for edges) or fill indexes
    };
    int32_t toTwips(double v) const;
    void include(int32_t x, int32_t y);
    void edgeTo(int32_t x, int32_t y);
    void curveToTwips(int32_t cx, int32_t cy, int32_t x, int32_t y);

    ShapeVersion m_version;
    double m_twipsPerUnit;
    std::vector<std::vector<uint32_t>> m_styleArrays; // solid colours per array
    std::vector<Record> m_records;
    int32_t m_penX = 0;
    int32_t m_penY = 0;
    int m_fill0 = -1;
    int m_fill1 = -1;
    bool m_hasBounds = false;
    TwipRect m_bounds;
};

// A whole file: frame, shapes (drawn in order), optional display tags.
class SwfWriter {
public:
    // Frame size in units, from (0, 0).
    SwfWriter(double frameWidth, double frameHeight, double twipsPerUnit = 1);

    // The file's format version byte (6 by default; at least 3 for shape
    // version 3).
    void setFileVersion(int version) { m_fileVersion = version; }
    // Frames per second (8.8 fixed point in the file), 12 by default.
    void setFrameRate(double fps) { m_frameRate = fps; }
    // Also writes a background colour, a PlaceObject2 for every shape and a
    // ShowFrame, so players display the shapes (the game's reader skips them).
    void setDisplayTags(bool on, uint32_t backgroundRgb = 0xFFFFFF)
    {
        m_displayTags = on;
        m_background = backgroundRgb;
    }
    // Sets the frame in twips directly (xmin may differ from 0).
    void setFrameTwips(TwipRect frame) { m_frame = frame; }

    Shape& addShape(ShapeVersion version = ShapeVersion::Shape3);
    // The complete file.
    std::vector<uint8_t> bytes() const;
    // Writes bytes() to a file; false (and a message) when it cannot.
    bool writeFile(const std::string& path, std::string* error = nullptr) const;

private:
    double m_twipsPerUnit;
    TwipRect m_frame;
    int m_fileVersion = 6;
    double m_frameRate = 12;
    bool m_displayTags = false;
    uint32_t m_background = 0xFFFFFF;
    std::vector<std::unique_ptr<Shape>> m_shapes;
};

// Field widths by the format's rules: bits of an unsigned value (0 for 0) and
// of a signed two's-complement value (at least 1).
int unsignedBits(uint32_t v);
int signedBits(int32_t v);

} // namespace swfw
