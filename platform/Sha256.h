#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace device {

// SHA-256 of a byte stream, for checking the game's data files against the
// list the build made of them (the same sums `sha256sum` prints).
class Sha256 {
public:
    Sha256();
    void add(const void* data, size_t size);
    // The sum as 64 lowercase hexadecimal digits; ends the stream.
    std::string finish();

private:
    void block(const uint8_t* p);

    uint32_t m_state[8];
    uint8_t m_buffer[64];
    size_t m_buffered = 0;
    uint64_t m_bytes = 0;
};

// The sum of a whole file; false when it cannot be read.
bool sha256OfFile(const std::string& path, std::string& sum);

} // namespace device
