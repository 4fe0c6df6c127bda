#pragma once

#include <string>

// The device's text is UTF-16; this host's file names and messages are 8-bit.
// lstrcmpW (platform/Platform.h) is defined beside these.
namespace device {

// Each character narrowed to its low byte.
std::string narrow(const char16_t* text);
// Each byte widened to a character.
std::u16string widen(const std::string& text);

} // namespace device
