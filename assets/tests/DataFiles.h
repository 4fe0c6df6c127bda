#pragma once
// Where the tests find the generated data: the build tree's program
// directory and the pictures drawn for the library compiler.

#include <cstdlib>
#include <fstream>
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

const char* const kSounds[] = { "swing", "hit", "water", "incup", "bad", "music" };

} // namespace gamedata
