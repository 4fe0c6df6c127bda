/*
 * Turns file names into full paths and carries out the game's file reading and saving on top of
 * the host calls. Streams resolve names in the program directory; whole-file reads and saves
 * resolve them in the save folder, which is worked out from the program directory and cached. The
 * program directory therefore has to be set before a path is built: while it is empty, paths come
 * out relative to the working directory. Saving goes through a replaceable table of calls, while
 * reading goes to the host directly.
 */
#include "runtime/Files.h"

#include "runtime/HostFiles.h"

#include <cstring>

namespace {

char16_t s_programDirectory[kPathCapacity];
const FileCalls* s_fileCalls; // null: the system's calls
// The save folder, and the program directory it was found for.
char16_t s_saveDirectory[kPathCapacity];
char16_t s_saveDirectoryFor[kPathCapacity];
bool s_saveDirectoryFound;

void copyText(const char16_t* from, char16_t (&to)[kPathCapacity])
{
    int n = 0;
    // Text longer than 259 characters is cut, so the final zero fits.
    while (n < kPathCapacity - 1 && from[n])
        to[n] = from[n], ++n;
    to[n] = 0;
}

bool sameText(const char16_t* a, const char16_t* b)
{
    for (; *a == *b; ++a, ++b)
        if (!*a)
            return true;
    return false;
}

bool buildPathIn(const char16_t* directory, const char* name, char (&path)[kPathCapacity])
{
    int n = 0;
    if (!hostAppendDirectory(directory, path, n, kPathCapacity))
        return false;
    // Only one leading slash goes: "/a.dat" and "a.dat" build the same path, "//a.dat" keeps a
    // slash.
    if (name[0] == '/')
        ++name;
    for (;;) {
        // Tested before the final zero is stored too, so a path holds at most 259 bytes of text.
        // On false the buffer may lack its zero and must not be used.
        if (n >= kPathCapacity)
            return false;
        path[n] = *name;
        if (*name == 0)
            return true;
        ++n;
        ++name;
    }
}

// The temporary file of a save: the file's path + ".new"; false when it
// would not fit.
bool temporaryPath(const char (&path)[kPathCapacity], char (&temporary)[kPathCapacity])
{
    static const char kTemporarySuffix[] = ".new";
    std::size_t n = std::strlen(path);
    // sizeof counts the suffix's zero, 5 bytes in all: a path of 255 bytes still fits (255 + 5 =
    // 260), one of 256 does not.
    if (n + sizeof kTemporarySuffix > std::size_t(kPathCapacity))
        return false;
    std::memcpy(temporary, path, n);
    std::memcpy(temporary + n, kTemporarySuffix, sizeof kTemporarySuffix);
    return true;
}

// Whether the host keeps saved files apart is decided once per program
// directory: for an installed copy, or when a file cannot be created there.
const char16_t* findSaveDirectory()
{
    static const char kProbe[] = "fernhill-probe.new";
    // The directory text is compared, not just the flag, so a later change of program directory
    // leads to a new decision.
    if (s_saveDirectoryFound && sameText(s_saveDirectoryFor, s_programDirectory))
        return s_saveDirectory;
    // The program directory is stored as the answer first; whichever step below fails, it stays
    // the save folder.
    copyText(s_programDirectory, s_saveDirectoryFor);
    copyText(s_programDirectory, s_saveDirectory);
    s_saveDirectoryFound = true;
    char16_t folder[kPathCapacity];
    char probe[kPathCapacity], directory[kPathCapacity];
    bool installed = buildPathIn(s_programDirectory, "", directory) && hostIsInstalledCopy(directory);
    // The order matters: a host without a save folder never gets as far as the probe, and an
    // installed copy skips creating the probe file.
    if (hostSaveFolder(folder) && buildPathIn(s_programDirectory, kProbe, probe)
        && (installed || !hostCanCreate(probe))) {
        char folderPath[kPathCapacity];
        if (buildPathIn(folder, "", folderPath) && hostMakeFolder(folderPath))
            copyText(folder, s_saveDirectory);
    }
    return s_saveDirectory;
}

} // namespace

void findProgramDirectory(const char16_t* modulePath)
{
    int n = 0;
    while (n < kPathCapacity - 1 && modulePath[n])
        s_programDirectory[n] = modulePath[n], ++n;
    s_programDirectory[n] = 0;
    // Clears characters from the end back to the last separator: "C:\golf\game.exe" becomes
    // "C:\golf\".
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
    // Empty text gets no separator, as a lone "/" would name the root folder.
    bool needSeparator = n > 0 && directory[n - 1] != '/' && directory[n - 1] != '\\';
    // Checked before anything is written, so a refused directory leaves the previous one in place.
    if (n + (needSeparator ? 1 : 0) >= std::size_t(kPathCapacity))
        return false;
    // Going through unsigned char keeps high bytes from being sign-extended: 0xE9 becomes 0x00E9,
    // not 0xFFE9.
    for (std::size_t i = 0; i < n; ++i)
        s_programDirectory[i] = char16_t(static_cast<unsigned char>(directory[i]));
    if (needSeparator)
        s_programDirectory[n++] = u'/';
    s_programDirectory[n] = 0;
    return true;
}

