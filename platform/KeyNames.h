#pragma once

#include <string>

// The names of the device's keys, as input scripts and the settings file's
// key remapping write them. Portable: the Windows build reads the same
// settings file.
namespace device {

// A virtual key code by name ("left", "f1", "ctrl", "a", "7", "0x86"), or -1.
int virtualKeyByName(const std::string& name);
// Whether a name means a key (the settings file's check of its key remapping).
bool isKeyName(const std::string& name);

// A whole number as C writes it (decimal, 0x hexadecimal, 0 octal) that fits
// an int, or false.
bool wholeNumber(const std::string& text, int& out);

} // namespace device
