/*
 * Writes a byte buffer to disk in one call.
 */
#include "hostio/Files.h"

#include <cstdio>

namespace hostio {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at closing, so a failure here counts too.
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok)
        error = path + ": cannot be written";
    return ok;
}

} // namespace hostio
