/*
 * Reads a course source line by line into a CourseSource. Both the path and the text versions wrap
 * their input in a stream and hand it to the stream version. Position carries meaning: a "file"
 * line opens a file, a "hole" line opens a hole in the last file, and what follows belongs to the
 * hole or file opened last. Shape and feature lines are stored as bare words, so their content is
 * not checked here.
 */
#include "tools/coursec/CourseSource.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

static std::vector<std::string> splitWords(const std::string& line)
{
    // Without a '#', find returns npos and substr keeps the whole line.
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

static int toInt(const std::string& path, int line, const std::string& w)
{
    try {
        size_t used = 0;
        int v = std::stoi(w, &used);
        // stoi stops at the first character it can't use, so "12x" would pass as 12 without this
        // test. That case and stoi's own exceptions all end in the one throw below.
        if (used == w.size())
            return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(path + ":" + std::to_string(line) + ": not a whole number: " + w);
}

CourseSource readCourseSource(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot open");
    return readCourseSource(in, path);
}

CourseSource readCourseSourceText(const std::string& text, const std::string& name)
{
    std::istringstream in(text);
    return readCourseSource(in, name);
}

CourseSource readCourseSource(std::istream& in, const std::string& path)
{
    CourseSource src;
    src.path = path;
    std::string text;
    int lineNumber = 0;
    auto fail = [&](const std::string& msg) {
        throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + msg);
    };
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++lineNumber;
        std::vector<std::string> w = splitWords(text);
        if (w.empty())
            continue;
        const std::string& key = w[0];
        auto need = [&](size_t n) {
            // The count includes the key itself: need(3) means a key and two values.
            if (w.size() != n)
                fail("'" + key + "' takes " + std::to_string(n - 1) + " values");
        };
        if (key == "course") {
            need(2);
            src.course = toInt(path, lineNumber, w[1]);
        } else if (key == "base") {
            need(2);
            src.base = toInt(path, lineNumber, w[1]);
        } else if (key == "file") {
            need(2);
            src.files.push_back(FileSource { w[1], {}, {} });
        } else if (key == "hole") {
            need(2);
            if (src.files.empty())
                fail("'hole' before any 'file'");
            HoleSource h;
            h.number = toInt(path, lineNumber, w[1]);
            src.files.back().holes.push_back(h);
        } else if (!src.files.empty() && !src.files.back().holes.empty()
            && (key == "par" || key == "tee" || key == "aim" || key == "cup" || key == "height")) {
            HoleSource& h = src.files.back().holes.back();
            if (key == "par" || key == "height") {
                need(2);
                (key == "par" ? h.par : h.height) = toInt(path, lineNumber, w[1]);
            } else {
                need(3);
                // Fixed points are whole numbers, which a double holds exactly, so
                // checkAgainstTable can compare them with !=.
                Vec2 p { double(toInt(path, lineNumber, w[1])), double(toInt(path, lineNumber, w[2])) };
                if (key == "tee") {
                    h.tee = p;
                    h.hasTee = true;
                } else if (key == "aim") {
                    h.aim = p;
                    h.hasAim = true;
                } else {
                    h.cup = p;
                    h.hasCup = true;
                }
            }
        } else {
            if (src.files.empty())
                fail("'" + key + "' before any 'file'");
            // The line number travels with the words so that a later stage can still name the line
            // in its errors.
            SourceLine line { lineNumber, w };
            FileSource& f = src.files.back();
            if (f.holes.empty())
                f.lines.push_back(line);
            else
                f.holes.back().lines.push_back(line);
        }
    }
    // The course starts at -1, so a source with no "course" line fails here too. compileFile uses
    // the number as an index.
    if (src.course < 0 || src.course > 2)
        throw std::runtime_error(path + ": needs 'course 0', 'course 1' or 'course 2'");
    return src;
}
