#pragma once

#include "tools/swfwriter/SwfWriter.h"

#include <cstdint>
#include <vector>

// The course compiler's use of the shape-file writer: a frame of
// frameTwips x frameTwips twips (8192 by default: 16 twips per map pixel on a
// 512-pixel map), shape tags of codes 2, 22 or 32 with solid fills, and edges
// given with both ends so that the pen moves only where a chain breaks.
class SwfEncoder {
public:
    // Twip coordinates from the frame's top-left corner.
    struct Point {
        int x, y;
        bool operator==(const Point&) const = default;
    };

    explicit SwfEncoder(int frameTwips = 8192);

    // Starts a shape tag of the given code (2, 22 or 32) with these solid
    // fill colours (0xRRGGBB, all different; code 32 writes alpha 255). Fill
    // style i + 1 is colours[i]; fill 0 is no fill.
    void beginShape(int code, const std::vector<uint32_t>& colours);
    // Selects the fills for the edges that follow (fill style numbers).
    void setFills(int fill0, int fill1);
    void lineTo(Point from, Point to);
    void curveTo(Point from, Point control, Point to);
    // The whole file: header, the shape tags, display tags and the end tag.
    std::vector<uint8_t> finish();

private:
    void startAt(Point p);

    swfw::SwfWriter m_writer;
    swfw::Shape* m_shape = nullptr; // owned by m_writer
    int m_fill0 = 0, m_fill1 = 0;
    Point m_pen { 0, 0 };
    bool m_penKnown = false;
};
