#pragma once
// The program icon: "fernhill.ico" (an icon group: 32 x 32 and 16 x 16 in
// 16 colours, 48 x 48 and 32 x 32 in 256 colours) and "fernhill-icon.bmp"
// (32 x 32, 32 bits with alpha) for the host program's window; and the same
// drawing as PNG files of several sizes for an installed game's menu entry.

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// Straight-alpha RGBA pixels of the icon drawn at size x size.
std::vector<uint8_t> drawIconRgba(int size);

// The bytes of the two files.
std::vector<uint8_t> iconFile();
std::vector<uint8_t> iconBitmapFile();

// Writes both files into the folder; false on failure.
bool writeProgramIcons(const std::string& folder);

// The sizes of the icon as PNG for the desktop's icon theme.
constexpr int kIconPngSizes[] = { 16, 24, 32, 48, 64, 128, 256 };
// Writes folder/fernhill-N.png, the icon drawn at N x N with alpha, for each
// size; false with a reason in error.
bool writeIconPngs(const std::string& folder, std::string& error);

} // namespace artgen
