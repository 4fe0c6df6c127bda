/*
 * Gives each test a temporary directory of links to the built data files, so that a save file can
 * be written there without landing in the build tree. An environment variable picks the source
 * folder, and the ProgramDirectory links its files and removes the directory when it is destroyed.
 * The free functions build a saved-state block, turn bytes into text and read back the line a
 * sprite shows.
 */
#include "game/tests/TestData.h"

#include "sprites/Vtext.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::string gameDataDirectory()
{
    // A variable that is set but empty still wins: the result is then "" and the build folder is
    // not tried.
    if (const char* d = std::getenv("FERNHILL_GAME_DATA"))
        return d;
    if (const char* b = std::getenv("FERNHILL_BUILD_DIR"))
        return std::string(b) + "/data";
    return "";
}

ProgramDirectory::ProgramDirectory()
    : ProgramDirectory(gameDataDirectory())
{
}

ProgramDirectory::ProgramDirectory(const std::string& data)
{
    // Two of the data files stand for the whole set. Returning here leaves m_path empty, so the
    // destructor has nothing to remove.
    if (data.empty() || !fs::exists(data + "/golf0.bin") || !fs::exists(data + "/f13.bin"))
        return;
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/fernhill-game-XXXXXX";
    if (!::mkdtemp(pattern))
        return;
    m_path = pattern;
    for (const auto& entry : fs::directory_iterator(data)) {
        std::string name = entry.path().filename().string();
        // The targets are made absolute because a relative one would be looked up from the
        // temporary directory. Names that begin with "fernhill" are skipped.
        if (entry.is_regular_file() && name.rfind("fernhill", 0) != 0)
            fs::create_symlink(fs::absolute(entry.path()), m_path + "/" + name);
    }
    m_ready = true;
}

ProgramDirectory::~ProgramDirectory()
{
    // remove_all deletes the links themselves and does not follow them, so the built files stay.
    if (!m_path.empty())
        fs::remove_all(m_path);
}

std::vector<uint8_t> ProgramDirectory::file(const std::string& name) const
{
    std::string bytes = readAll(m_path + "/" + name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ProgramDirectory::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::ofstream out(m_path + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> savedRound(int holesPlayed, int strokes, int course, int flags)
{
    // Words are stored low byte first: 300 holes become 0x2C, 0x01. Flags and course fill just
    // their low byte, so they must stay below 256.
    std::vector<uint8_t> b(40, 0);
    b[0] = uint8_t(holesPlayed);
    b[1] = uint8_t(holesPlayed >> 8);
    b[2] = uint8_t(strokes);
    b[3] = uint8_t(strokes >> 8);
    b[4] = uint8_t(flags);
    b[10] = uint8_t(course);
    return b;
}

std::string hexOf(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string shownText(Vsprite* sprite)
{
    if (!sprite)
        return "";
    if (auto* t = dynamic_cast<Vtext*>(sprite)) {
        std::string text = t->m_text ? t->m_text->chars() : "";
        // The digits are held last one first, as characters: '4', '2' after the text "Score "
        // reads "Score 24".
        for (int32_t i = t->m_digitCount - 1; i >= 0; --i)
            text += char(t->m_digits[i]);
        return text;
    }
    for (Vsprite* c = sprite->m_firstChild.get(); c; c = c->m_next.get())
        if (dynamic_cast<Vtext*>(c))
            return shownText(c);
    return "";
}
