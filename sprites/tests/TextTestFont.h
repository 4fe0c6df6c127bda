#pragma once

// Builds small font files for the text and menu tests and points the program
// directory at a private temporary folder that holds them.

#include "runtime/Files.h"
#include "sprites/Vsprite.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace texttest {

struct Glyph {
    int width;
    std::vector<uint8_t> runs;
};

inline void putVarInt(std::vector<uint8_t>& out, uint32_t v)
{
    // Most significant 7-bit group first, every byte but the last >= 128.
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = uint8_t(v & 127);
        v >>= 7;
    } while (v != 0);
    for (int i = n - 1; i > 0; --i)
        out.push_back(uint8_t(groups[i] | 128));
    out.push_back(groups[0]);
}

// The bytes of a font file with glyphs for the characters of the map (the
// range runs from the smallest to the largest code; gaps have no glyph).
inline std::vector<uint8_t> fontBytes(int spaceWidth, int lineHeight, const std::map<int, Glyph>& glyphs)
{
    std::vector<uint8_t> out;
    int first = glyphs.empty() ? 33 : glyphs.begin()->first;
    int last = glyphs.empty() ? 32 : glyphs.rbegin()->first;
    putVarInt(out, uint32_t(spaceWidth));
    putVarInt(out, uint32_t(lineHeight));
    putVarInt(out, 7); // spare
    putVarInt(out, uint32_t(first));
    putVarInt(out, uint32_t(last));
    std::vector<uint8_t> data;
    for (int c = first; c <= last; ++c) {
        auto it = glyphs.find(c);
        if (it == glyphs.end()) {
            putVarInt(out, 0);
            continue;
        }
        putVarInt(out, uint32_t(it->second.runs.size()));
        putVarInt(out, uint32_t(it->second.width));
        data.insert(data.end(), it->second.runs.begin(), it->second.runs.end());
    }
    putVarInt(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A private folder made the program directory for the test's lifetime.
class DataDir {
public:
    DataDir()
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path()
            / ("fernhill-text-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_path);
        setProgramDirectory(m_path.string().c_str());
    }
    ~DataDir() { std::filesystem::remove_all(m_path); }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(m_path / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) const
    {
        write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path m_path;
};

// Parents and children hold each other: a test takes its trees apart at the
// end so that they are freed.
class TreeKeeper {
public:
    ~TreeKeeper()
    {
        for (auto& tree : m_trees)
            tree->removeTree();
    }
    template<typename T> Ref<T> keep(Ref<T> tree)
    {
        m_trees.push_back(tree);
        return tree;
    }

private:
    std::vector<Ref<Vsprite>> m_trees;
};

// Every letter a..z and the digits as a solid box width x 2 rows.
inline std::map<int, Glyph> blockGlyphs(int width)
{
    std::map<int, Glyph> glyphs;
    auto solid = [&] {
        Glyph g { width, {} };
        int pixels = width * 2;
        while (pixels > 0) {
            int n = pixels > 16 ? 16 : pixels;
            g.runs.push_back(uint8_t(((n & 15) << 4) | 15));
            pixels -= n;
        }
        return g;
    };
    for (int c = '0'; c <= 'z'; ++c)
        glyphs[c] = solid();
    return glyphs;
}

} // namespace texttest
