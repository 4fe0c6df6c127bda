#include "shell/Vsound.h"

#include "platform/Platform.h"

#include <cstdlib>

void Vsound::load(const WCHAR* path)
{
    int n = 0;
    while (n < kPathCapacity - 1 && path[n]) {
        m_path[n] = path[n];
        ++n;
    }
    m_path[n] = 0;
    m_playing.store(0, std::memory_order_relaxed);
    m_position = 0;
    std::FILE* f = openFileForReading(reinterpret_cast<const char16_t*>(path));
    if (!f)
        return;
    uint8_t header[44];
    if (std::fread(header, 1, sizeof header, f) != sizeof header) {
        std::fclose(f);
        return;
    }
    uint32_t claimed
        = uint32_t(header[40]) | uint32_t(header[41]) << 8 | uint32_t(header[42]) << 16 | uint32_t(header[43]) << 24;
    int bits = header[34];
    // Never believe the header beyond the file's real length.
    long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    uint32_t available = end > here ? uint32_t(end - here) : 0;
    uint32_t size = claimed < available ? claimed : available;
    uint32_t most = bits == 8 ? kMaxSoundBytes / 2 : kMaxSoundBytes;
    if (size > most)
        size = most;
    if (size == 0) {
        std::fclose(f);
        return;
    }
    if (bits == 8) {
        m_samples = static_cast<uint8_t*>(std::malloc(size_t(size) * 2));
        size_t got = std::fread(m_samples, 1, size, f);
        // Widen in place from the last sample to the first: byte b becomes
        // the sample whose high byte is b - 128 and whose low byte is 0.
        for (size_t i = got; i-- > 0;) {
            uint8_t b = m_samples[i];
            m_samples[2 * i] = 0;
            m_samples[2 * i + 1] = uint8_t(b - 128);
        }
        m_size = int32_t(got * 2);
    } else {
        m_samples = static_cast<uint8_t*>(std::malloc(size));
        size_t got = std::fread(m_samples, 1, size, f);
        m_size = int32_t(got & ~size_t(1)); // whole samples only
    }
    std::fclose(f);
}
