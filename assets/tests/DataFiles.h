#pragma once
// Where the tests find the generated data: the build tree's program
// directory and the pictures drawn for the library compiler.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gamedata {

inline std::string buildDir()
{
    const char* dir = std::getenv("FERNHILL_BUILD_DIR");
    return dir ? dir : ".";
}
inline std::string dataDir() { return buildDir() + "/data"; }
inline std::string pictureSourceDir() { return buildDir() + "/assets/pictures"; }

inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
inline uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

struct ManifestLine {
    int number;
    char type;
    std::string file, hotX, hotY;
};

inline std::vector<ManifestLine> readManifest()
{
    std::vector<ManifestLine> lines;
    std::ifstream in(GAME_DATA_MANIFEST);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        ManifestLine m;
        std::string type;
        if (fields >> m.number >> type >> m.file >> m.hotX >> m.hotY) {
            m.type = type.size() == 1 ? type[0] : '?';
            lines.push_back(m);
        }
    }
    return lines;
}

inline int hotValue(const std::string& field, int size)
{
    if (field == "mid")
        return size / 2;
    if (field == "max")
        return size - 1;
    return std::atoi(field.c_str());
}

const char* const kSounds[] = { "swing", "hit", "water", "incup", "bad", "music" };

} // namespace gamedata
