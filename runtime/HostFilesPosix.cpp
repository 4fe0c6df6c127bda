/*
 * Implements the host file calls with POSIX descriptors wrapped in C streams. A save relies on
 * three of them in turn: the file is synced, renamed over the old one, and then its folder is
 * synced. This host offers no separate save folder, so saves stay beside the program.
 */
#include "runtime/HostFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool hostAppendDirectory(const char16_t* directory, char* path, int& n, int capacity)
{
    // A character whose low byte is zero, such as U+0100, ends the text as a terminator would.
    for (const char16_t* d = directory; *d && (*d & 0xFF); ++d) {
        // Keeps one byte free for the final zero, which the caller writes.
        if (n >= capacity - 1)
            return false;
        path[n++] = char(*d & 0xFF);
    }
    return true;
}

std::FILE* hostOpen(const char* path, const char* mode)
{
    int flags;
    if (mode[0] == 'r')
        flags = O_RDONLY;
    else if (mode[0] == 'w')
        flags = O_WRONLY | O_CREAT | O_TRUNC;
    else {
        errno = EINVAL;
        return nullptr;
    }
    // Without O_NONBLOCK opening a named pipe waits for its other end.
    int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st { };
    // Checking the descriptor, not the path, tests the very file that was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENOENT; // anything but a regular file counts as missing
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, mode);
    // On success the stream owns the descriptor and fclose releases it; on failure it must be
    // closed here.
    if (!file)
        ::close(fd);
    return file;
}

// fflush comes first, because fsync cannot see bytes still in the stream's buffer.
int hostSync(std::FILE* file) { return std::fflush(file) == 0 ? ::fsync(::fileno(file)) : -1; }

int hostRename(const char* from, const char* to) { return std::rename(from, to); }

int hostSyncFolder(const char* path)
{
    char folder[kPathCapacity];
    const char* slash = std::strrchr(path, '/');
    // The slash is kept: "/data/save" gives "/data/". Without a slash n is 0 and the current
    // folder is synced.
    std::size_t n = slash ? std::size_t(slash - path) + 1 : 0;
    if (n >= sizeof folder)
        return -1;
    std::memcpy(folder, path, n);
    folder[n] = 0;
    int fd = ::open(n ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int result = ::fsync(fd);
    ::close(fd);
    return result;
}

int hostRemove(const char* path) { return std::remove(path); }

bool hostCanCreate(const char* path)
{
    // Opening with "wb" empties an existing file, so the path must be one nobody needs.
    std::FILE* f = hostOpen(path, "wb");
    if (!f)
        return false;
    std::fclose(f);
    std::remove(path);
    return true;
}

// Saved files stay in the program directory here.
bool hostSaveFolder(char16_t (&)[kPathCapacity]) { return false; }

bool hostIsInstalledCopy(const char*) { return false; }

// Makes one level only; a missing parent gives false.
bool hostMakeFolder(const char* path) { return ::mkdir(path, 0755) == 0 || errno == EEXIST; }
