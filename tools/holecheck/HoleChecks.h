#pragma once

#include "course/VpolyTerrain.h"
#include "course/Vpolyn.h"

#include <string>

// The checks of a loaded hole file, shared by the checker and its tests.

// What a check found: errors (the hole or file is broken) and warnings, and
// their text.
struct Problems {
    int errors = 0;
    int warnings = 0;
    std::string text;
    void error(const std::string& m)
    {
        ++errors;
        text += " ERROR: " + m + ";";
    }
    void warn(const std::string& m)
    {
        ++warnings;
        text += " warning: " + m + ";";
    }
};

// Counts the crossings of a finished region map, checking row by row that
// they lie inside the store, carry known colour indexes and are sorted by x.
int countCrossings(Vpolyn& map, Problems& p);

// A hole of the game's table on its loaded terrain: tee on playable ground
// inside the map, cup on the putting surface with 5 yards of it around, the
// line of play inside the map and mostly dry. Prints one line; returns the
// number of errors.
int checkHole(int course, int hole, VpolyTerrain& t, Problems& p);

// The wind arrow ("arrow" in the program directory) read at 24 x 24 in each
// of its 32 directions must point there. Prints a summary; returns the
// number of faults.
int checkArrow();

// Short names of the ground kinds 0 (outside the map) to 11.
const char* kindName(int kind);
