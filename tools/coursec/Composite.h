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
        // The piece starts (ends) where its colours change: at another outline.
        bool startJoins = false, endJoins = false;
    };

    Composite();

    // Paints a shape's outline (even-odd) with colour c (1..255) and keeps
    // the outline (as `id`) for finding where outlines meet.
    void paint(const std::vector<Segment>& outline, int c, int id);
    // Keeps an outline for finding where outlines meet, without painting it.
    void addOutline(const std::vector<Segment>& outline, int id);
    // The colour at a point in map pixels; 0 outside the map or where nothing
    // was painted.
    int colourAt(Vec2 p) const;
    // The visible pieces of an outline: runs of its segments along which the
    // colours on both sides stay the same and differ from each other.
    // `id` is the shape's own outline id, left out when looking for the
    // outlines it meets.
    void collectPieces(const Shape& shape, int id, std::vector<Piece>& out) const;

private:
    struct Edge {
        Vec2 a, b;
        int id;
    };
    static constexpr int kGrid = 4; // pixels per cell of the outline index
    static constexpr int kGridCells = 132;
    std::vector<int>& cellAt(int cx, int cy) { return m_index[size_t(cy) * kGridCells + size_t(cx)]; }
    // Where the outline near s(t) meets another outline: true and the
    // parameter of the nearest meeting point within a few pixels in `at`.
    bool meetingPoint(const Segment& s, double t, int id, double& at) const;

    std::vector<uint8_t> m_cells;
    std::vector<Edge> m_edges;
    std::vector<std::vector<int>> m_index;
};

// Makes the ends of pieces that meet at one place (where outlines meet) the
// very same point.
void snapJoins(std::vector<Composite::Piece>& pieces);

// Gives every piece that leaves a meeting point downward a straight first
// part down to the next pixel row, so that the region map orders the
// crossings of that row as the outlines run.
void straightenFromJoins(std::vector<Composite::Piece>& pieces);

// Straight lines that approximate an outline within a small fraction of a pixel.
std::vector<Vec2> flatten(const std::vector<Segment>& outline);
