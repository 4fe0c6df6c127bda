/*
 * Makes separately named temporary folders for tests, and reads and writes whole files byte for
 * byte.
 */
#include "platform/win32/tests/TestFolder.h"

#include "platform/win32/Win32.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TestFolder::TestFolder()
{
    static std::atomic<int> s_made;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // In process 1234 the first folder is fernhill-test-1234-0, the next fernhill-test-1234-1.
    m_path = fs::path(temp)
        / ("fernhill-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(s_made++));
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

TestFolder::~TestFolder()
{
    // Given an error code, remove_all does not throw on a file it cannot delete; an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeWhole(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
