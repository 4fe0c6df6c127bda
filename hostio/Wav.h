#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plain PCM WAV files, mono: a 44-byte header with the data from byte 44, as
// the game's sound loader and the host's recorder expect.
namespace hostio {

// The whole file for sample bytes already in the file's order: 8-bit
// unsigned or 16-bit signed little-endian samples. Empty when the samples
// do not fit a WAV file's 32-bit sizes.
std::vector<uint8_t> wavFile(int samplesPerSecond, int bitsPerSample, const std::vector<uint8_t>& sampleBytes);
// The same for 16-bit samples.
std::vector<uint8_t> wavFile(int samplesPerSecond, const std::vector<int16_t>& samples);

// Writes 16-bit samples as a WAV file; false with "<path>: <why>" in error.
bool writeWav(const std::string& path, int samplesPerSecond, const std::vector<int16_t>& samples, std::string& error);

} // namespace hostio
