#pragma once

#include "runtime/Array.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdint>
#include <cstdio>

// Every data file lives in the program directory and is named relative to it
// by an 8-bit name; a leading "/" in a name makes no difference.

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
// narrowed to its low bytes, then the name without a leading "/". False (the
// file counts as missing) when the path would not fit.
bool buildPath(const char* name, char (&path)[kPathCapacity]);

// A byte input stream on a data file. Dropping a stream does not close its
// file: readers call close() when they are done.
class InputStream : public Object {
public:
    // A new stream on the named file, or null when it cannot be opened.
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

// Fills a from the start of the named file; true only when exactly a's
// length bytes were read (the bytes that were read stay in a).
bool readFile(Ref<String> name, ByteArray a);
// Creates or truncates the named file and writes all of a; true when the file
// could be created (a short write is not detected).
bool writeFile(Ref<String> name, const ByteArray& a);
