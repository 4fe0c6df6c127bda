#pragma once

#include "tools/coursec/Composite.h"
#include "tools/coursec/CourseSource.h"
#include "tools/coursec/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The colour table of a hole map holds 48 entries, entry 0 (no fill) included.
constexpr int kMaxHoleColours = 48;

// The colour word that hole loading reads back as this ground and height
// byte (1..255): loading looks only at which of red, green and blue are
// non-zero and takes the height from one of them.
uint32_t colourWord(Ground g, int height);

// Throws std::runtime_error unless the source's files, holes, tees, cups,
// aiming points and pars are those of the game's tables.
void checkAgainstTable(const CourseSource& src);

// One compiled hole file.
struct CompiledFile {
    std::string name; // e.g. "c0_holes_1-3"
    std::vector<uint8_t> bytes;
    std::vector<Shape> shapes;
    std::vector<uint32_t> colours; // by colour number; 0 is no fill
    std::vector<Ground> grounds; // by colour number
    size_t edges = 0;
    int readerColours = 0; // colour table entries the reader will use, 0 included
    std::unique_ptr<Composite> painted;
};

// Paints the file's shapes in order and writes every visible outline piece
// with the colours on its two sides, one shape tag per hole (codes 2, 22 and
// 32; shapes shared by the file go with the first). Throws when the file
// would need more colours than a hole map holds.
CompiledFile compileFile(const CourseSource& src, const FileSource& file);

// The wind arrow: one colour, pointing up the 24 x 24 frame.
std::vector<uint8_t> arrowFile();
