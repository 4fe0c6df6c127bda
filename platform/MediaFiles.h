#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The host-side files of the emulated device: screen pictures as PNG and
// recorded sound as WAV. Both are written byte for byte the same for the same
// content (no time stamps).
namespace device {

// rgb: width x height pixels 0x..RRGGBB, top row first.
bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);
// Reads an 8-bit RGB or RGBA PNG into 0x00RRGGBB pixels.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb);
// 16-bit mono PCM.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int samplesPerSecond);

} // namespace device
