/*
 * Keeps one directory path for the process, and both file functions build their paths through
 * programDirectory(), so whichever runs first creates it.
 */
#include "fuzz/FuzzFiles.h"

#include "runtime/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzz {
namespace {

std::string s_directory;

void removeDirectory()
{
    // The error_code overload reports failure without throwing, which at exit would terminate the
    // process.
    std::error_code ignored;
    std::filesystem::remove_all(s_directory, ignored);
}

} // namespace

const std::string& programDirectory()
{
    if (s_directory.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "fernhill-fuzz-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so pattern then holds the real path.
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: no temporary directory");
            std::abort();
        }
        s_directory = pattern + "/";
        if (!setProgramDirectory(s_directory.c_str())) {
            std::fprintf(stderr, "fuzz: temporary directory path too long: %s\n", s_directory.c_str());
            std::abort();
        }
        std::atexit(removeDirectory);
    }
    return s_directory;
}

void writeProgramFile(const char* name, const uint8_t* data, size_t size)
{
    std::string path = programDirectory() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Empty input skips fwrite and leaves an empty file; fclose is checked because buffered bytes
    // may fail only then.
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

void removeProgramFile(const char* name) { std::remove((programDirectory() + name).c_str()); }

} // namespace fuzz
