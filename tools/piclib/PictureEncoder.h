#pragma once

#include "hostio/Png.h"

#include <cstdint>
#include <string>
#include <vector>

// Encoders of the two picture types of the game's library.
namespace piclib {

// The tools' one picture type (8-bit RGBA, straight alpha).
using hostio::Image;

using Bytes = std::vector<uint8_t>;

// The one JPEG quality of every 'j' picture: with the standard tables and
// without optimised Huffman codes, every stream then opens with the same 623
// bytes apart from the frame size.
constexpr int kJpegQuality = 85;
constexpr int kJpegHeaderLength = 623;
constexpr int kJpegFrameSizeOffset = 163;

// The game draws a pixel of level L (0..7) with opacity L/8, and level 7
// fully opaque. Alpha of a level, and the nearest level of an alpha.
int alphaOfLevel(int level);
int levelOfAlpha(int alpha);

// The colour as a baseline JPEG stream (alpha ignored).
Bytes encodeJpeg(const Image& image);

// The mask runs of the image's alpha levels (length b >> 3 with 0 for 32,
// level b & 7); empty when every pixel is opaque.
Bytes encodeMask(const Image& image);

// The 'r' codes: 15-bit colours, the 106-colour history, level codes and
// skips, the shortest code chosen for each pixel. Trailing transparent pixels
// need no codes.
Bytes encodeRunCodes(const Image& image);

// Checks that a stream starts with the shared header: the same bytes as
// header outside the frame size, the picture's own height and width in the
// frame size, and a scan header that ends exactly at byte 623. False with
// the reason in error.
bool checkSharedHeader(const Bytes& stream, const Bytes& header, int width, int height, std::string& error);

} // namespace piclib
