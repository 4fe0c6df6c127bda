#include "runtime/Files.h"

#include <cstring>
#include <unistd.h>

namespace {
char16_t s_programDirectory[kPathCapacity];
const FileCalls* s_fileCalls; // null: the system's calls
}

void findProgramDirectory(const char16_t* modulePath)
{
    int n = 0;
    while (n < kPathCapacity - 1 && modulePath[n])
        s_programDirectory[n] = modulePath[n], ++n;
    s_programDirectory[n] = 0;
    for (int i = n - 1; i >= 0; --i) {
        char16_t c = s_programDirectory[i];
        if (c == u'\\' || c == u'/')
            break;
        s_programDirectory[i] = 0;
    }
}

const char16_t* programDirectory() { return s_programDirectory; }

bool setProgramDirectory(const char* directory)
{
    std::size_t n = std::strlen(directory);
    bool needSeparator = n > 0 && directory[n - 1] != '/' && directory[n - 1] != '\\';
    if (n + (needSeparator ? 1 : 0) >= std::size_t(kPathCapacity))
        return false;
    for (std::size_t i = 0; i < n; ++i)
        s_programDirectory[i] = char16_t(static_cast<unsigned char>(directory[i]));
    if (needSeparator)
        s_programDirectory[n++] = u'/';
    s_programDirectory[n] = 0;
    return true;
}

bool buildPath(const char* name, char (&path)[kPathCapacity])
{
    int n = 0;
    for (const char16_t* d = s_programDirectory; *d && (*d & 0xFF); ++d) {
        if (n >= kPathCapacity - 1)
            return false;
        path[n++] = char(*d & 0xFF);
    }
    if (name[0] == '/')
        ++name;
    for (;;) {
        if (n >= kPathCapacity)
            return false;
        path[n] = *name;
        if (*name == 0)
            return true;
        ++n;
        ++name;
    }
}

Ref<InputStream> InputStream::open(Ref<String> name)
{
    char path[kPathCapacity];
    if (!name || !buildPath(name->chars(), path))
        return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    Ref<InputStream> stream(new InputStream());
    stream->m_file = file;
    return stream;
}

int32_t InputStream::read(ByteArray& a, int32_t offset, int32_t n)
{
    if (!m_file)
        return -1;
    if (offset < 0 || offset >= a.length() || n <= 0)
        return -1;
    if (n > a.length() - offset)
        n = a.length() - offset;
    std::size_t got = std::fread(a.data() + offset, 1, std::size_t(n), m_file);
    return got == 0 ? -1 : int32_t(got);
}

int32_t InputStream::readByte()
{
    if (!m_file)
        return -1;
    int c = std::fgetc(m_file);
    return c == EOF ? -1 : c;
}

void InputStream::close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

bool readFile(Ref<String> name, ByteArray a)
{
    Ref<InputStream> stream = InputStream::open(name);
    if (!stream)
        return false;
    int32_t total = 0;
    // One read as the design has it; a stream may deliver less at once, so
    // keep reading until the array is full or the file ends.
    while (total < a.length()) {
        int32_t got = stream->read(a, total, a.length() - total);
        if (got <= 0)
            break;
        total += got;
    }
    stream->close();
    return total == a.length();
}

const FileCalls& systemFileCalls()
{
    static const FileCalls calls = {
        [](const char* path, const char* mode) { return std::fopen(path, mode); },
        [](const void* data, std::size_t size, std::size_t count, std::FILE* file) {
            return std::fwrite(data, size, count, file);
        },
        [](std::FILE* file) { return std::fflush(file) == 0 ? ::fsync(::fileno(file)) : -1; },
        [](std::FILE* file) { return std::fclose(file); },
        [](const char* from, const char* to) { return std::rename(from, to); },
        [](const char* path) { return std::remove(path); },
    };
    return calls;
}

void setFileCalls(const FileCalls* calls) { s_fileCalls = calls; }

bool writeFile(Ref<String> name, const ByteArray& a)
{
    static const char kTemporarySuffix[] = ".new";
    char path[kPathCapacity];
    char temporary[kPathCapacity + sizeof kTemporarySuffix];
    if (!name || !buildPath(name->chars(), path))
        return false;
    std::size_t n = std::strlen(path);
    if (n + sizeof kTemporarySuffix > std::size_t(kPathCapacity))
        return false; // the temporary file's path must fit as well
    std::memcpy(temporary, path, n);
    std::memcpy(temporary + n, kTemporarySuffix, sizeof kTemporarySuffix);

    const FileCalls& calls = s_fileCalls ? *s_fileCalls : systemFileCalls();
    std::FILE* file = calls.open(temporary, "wb");
    if (!file)
        return false;
    std::size_t length = std::size_t(a.length());
    bool written = length == 0 || calls.write(a.data(), 1, length, file) == length;
    written = calls.sync(file) == 0 && written;
    written = calls.close(file) == 0 && written;
    if (!written || calls.rename(temporary, path) != 0) {
        calls.remove(temporary);
        return false;
    }
    return true;
}
