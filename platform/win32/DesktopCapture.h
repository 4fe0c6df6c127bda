#pragma once

#include "platform/win32/Win32.h"

#include <cstdint>
#include <string>
#include <vector>

// Pictures the player takes of the game on the desktop (F12): PNG files
// named as the other hosts name them (device::captureName), written through
// the system's imaging component. Main thread.
namespace desktop {

// The user's Pictures folder; when the system has none, "Fernhill Golf" in
// the application data (%APPDATA%); "" when neither is known.
std::wstring capturesFolder();

// folder\fernhill-YYYYMMDD-HHMMSS<kind>.png for the local time; when that
// exists, the same with -2, -3, ... before ".png".
std::wstring captureName(const std::wstring& folder, const SYSTEMTIME& time, const std::string& kind);

// Writes rgb (width x height pixels 0x..RRGGBB, top row first) as a new
// capture in the folder, made when missing, named after the local time and
// kind ("" or "-window"). Its path; "" with a reason in error when it cannot
// be written.
std::wstring writeCapture(const std::wstring& folder, const std::string& kind, int width, int height,
    const std::vector<uint32_t>& rgb, std::string& error);

// The picture as a PNG file at path (replaced if it exists); false when it
// cannot be written, and then no file is left there.
bool writePng(const std::wstring& path, int width, int height, const std::vector<uint32_t>& rgb);

// UTF-8 and UTF-16, for names and messages.
std::string narrowText(const std::wstring& text);
std::wstring wideText(const std::string& text);

} // namespace desktop
