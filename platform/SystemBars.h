#pragma once

#include <cstdint>
#include <string>

// The bars a keypad phone's system draws around a program's full-screen
// window (profiles with system bars): the title bar above the window
// rectangle, with the title of the window in front, and the soft-key bar
// below it, both in the system's title-bar colours. A program's window that
// is made larger covers them. Nothing on other profiles.
namespace device {

constexpr uint32_t kTitleBarColour = 0x000080; // the system's active caption
constexpr uint32_t kTitleTextColour = 0xFFFFFF; // its caption text

// Draws both bars, the title bar with this title (UTF-16, empty: none).
void drawSystemBars(const std::u16string& title);

} // namespace device
