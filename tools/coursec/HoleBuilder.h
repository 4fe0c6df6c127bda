#pragma once

#include "tools/coursec/CourseSource.h"
#include "tools/coursec/Geometry.h"

#include <vector>

// The line of play of a hole: tee, the bend at the aiming point, the cup,
// with the bend rounded. Distances run along it from the tee (0) to the cup
// (length()); points before 0 and after the cup continue straight on.
class HolePath {
public:
    HolePath(Vec2 tee, Vec2 aim, Vec2 cup);
    double length() const { return m_total; }
    Vec2 pointAt(double s) const;
    Vec2 directionAt(double s) const;
    // A distance written in a source: negative counts back from the cup.
    double resolve(double at) const { return at < 0 ? m_total + at : at; }

private:
    std::vector<Vec2> m_points;
    std::vector<double> m_dist;
    double m_total = 0;
};

// Turns the source of one file into its shapes, in painting order (stable by
// layer). Throws std::runtime_error on a bad line.
std::vector<Shape> buildFileShapes(const CourseSource& course, const FileSource& file);
