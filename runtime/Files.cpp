#include "runtime/Files.h"

#include <cstring>

namespace {
char16_t s_programDirectory[kPathCapacity];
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

bool writeFile(Ref<String> name, const ByteArray& a)
{
    char path[kPathCapacity];
    if (!name || !buildPath(name->chars(), path))
        return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    if (a.length() > 0)
        std::fwrite(a.data(), 1, std::size_t(a.length()), file);
    std::fclose(file);
    return true;
}
