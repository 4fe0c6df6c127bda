#include "runtime/HostFiles.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <direct.h>
#include <filesystem>
#include <io.h>
#include <sys/stat.h>
#include <system_error>
#include <windows.h>

namespace {

constexpr int kWideCapacity = 2 * kPathCapacity;
// The folder of the game's saved files in the user's application data.
constexpr wchar_t kSaveFolder[] = L"Fernhill Golf\\";
// The installer's mark beside the program it installed.
constexpr char kInstalledMark[] = "installed.txt";

// UTF-8 to UTF-16; false when the text is malformed or does not fit.
bool widen(const char* text, wchar_t (&out)[kWideCapacity])
{
    int n = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        uint32_t c = *p++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0x80 && more == 0)
            return false; // a continuation byte without its lead
        // Strips the length bits from the lead byte. For 0xC3 0xA9 this leaves 3, and the loop
        // forms (3 << 6) | 0x29 = 0xE9.
        c &= 0x7F >> more;
        for (; more > 0; --more, ++p) {
            // The terminating zero fails this test too, so a sequence cut short never reads past
            // the end of the text.
            if ((*p & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (*p & 0x3F);
        }
        if (c >= 0x10000) {
            if (n + 2 >= kWideCapacity)
                return false;
            // Splits the character into a surrogate pair: U+1F3CC leaves 0xF3CC, which gives
            // 0xD83C and 0xDFCC.
            c -= 0x10000;
            out[n++] = wchar_t(0xD800 | (c >> 10));
            out[n++] = wchar_t(0xDC00 | (c & 0x3FF));
        } else {
            if (n + 1 >= kWideCapacity)
                return false;
            out[n++] = wchar_t(c);
        }
    }
    out[n] = 0;
    return true;
}

} // namespace

bool hostAppendDirectory(const char16_t* directory, char* path, int& n, int capacity)
{
    for (const char16_t* d = directory; *d; ++d) {
        uint32_t c = *d;
        // Looking at d[1] stays in bounds because *d is not the terminator. An unpaired surrogate
        // takes the three-byte branch, and widen restores it to the same unit.
        if (c >= 0xD800 && c < 0xDC00 && d[1] >= 0xDC00 && d[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (d[1] - 0xDC00);
            ++d;
        }
        char bytes[4];
        int count;
        if (c < 0x80) {
            bytes[0] = char(c);
            count = 1;
        } else if (c < 0x800) {
            bytes[0] = char(0xC0 | (c >> 6));
            bytes[1] = char(0x80 | (c & 0x3F));
            count = 2;
        } else if (c < 0x10000) {
            bytes[0] = char(0xE0 | (c >> 12));
            bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = char(0x80 | (c & 0x3F));
            count = 3;
        } else {
            bytes[0] = char(0xF0 | (c >> 18));
            bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[3] = char(0x80 | (c & 0x3F));
            count = 4;
        }
        // The whole character is tested before its first byte is stored, so the path never ends in
        // part of one. One byte stays free for the zero.
        if (n + count > capacity - 1)
            return false;
        for (int i = 0; i < count; ++i)
            path[n++] = bytes[i];
    }
    return true;
}

std::FILE* hostOpen(const char* path, const char* mode)
{
    wchar_t widePath[kWideCapacity], wideMode[kWideCapacity];
    if (!widen(path, widePath) || !widen(mode, wideMode))
        return nullptr;
    // Opening a pipe or a device returns at once here; only reading it could
    // wait, so anything but a file on a disk is closed again unread.
    std::FILE* file = _wfopen(widePath, wideMode);
    struct _stat64 st { };
    if (file && (_fstat64(_fileno(file), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

int hostSync(std::FILE* file) { return std::fflush(file) == 0 ? _commit(_fileno(file)) : -1; }

// The run-time's own rename refuses to replace a file; the file system's
// rename replaces it in one step, and with write-through it returns only once
// the move is on the disk.
int hostRename(const char* from, const char* to)
{
    wchar_t wideFrom[kWideCapacity], wideTo[kWideCapacity];
    if (!widen(from, wideFrom) || !widen(to, wideTo))
        return -1;
    return MoveFileExW(wideFrom, wideTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

// A folder cannot be flushed here; the rename was written through instead.
int hostSyncFolder(const char*) { return 0; }

int hostRemove(const char* path)
{
    wchar_t widePath[kWideCapacity];
    return widen(path, widePath) ? _wremove(widePath) : -1;
}

bool hostCanCreate(const char* path)
{
    std::FILE* f = hostOpen(path, "wb");
    if (!f)
        return false;
    // Closing comes first because Windows refuses to delete a file that the run-time still holds
    // open.
    std::fclose(f);
    hostRemove(path);
    return true;
}

bool hostSaveFolder(char16_t (&folder)[kPathCapacity])
{
    const wchar_t* appData = _wgetenv(L"APPDATA");
    // Rejecting an empty value also keeps appData[n - 1] below within the text.
    if (!appData || !*appData)
        return false;
    size_t n = std::wcslen(appData), extra = std::wcslen(kSaveFolder);
    bool separator = appData[n - 1] != L'\\' && appData[n - 1] != L'/';
    if (n + (separator ? 1 : 0) + extra >= size_t(kPathCapacity))
        return false;
    size_t i = 0;
    for (; i < n; ++i)
        folder[i] = char16_t(appData[i]);
    if (separator)
        folder[i++] = u'\\';
    // The loop includes index extra, which copies the terminating zero.
    for (size_t j = 0; j <= extra; ++j)
        folder[i++] = char16_t(kSaveFolder[j]);
    return true;
}

bool hostIsInstalledCopy(const char* directoryPath)
{
    size_t n = std::strlen(directoryPath);
    char path[kPathCapacity];
    if (n + sizeof kInstalledMark > sizeof path)
        return false;
    std::memcpy(path, directoryPath, n);
    std::memcpy(path + n, kInstalledMark, sizeof kInstalledMark);
    wchar_t widePath[kWideCapacity];
    std::error_code error;
    return widen(path, widePath) && std::filesystem::is_regular_file(widePath, error);
}

bool hostMakeFolder(const char* path)
{
    wchar_t widePath[kWideCapacity];
    if (!widen(path, widePath))
        return false;
    std::error_code error;
    std::filesystem::create_directories(widePath, error);
    // The result rests on whether the folder exists now, since create_directories also returns
    // false for one that was already there.
    return std::filesystem::is_directory(widePath, error);
}
