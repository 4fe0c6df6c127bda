#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <string>

// The device's system font, as the system draws its own bars with it: the
// printable ASCII glyphs of GNU Unifont (8 x 16 pixels), drawn bold (each
// glyph twice, one pixel apart), so a character takes 9 columns and 16 rows.
// Other characters show as "?".
namespace device {

constexpr int kSystemFontHeight = 16;
constexpr int kSystemFontAdvance = 9;

// Draws text with its top-left corner at screen pixel (x, y), clipped to
// clip (screen pixels, right and bottom exclusive, within the screen).
// Returns the x after the last character drawn.
int drawSystemText(int x, int y, const std::u16string& text, uint32_t rgb, const RECT& clip);

} // namespace device
