#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The host-side files of the emulated device: screen pictures as PNG and
// recorded sound as WAV, through the host's PNG and WAV writers (hostio/).
// Both are written byte for byte the same for the same content (no time
// stamps).
namespace device {

// rgb: width x height pixels 0x..RRGGBB, top row first; written as an RGB PNG.
bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);
// Reads any PNG into 0x00RRGGBB pixels (alpha dropped).
bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb);
// 16-bit mono PCM.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int samplesPerSecond);

} // namespace device
