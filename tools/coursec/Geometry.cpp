/*
 * Builds the closed outlines of the course shapes as rings of segments, each starting where the
 * one before ends. Ellipses and bands only work out control points and leave the curves to
 * smoothOutline, so the finished edge passes inside those points rather than through them.
 */
#include "tools/coursec/Geometry.h"

#include <numbers>

std::vector<Segment> polygonOutline(const std::vector<Vec2>& points)
{
    std::vector<Segment> out;
    for (size_t i = 0; i < points.size(); ++i) {
        Segment s;
        s.p0 = points[i];
        // The modulo joins the last point back to the first, so callers must not repeat the first
        // point at the end.
        s.p1 = points[(i + 1) % points.size()];
        out.push_back(s);
    }
    return out;
}

std::vector<Segment> smoothOutline(const std::vector<Vec2>& points)
{
    std::vector<Segment> out;
    size_t n = points.size();
    if (n < 3)
        return out;
    for (size_t i = 0; i < n; ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % n];
        const Vec2& c = points[(i + 2) % n];
        Segment s;
        s.curved = true;
        // Neighbouring curves share a mid point and its direction, so no corner shows. Control
        // points (0,0), (4,0), (4,4) give a curve from (2,0) to (4,2) pulled toward (4,0).
        s.p0 = lerp(a, b, 0.5);
        s.c = b;
        s.p1 = lerp(b, c, 0.5);
        out.push_back(s);
    }
    return out;
}

// A small deterministic generator so that the same source gives the same file.
static double noise(unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    // Uses bits 8 to 23, as the low bits of such a generator repeat after few steps. The result
    // lies in -1..1.
    return ((state >> 8) & 0xFFFF) / 65535.0 * 2 - 1;
}

std::vector<Segment> ellipseOutline(Vec2 centre, double rx, double ry, double angle, double wobble, unsigned seed)
{
    // Control points of an eight-arc quadratic circle sit at radius 1/cos(22.5°).
    const double k = 1.0 / std::cos(std::numbers::pi / 8);
    double ca = std::cos(angle), sa = std::sin(angle);
    std::vector<Vec2> controls;
    unsigned state = seed * 2654435761u + 12345u;
    for (int i = 0; i < 8; ++i) {
        // The half step puts the joins on the axes. With rx 10 and no wobble, the controls at
        // ±22.5° have radius 10.82 and their mid point is exactly 10 from the centre.
        double t = (i + 0.5) * std::numbers::pi / 4;
        double w = 1 + wobble * noise(state);
        double lx = std::cos(t) * rx * k * w, ly = std::sin(t) * ry * k * w;
        controls.push_back({ centre.x + lx * ca - ly * sa, centre.y + lx * sa + ly * ca });
    }
    return smoothOutline(controls);
}

std::vector<Segment> bandOutline(const std::vector<Vec2>& path, const std::vector<double>& widths)
{
    size_t n = path.size();
    if (n < 2)
        return {};
    std::vector<Vec2> dirs(n);
    for (size_t i = 0; i < n; ++i) {
        // An inner point takes its direction from both neighbours, an end point from its single
        // one.
        Vec2 a = path[i > 0 ? i - 1 : 0], b = path[i + 1 < n ? i + 1 : n - 1];
        dirs[i] = normalized(b - a);
    }
    std::vector<Vec2> left, right;
    for (size_t i = 0; i < n; ++i) {
        Vec2 off = rightOf(dirs[i]) * (widths[i] / 2);
        Vec2 l = path[i] - off, r = path[i] + off;
        // Drop offset points that would run backwards on the inside of a bend.
        if (left.empty() || dot(l - left.back(), dirs[i]) > 0.5)
            left.push_back(l);
        if (right.empty() || dot(r - right.back(), dirs[i]) > 0.5)
            right.push_back(r);
    }
    std::vector<Vec2> ring;
    // Start cap: half a circle behind the first point.
    auto cap = [&](Vec2 centre, Vec2 dir, double w, bool atEnd) {
        Vec2 side = rightOf(dir);
        // The three points stand at 45°, 90° and 135°; the sides supply the rest. The start cap
        // runs from right to left and the end cap from left to right, so the ring goes round in
        // one sense.
        for (int k = 1; k < 4; ++k) {
            double a = k * std::numbers::pi / 4;
            Vec2 along = dir * (std::sin(a) * w / 2 * 1.1);
            Vec2 across = side * (std::cos(a) * w / 2);
            ring.push_back(atEnd ? centre + along + across * -1.0 : centre - along + across);
        }
    };
    cap(path[0], dirs[0], widths[0], false);
    for (const Vec2& p : left)
        ring.push_back(p);
    cap(path[n - 1], dirs[n - 1], widths[n - 1], true);
    for (size_t i = right.size(); i-- > 0;)
        ring.push_back(right[i]);
    return smoothOutline(ring);
}
