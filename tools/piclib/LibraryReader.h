#pragma once

#include "hostio/Png.h"
#include "runtime/Ref.h"
#include "sprites/Vilib.h"

#include <ostream>
#include <string>
#include <vector>

// Looks at a packed library through the game's own reader (Vilib), so what
// it shows is what the game will draw.
namespace piclib {

// The tools' one picture type (8-bit RGBA, straight alpha).
using hostio::Image;

// The library whose first part is <base>0.bin (base is a path such as
// "data/golf"); null with a message when it holds no pictures.
Ref<Vilib> openPackedLibrary(const std::string& base, std::string& error);

// One line per picture: number, type, size, hot spot, stored bytes; then a
// total.
bool listLibrary(const std::string& base, std::ostream& out, std::string& error);

// Picture n as decoded by the library: colour from the pixel word, alpha from
// its level (level L draws with opacity L/8, 7 fully opaque); transparent
// pixels are 0, 0, 0, 0.
bool decodePicture(Vilib& library, int n, Image& image, std::string& error);

// Result of checkRoundTrip: the lowest colour PSNR (dB) of the visible
// pixels of 'j' pictures, and which picture it was (-1 when there is none).
struct RoundTrip {
    double worstPsnr = 0;
    int worstPicture = -1;
};

// Decodes every picture of the library at base and compares it with its
// source image: levels must match the source alpha's levels everywhere, and
// the colour of 'r' pictures the source's 15-bit colour; false with the first
// mismatch in error. 'j' colour is measured, not judged.
bool checkRoundTrip(const std::string& base, const std::vector<Image>& sources, RoundTrip& result, std::string& error);

// PSNR in dB of a's colour against b's over the pixels visible in b (99 when
// they are equal).
double colourPsnr(const Image& a, const Image& b);

bool extractPicture(const std::string& base, int n, const std::string& pngPath, std::string& error);

} // namespace piclib