bool buildPath(const char* name, char (&path)[kPathCapacity]) { return buildPathIn(s_programDirectory, name, path); }

const char16_t* saveDirectory() { return findSaveDirectory(); }

bool buildSavePath(const char* name, char (&path)[kPathCapacity])
{
    return buildPathIn(findSaveDirectory(), name, path);
}

Ref<InputStream> InputStream::open(Ref<String> name)
{
    char path[kPathCapacity];
    if (!name || !buildPath(name->chars(), path))
        return nullptr;
    std::FILE* file = hostOpen(path, "rb");
    if (!file)
        return nullptr;
    // The stream is made only once the file is open, so a failed open has nothing to clean up.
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
    // Compared by subtraction, as offset + n could overflow. With length 10, offset 8 and n 5, n
    // becomes 2.
    if (n > a.length() - offset)
        n = a.length() - offset;
    std::size_t got = std::fread(a.data() + offset, 1, std::size_t(n), m_file);
    // A read error that delivers no bytes looks the same to the caller as the end of the file.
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
    // Clearing the pointer makes a second close harmless and lets later reads return -1.
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::FILE* openFileForReading(const char16_t* path)
{
    // The host's path text may take more bytes than the UTF-16 characters.
    char text[4 * kPathCapacity];
    int n = 0;
    if (!path || !hostAppendDirectory(path, text, n, int(sizeof text)))
        return nullptr;
    // hostAppendDirectory adds no zero itself but leaves room for one.
    text[n] = 0;
    return hostOpen(text, "rb");
}

bool readFile(Ref<String> name, ByteArray a)
{
    char path[kPathCapacity];
    if (!name || !buildSavePath(name->chars(), path))
        return false;
    std::FILE* file = hostOpen(path, "rb");
    if (!file)
        return false;
    std::size_t length = std::size_t(a.length()), total = 0;
    // A stream may deliver less at once: keep reading until the array is
    // full or the file ends.
    while (total < length) {
        std::size_t got = std::fread(a.data() + total, 1, length - total, file);
        if (got == 0)
            break;
        total += got;
    }
    std::fclose(file);
    // A longer file also succeeds, its remaining bytes unread; for an empty array it is enough
    // that the file opens.
    return total == length;
}

const FileCalls& systemFileCalls()
{
    static const FileCalls calls = {
        hostOpen,
        [](const void* data, std::size_t size, std::size_t count, std::FILE* file) {
            return std::fwrite(data, size, count, file);
        },
        hostSync,
        [](std::FILE* file) { return std::fclose(file); },
        hostRename,
        hostRemove,
        hostSyncFolder,
    };
    return calls;
}

void setFileCalls(const FileCalls* calls) { s_fileCalls = calls; }

bool writeFile(Ref<String> name, const ByteArray& a)
{
    char path[kPathCapacity];
    char temporary[kPathCapacity];
    if (!name || !buildSavePath(name->chars(), path) || !temporaryPath(path, temporary))
        return false;

    // The table is picked once, so one save uses the same calls from open to folder sync.
    const FileCalls& calls = s_fileCalls ? *s_fileCalls : systemFileCalls();
    std::FILE* file = calls.open(temporary, "wb");
    if (!file) {
        // Whatever is in the way under the temporary name (a link to a
        // device, a pipe) goes, so the next save can make the file.
        calls.remove(temporary);
        return false;
    }
    std::size_t length = std::size_t(a.length());
    // An empty array skips the write and counts as written, which leaves an empty file.
    bool written = length == 0 || calls.write(a.data(), 1, length, file) == length;
    // The call stands left of && so that sync and close run even after a failed write; otherwise
    // the file would stay open.
    written = calls.sync(file) == 0 && written;
    written = calls.close(file) == 0 && written;
    // The rename comes last, once the bytes are synced and the file is closed, so the real name
    // never refers to half-written data.
    if (!written || calls.rename(temporary, path) != 0) {
        calls.remove(temporary);
        return false;
    }
    calls.syncFolder(path);
    return true;
}

void removeTemporaryFile(Ref<String> name)
{
    char path[kPathCapacity];
    char temporary[kPathCapacity];
    // The result is ignored, since normally there is no such file to remove.
    if (name && buildSavePath(name->chars(), path) && temporaryPath(path, temporary))
        (s_fileCalls ? *s_fileCalls : systemFileCalls()).remove(temporary);
}
