#pragma once

#include "tools/piclib/Manifest.h"
#include "tools/piclib/PictureEncoder.h"

#include <ostream>
#include <string>
#include <vector>

namespace piclib {

// One picture ready to be stored.
struct PackedPicture {
    char type = 'r';
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    Bytes jpeg; // 'j': the whole JPEG stream, shared header included
    Bytes mask; // 'j': the mask runs
    Bytes codes; // 'r': the run codes
};

// Encodes one image as the manifest entry asks.
bool packPicture(const ManifestEntry& entry, const Image& image, PackedPicture& packed, std::string& error);

// The library stream cut into parts of at most partSize bytes; a
// variable-length number never straddles two parts. Checks that every 'j'
// picture opens with the header of the first one (apart from the frame size).
bool buildLibrary(
    const std::vector<PackedPicture>& pictures, int partSize, std::vector<Bytes>& parts, std::string& error);

// Default part size: small enough that a library of a few dozen pictures
// really spans several part files.
constexpr int kDefaultPartSize = 32768;
// Below this, a part could not hold the longest variable-length number.
constexpr int kSmallestPartSize = 16;

struct PackOptions {
    std::string manifest;
    std::string images;
    std::string out;
    std::string name = "golf";
    int partSize = kDefaultPartSize;
};

// The whole pack command: manifest, images, encoding, checking, and the part
// files <out>/<name>0.bin, <name>1.bin, ... (stale higher parts removed).
// Writes a one-line summary to log.
bool packLibrary(const PackOptions& options, std::ostream& log, std::string& error);

} // namespace piclib
