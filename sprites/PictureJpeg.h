#pragma once

#include "runtime/Array.h"
#include "sprites/Vpicture.h"

#include <cstdint>

// Decodes a 'j' picture's colours: its JPEG body goes into the shared buffer
// after the common header (cut to the buffer's room), its height and width
// into the header's frame size, and the whole as one JPEG stream into the
// picture's pixel words 0xFF000000 | 0xRRGGBB (the array must exist, zeroed).
// A corrupt stream prints one line naming picture number and leaves every
// pixel 0 (transparent); the result is false then and the mask is not applied.
bool decodeJpeg(ByteArray& buffer, int32_t number, Vpicture& picture);
