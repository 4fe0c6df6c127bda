#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostio {

// Writes the bytes as the whole file; false with "<path>: cannot be written"
// in error when it cannot be opened or a write fails.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace hostio
