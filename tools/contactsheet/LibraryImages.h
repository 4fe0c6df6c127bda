#pragma once
// Pictures decoded from a packed picture library by the game's own reader,
// as cairo images (the eight levels of opacity become alpha).

#include <cairo.h>

#include <string>
#include <vector>

namespace contactsheet {

struct LibraryPicture {
    cairo_surface_t* image; // null for a picture that is missing or decodes to nothing
    char type;
    int hotX, hotY;
};

// Reads the library `name` ("golf") from the folder; an empty list when it
// cannot be read. The caller destroys the images.
std::vector<LibraryPicture> readLibrary(const std::string& folder, const std::string& name);

} // namespace contactsheet
