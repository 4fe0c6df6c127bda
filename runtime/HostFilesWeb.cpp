// The file calls in a browser page: the POSIX ones, but for the two below.
// The program directory is the page's in-memory file system; what the
// program saves there is kept in the browser's persistent storage
// (IndexedDB, set up by the page), under the file's name: the page reads it
// back into the folder before the program starts. A rename over a file is
// the program's "save done": it returns only once the storage has written
// the whole new file, so a save that reports success survives a reload or a
// closed tab, and a save the storage refused fails as a full disk does (the
// old file stays in both places).
#include "runtime/HostFiles.h"

#include <emscripten.h>

#include <cstring>
#include <vector>

namespace {

// 1 when the storage holds the bytes under the name, 0 when it refused or
// has gone. The page's storage keeps each name's bytes whole: a write
// replaces the old bytes in one transaction or leaves them. A scripted run
// of a fresh install has none, and its saves stay in the page's memory.
EM_ASYNC_JS(int, pageStoreFile, (const char* name, const unsigned char* bytes, int size), {
    const store = Module["fernhillStorage"];
    if (!store)
        return 1;
    try {
        await store.put(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
        return 1;
    } catch (e) {
        return 0;
    }
});

bool readWhole(const char* path, std::vector<unsigned char>& bytes)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    unsigned char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

// The POSIX calls (HostFilesPosix.cpp, built under these names here).
int hostSyncPosix(std::FILE* file);
int hostRenamePosix(const char* from, const char* to);

// The in-memory file system has nothing to flush to (its fsync does
// nothing); the storage is written at the rename.
int hostSync(std::FILE* file) { return std::fflush(file) == 0 ? 0 : -1; }

int hostRename(const char* from, const char* to)
{
    std::vector<unsigned char> bytes;
    if (!readWhole(from, bytes))
        return -1;
    if (!pageStoreFile(baseName(to), bytes.data(), int(bytes.size())))
        return -1;
    return hostRenamePosix(from, to);
}
