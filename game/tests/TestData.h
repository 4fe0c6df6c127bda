#pragma once

#include "sprites/Vsprite.h"

#include <cstdint>
#include <string>
#include <vector>

// What the game's tests share: the built data files in a program directory
// of their own, a saved-state block, and the texts the game shows.

// The folder of the built data files: FERNHILL_GAME_DATA, else the build
// tree's data folder (FERNHILL_BUILD_DIR/data); "" when neither is set.
std::string gameDataDirectory();

// A program directory in a temporary folder holding links to the built data
// files (not the program, not a save file); removed with the object.
class ProgramDirectory {
public:
    ProgramDirectory();
    // The same from the data files in dataDirectory.
    explicit ProgramDirectory(const std::string& dataDirectory);
    ~ProgramDirectory();
    ProgramDirectory(const ProgramDirectory&) = delete;
    ProgramDirectory& operator=(const ProgramDirectory&) = delete;

    // False when the data files are not built.
    bool ready() const { return m_ready; }
    const std::string& path() const { return m_path; }
    // The bytes of a file in it (empty when there is none), or writes them.
    std::vector<uint8_t> file(const std::string& name) const;
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string m_path;
    bool m_ready = false;
};

// A 40-byte saved-state block with a round in progress and the settings word.
std::vector<uint8_t> savedRound(int holesPlayed, int strokes, int course, int flags = 0);
std::string hexOf(const std::vector<uint8_t>& bytes);
std::string readAll(const std::string& path);

// The line a text sprite shows (its text and number field), or that of the
// text on a button (a menu item after the touch-screen layout); "" for none.
std::string shownText(Vsprite* sprite);
