/*
 * Makes a folder of its own for a test and deletes it with the object, and holds small helpers
 * that read back files, links and lines.
 */
#include "platform/tests/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // mkdtemp writes the final name over the six X's, so this must be a writable array.
    char pattern[] = "/tmp/fernhill-host-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("no temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const
{
    fs::path p = fs::path(m_path) / name;
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string linkTarget(const std::string& path)
{
    std::error_code e;
    fs::path target = fs::read_symlink(path, e);
    return e ? "" : target.string();
}

std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // "a\nb" and "a\nb\n" both give two lines.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}
