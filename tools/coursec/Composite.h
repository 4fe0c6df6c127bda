#pragma once

#include "tools/coursec/Geometry.h"

#include <cstdint>
#include <vector>

// The picture that the shapes of one file paint, later shapes over earlier
// ones, sampled four times per map pixel in each direction. It answers which
// colour lies at a point and turns the shapes' outlines into the edges of the
// finished drawing: every visible piece of an outline, carrying the colours
// found on its two sides. The shape reader's regions then show exactly the
// top shape everywhere, whatever overlaps.
class Composite {
public:
    static constexpr int kSize = 512;
    static constexpr int kScale = 4;

    // One visible outline piece. fill0 is the colour on the left of its
    // direction of travel as seen on the y-down map (the larger-x side of a
    // downward edge), fill1 the other side; 0 is none.
    struct Piece {
        Segment segment;
        int fill0 = 0, fill1 = 0;
        int hole = 0;
    };

    Composite();

    // Paints a shape's outline (even-odd) with colour c (1..255).
    void paint(const std::vector<Segment>& outline, int c);
    // The colour at a point in map pixels; 0 outside the map or where nothing
    // was painted.
    int colourAt(Vec2 p) const;
    // The visible pieces of an outline: runs of its segments along which the
    // colours on both sides stay the same and differ from each other.
    void collectPieces(const Shape& shape, std::vector<Piece>& out) const;

private:
    std::vector<uint8_t> m_cells;
};

// Straight lines that approximate an outline within a small fraction of a pixel.
std::vector<Vec2> flatten(const std::vector<Segment>& outline);
