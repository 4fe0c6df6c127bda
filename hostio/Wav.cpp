/*
 * Builds mono PCM WAV files in memory and saves them through writeFile(). The 16-bit overload
 * turns samples into low-byte-first bytes and passes them to the general one, which puts the
 * header in front. An empty result means the data was too long.
 */
#include "hostio/Wav.h"

#include "hostio/Files.h"

#include <limits>

namespace hostio {

namespace {

constexpr size_t kHeaderBytes = 44;

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putText(std::vector<uint8_t>& out, const char* four) { out.insert(out.end(), four, four + 4); }

} // namespace

std::vector<uint8_t> wavFile(int samplesPerSecond, int bitsPerSample, const std::vector<uint8_t>& sampleBytes)
{
    std::vector<uint8_t> out;
    // The sizes in the header are 32-bit, so this limit keeps the sum below from wrapping.
    if (sampleBytes.size() > std::numeric_limits<uint32_t>::max() - kHeaderBytes)
        return out;
    const uint32_t bytesPerSample = uint32_t(bitsPerSample) / 8;
    const uint32_t dataBytes = uint32_t(sampleBytes.size());
    out.reserve(kHeaderBytes + sampleBytes.size());
    putText(out, "RIFF");
    // Counts all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's head, then the samples.
    put32(out, 36 + dataBytes);
    putText(out, "WAVE");
    putText(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, uint32_t(samplesPerSecond));
    put32(out, uint32_t(samplesPerSecond) * bytesPerSample);
    put16(out, bytesPerSample); // bytes per sample frame
    put16(out, uint32_t(bitsPerSample));
    putText(out, "data");
    put32(out, dataBytes);
    out.insert(out.end(), sampleBytes.begin(), sampleBytes.end());
    return out;
}

std::vector<uint8_t> wavFile(int samplesPerSecond, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t s : samples)
        put16(bytes, uint16_t(s));
    return wavFile(samplesPerSecond, 16, bytes);
}

bool writeWav(const std::string& path, int samplesPerSecond, const std::vector<int16_t>& samples, std::string& error)
{
    std::vector<uint8_t> bytes = wavFile(samplesPerSecond, samples);
    // Having no samples is no fault, as the header alone gives 44 bytes.
    if (bytes.empty()) {
        error = path + ": too many samples for a WAV file";
        return false;
    }
    return writeFile(path, bytes, error);
}

} // namespace hostio
