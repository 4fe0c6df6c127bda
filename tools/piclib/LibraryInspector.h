#pragma once

#include "runtime/Ref.h"
#include "sprites/Vilib.h"
#include "tools/piclib/PngImage.h"

#include <ostream>
#include <string>

// Looks at a packed library through the game's own reader (Vilib), so what
// it shows is what the game will draw.
namespace piclib {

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

bool extractPicture(const std::string& base, int n, const std::string& pngPath, std::string& error);

} // namespace piclib
