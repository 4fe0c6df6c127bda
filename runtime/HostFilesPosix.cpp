#include "runtime/HostFiles.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool hostAppendDirectory(const char16_t* directory, char* path, int& n, int capacity)
{
    for (const char16_t* d = directory; *d && (*d & 0xFF); ++d) {
        if (n >= capacity - 1)
            return false;
        path[n++] = char(*d & 0xFF);
    }
    return true;
}

std::FILE* hostOpen(const char* path, const char* mode) { return std::fopen(path, mode); }

int hostSync(std::FILE* file) { return std::fflush(file) == 0 ? ::fsync(::fileno(file)) : -1; }

int hostRename(const char* from, const char* to) { return std::rename(from, to); }

int hostRemove(const char* path) { return std::remove(path); }

bool hostCanCreate(const char* path)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    std::fclose(f);
    std::remove(path);
    return true;
}

// Saved files stay in the program directory here.
bool hostSaveFolder(char16_t (&)[kPathCapacity]) { return false; }

bool hostIsInstalledCopy(const char*) { return false; }

bool hostMakeFolder(const char* path) { return ::mkdir(path, 0755) == 0 || errno == EEXIST; }
