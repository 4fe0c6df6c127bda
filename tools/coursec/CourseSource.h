#pragma once

#include "tools/coursec/Geometry.h"

#include <istream>
#include <string>
#include <vector>

// A course source, as written in assets/courses/*.course: a course number,
// six files of three holes, each hole described by its fixed points and a few
// lines of features, plus free shapes. The format is described in
// docs/courses.md.

// One free shape line: "ellipse", "poly", "smooth" or "band" with a ground
// and a height, or one of a hole's feature lines.
struct SourceLine {
    int lineNumber = 0;
    std::vector<std::string> words;
};

struct HoleSource {
    int number = 0; // 1..18 within the course
    int par = 0;
    Vec2 tee, aim, cup;
    bool hasTee = false, hasAim = false, hasCup = false;
    int height = -1; // base height byte; -1: the course's
    std::vector<SourceLine> lines;
};

struct FileSource {
    std::string name;
    std::vector<SourceLine> lines; // shapes shared by the file
    std::vector<HoleSource> holes;
};

struct CourseSource {
    int course = -1;
    int base = 8;
    std::string path;
    std::vector<FileSource> files;
};

// Reads a source; throws std::runtime_error("path:line: message") on errors.
CourseSource readCourseSource(const std::string& path);
CourseSource readCourseSource(std::istream& in, const std::string& name);
CourseSource readCourseSourceText(const std::string& text, const std::string& name);
