#pragma once

// Test support: shape files written into a private program directory and read
// back through the game's reader.

#include "course/HoleFile.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "runtime/Files.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace shapetest {

// A fresh directory that becomes the program directory.
class ProgramDirectory {
public:
    ProgramDirectory()
    {
        std::string base = std::filesystem::temp_directory_path().string() + "/fernhill-shapes-XXXXXX";
        std::vector<char> name(base.begin(), base.end());
        name.push_back(0);
        if (mkdtemp(name.data()))
            m_path = name.data();
        setProgramDirectory((m_path + "/").c_str());
    }
    ~ProgramDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::FILE* f = std::fopen((m_path + "/" + name).c_str(), "wb");
        if (!f)
            return;
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

private:
    std::string m_path;
};

inline Ref<String> name(const std::string& s) { return String::copyOf(s.c_str(), int32_t(s.size())); }

// Writes the bytes as file "shape" and loads them into a new map, by default
// with a hole file's sizes.
template<typename Map = Vpolyn>
Ref<Map> loadBytes(const ProgramDirectory& dir, const std::vector<uint8_t>& bytes, int32_t width = kMapSize,
    int32_t height = kMapSize, int32_t angle = 0, int32_t colors = kHoleColorCapacity,
    int32_t edges = kHoleEdgeCapacity)
{
    dir.write("shape", bytes);
    Ref<Map> map = create<Map>();
    Ref<Vswf> reader = create<Vswf>();
    reader->load(map, name("shape"), width, height, edges, colors, angle);
    return map;
}

inline int32_t usedSlots(Vpolyn& map) { return map.rowCount() > 0 ? map.rowEnd(map.rowCount() - 1) : 0; }

} // namespace shapetest
