#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Pictures the player takes of the game (F12 in the window): PNG files named
// after the local time they were taken, in the user's pictures folder.
namespace device {

// folder/fernhill-YYYYMMDD-HHMMSS<kind>.png for the time; when that exists,
// the same with -2, -3, ... before ".png".
std::string captureName(const std::string& folder, const std::tm& time, const std::string& kind,
    const std::function<bool(const std::string& path)>& exists);

// Writes rgb (width x height pixels 0x..RRGGBB, top row first) as a new
// capture in the folder, made when missing, taken now. Its path; "" with a
// reason in error when it cannot be written.
std::string writeCapture(const std::string& folder, const std::string& kind, int width, int height,
    const std::vector<uint32_t>& rgb, std::string& error);

} // namespace device
