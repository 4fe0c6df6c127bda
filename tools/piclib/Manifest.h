#pragma once

#include <string>
#include <vector>

// The picture list of a library: one picture per line,
//   <number> <type> <image-file> <hotX> <hotY>
// type 'j' (JPEG with a transparency mask) or 'r' (run-coded 15-bit colour);
// the image file relative to the images folder; the hot spot in pixels from
// the top-left corner, each an integer or "mid" (size / 2) or "max"
// (size - 1). "#" starts a comment; blank lines are ignored. The numbers
// 0..N-1 must each appear exactly once.
namespace piclib {

struct HotSpot {
    enum Kind { Pixels, Middle, Last } kind = Pixels;
    int pixels = 0;
    // The hot spot for a picture of this size (width or height).
    int resolve(int size) const { return kind == Middle ? size / 2 : kind == Last ? size - 1 : pixels; }
    bool operator==(const HotSpot&) const = default;
};

struct ManifestEntry {
    int number = 0;
    char type = 'j';
    std::string image;
    HotSpot hotX;
    HotSpot hotY;
    int line = 0;
};

// Entries in picture-number order. On a fault returns false with one line
// "<file>:<line>: <what>" (or "<file>: <what>") in error.
bool parseManifest(
    const std::string& text, const std::string& fileName, std::vector<ManifestEntry>& entries, std::string& error);
bool readManifest(const std::string& path, std::vector<ManifestEntry>& entries, std::string& error);

} // namespace piclib
