#pragma once

#include <cmath>
#include <string>
#include <vector>

// Plane geometry of the course compiler, in map pixels (x right, y down).

struct Vec2 {
    double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return { a.x + b.x, a.y + b.y }; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return { a.x - b.x, a.y - b.y }; }
inline Vec2 operator*(Vec2 a, double s) { return { a.x * s, a.y * s }; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline Vec2 normalized(Vec2 a)
{
    double l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : Vec2 { 0, 0 };
}
// The side to the right of a direction of travel, with y pointing down.
inline Vec2 rightOf(Vec2 d) { return { -d.y, d.x }; }
inline Vec2 lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }

// One outline edge: a straight line p0-p1, or a quadratic curve p0-c-p1.
struct Segment {
    bool curved = false;
    Vec2 p0, c, p1;

    Vec2 at(double t) const
    {
        if (!curved)
            return lerp(p0, p1, t);
        double u = 1 - t;
        return p0 * (u * u) + c * (2 * u * t) + p1 * (t * t);
    }
    Vec2 tangent(double t) const
    {
        if (!curved)
            return p1 - p0;
        return (c - p0) * (2 * (1 - t)) + (p1 - c) * (2 * t);
    }
    // The part between parameters t0 and t1, exactly (a quadratic stays one).
    Segment part(double t0, double t1) const
    {
        Segment s = *this;
        s.p0 = at(t0);
        s.p1 = at(t1);
        if (curved) {
            s.c = p0 * ((1 - t0) * (1 - t1)) + c * ((1 - t0) * t1 + t0 * (1 - t1)) + p1 * (t0 * t1);
        }
        return s;
    }
    double roughLength() const { return curved ? length(c - p0) + length(p1 - c) : length(p1 - p0); }
};

// Ground classes of a course source; the compiler turns them into colours.
enum class Ground { Base, Wild, Rough, Fairway, Water, Green, Bunker };

// A filled closed outline with its ground and height byte. `hole` is 0 for
// shapes shared by the file, else the hole (1..3 within the file) it belongs to.
struct Shape {
    Ground ground = Ground::Rough;
    int height = 1;
    int layer = 0;
    int hole = 0;
    std::vector<Segment> outline;
};

// Closed outline through straight corners.
std::vector<Segment> polygonOutline(const std::vector<Vec2>& points);
// Closed smooth outline: the points are the control points of a quadratic
// spline whose curves meet at the mid points between them.
std::vector<Segment> smoothOutline(const std::vector<Vec2>& points);
// Ellipse of radii (rx, ry) turned by `angle` radians: eight quadratic arcs.
// `wobble` > 0 varies the radius of the eight control points (seeded) to make
// natural shapes.
std::vector<Segment> ellipseOutline(Vec2 centre, double rx, double ry, double angle, double wobble, unsigned seed);
// The outline of a band along an open path with a width per path point:
// offsets on both sides, round ends, as a smooth outline.
std::vector<Segment> bandOutline(const std::vector<Vec2>& path, const std::vector<double>& widths);
