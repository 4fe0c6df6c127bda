#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The game reads every data file from its program directory. A fuzz target
// writes its input there as the file the reader under test opens: each
// process gets a private directory under the system's temporary folder,
// made on first use and removed when the process ends.
namespace fuzz {

// Makes the private directory the program directory (once per process) and
// returns its path, ending in "/".
const std::string& programDirectory();
// Writes size bytes as the named file of the program directory.
void writeProgramFile(const char* name, const uint8_t* data, size_t size);
// Removes the named file when it exists.
void removeProgramFile(const char* name);

} // namespace fuzz
