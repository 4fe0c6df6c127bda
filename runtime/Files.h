#pragma once

#include "runtime/Array.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Every data file lives in the program directory and is named relative to it
// by an 8-bit name; a leading "/" in a name makes no difference. The
// whole-file operations (the game's save file) name files in the save
// folder, which is the program directory unless the host keeps saved files
// elsewhere when the program directory cannot be written (desktop Windows,
// runtime/HostFiles.h).

constexpr int kPathCapacity = 260;

// Fills the program directory from the program's own path (at most 260
// UTF-16 characters): everything after the last backslash or slash is cut,
// the separator stays. A path without a separator leaves it empty.
void findProgramDirectory(const char16_t* modulePath);
// The program directory, zero-terminated UTF-16 (read-only after start-up).
const char16_t* programDirectory();
// Convenience for tools and tests: sets the directory from 8-bit text; a
// missing trailing separator is added. False when it does not fit.
bool setProgramDirectory(const char* directory);

// Builds the path of a data file into a 260-byte buffer: the program directory
// as the host's 8-bit path text (its low bytes; UTF-8 on Windows), then the
// name without a leading "/". False (the file counts as missing) when the
// path would not fit.
bool buildPath(const char* name, char (&path)[kPathCapacity]);
// The save folder (see above), decided on first use for each program
// directory; zero-terminated UTF-16. Game thread only.
const char16_t* saveDirectory();
// buildPath in the save folder.
bool buildSavePath(const char* name, char (&path)[kPathCapacity]);

// A byte input stream on a data file. Dropping a stream does not close its
// file: readers call close() when they are done. Each reader of a data file
// bounds what it reads by the largest size its format can sensibly have
// (named in its header), so no file makes a reader run on for ever.
class InputStream : public Object {
public:
    // A new stream on the named file, or null when it cannot be opened. Only
    // a regular file (or a link to one) opens, without waiting: a folder, a
    // named pipe or a device counts as missing.
    static Ref<InputStream> open(Ref<String> name);

    // Reads up to n bytes into a from element offset on (clipped to the
    // array); the count read, or -1 when not open or at the end of the file.
    int32_t read(ByteArray& a, int32_t offset, int32_t n);
    // The next byte 0..255, or -1 when not open or at the end of the file.
    int32_t readByte();
    void close();
    bool isOpen() const { return m_file != nullptr; }

private:
    std::FILE* m_file;
};

// Opens a file by its full UTF-16 path (the sound player's paths, made from
// the program directory) for binary reading, by the rules of
// InputStream::open; null when it cannot be opened.
std::FILE* openFileForReading(const char16_t* path);

// Fills a from the start of the named file of the save folder; true only
// when exactly a's length bytes were read (the bytes that were read stay in a). Never reads
// more than a's length; a file that is not a regular file counts as missing.
bool readFile(Ref<String> name, ByteArray a);
// Replaces the named file of the save folder by all of a: the bytes go to a temporary file
// beside it (the name + ".new"), which is flushed to the disk and then
// renamed over the old file; the folder is then synced where the system
// allows, so that the rename too survives a power cut (a folder that cannot
// be synced does not undo the save). True only when the file was replaced;
// on any failure before that the temporary file is removed and the old file
// stays as it was, so a save cut short (a failed write, a full disk, a kill)
// never leaves a partial file behind.
bool writeFile(Ref<String> name, const ByteArray& a);
// Removes the temporary file a writeFile of this name leaves when the process
// dies between its write and its rename. Start-up calls it for the save file.
void removeTemporaryFile(Ref<String> name);

// The system calls writeFile goes through. Tests replace them to make a step
// fail or to stop the process between two steps.
struct FileCalls {
    std::FILE* (*open)(const char* path, const char* mode);
    std::size_t (*write)(const void* data, std::size_t size, std::size_t count, std::FILE* file);
    // Flushes the stream and the file's data to the disk; 0 on success.
    int (*sync)(std::FILE* file);
    int (*close)(std::FILE* file);
    int (*rename)(const char* from, const char* to);
    int (*remove)(const char* path);
    // Makes the rename into the folder of the file at path durable; 0 on
    // success.
    int (*syncFolder)(const char* path);
};
// The C run-time's calls.
const FileCalls& systemFileCalls();
// Null restores the system's calls. Not thread-safe: tests only.
void setFileCalls(const FileCalls* calls);
