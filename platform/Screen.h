#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The device's screen: its 16-bit 5-6-5 frame buffer, with guard bands on
// both sides that a stray write would change. The screen knows its profile's
// geometry and nothing else of the device; painting and the raw frame-buffer
// escape draw into it, backends read it.
namespace device {

struct Profile;

// Frame buffer geometry of the current profile.
struct FrameBufferLayout {
    int width; // pixels per memory row
    int height; // memory rows
};

// Sets up the frame buffer for a profile (white screen).
void initScreen(const Profile& profile);
FrameBufferLayout frameBufferLayout();
// The visible screen's size, as the user sees it.
int screenWidth();
int screenHeight();

// The visible pixel at (x, y) as 0x00RRGGBB (from the 5-6-5 frame buffer);
// 0 outside the screen.
uint32_t screenPixel(int x, int y);
// The whole visible screen, row after row.
std::vector<uint32_t> screenPixels();
// Writes one visible pixel (0x..RRGGBB). REQUIRES: (x, y) on the screen.
void putPixel(int x, int y, uint32_t rgb);
void clearScreen(uint32_t rgb);

// The frame buffer memory (16-bit pixels) and its guard bands.
uint8_t* frameBufferMemory();
size_t frameBufferBytes();
bool frameBufferGuardsIntact();

} // namespace device
