/*
 * Keeps the screen as one block of 16-bit pixels between two guard bands, and translates visible
 * coordinates and 24-bit colours to and from it. initScreen must run first, since it sets the
 * geometry that every index and size is computed from. Pixel reads and writes both go through
 * memoryIndex, so callers need not know how the screen is mounted.
 */
#include "platform/Screen.h"

#include "platform/Profiles.h"

#include <algorithm>

namespace device {
namespace {

constexpr size_t kGuardBytes = 256;
constexpr uint8_t kGuardValue = 0xA5;

std::vector<uint8_t> s_memory;
FrameBufferLayout s_layout;
int s_width;
int s_height;
int s_mounting;

uint16_t* pixelsStart() { return reinterpret_cast<uint16_t*>(s_memory.data() + kGuardBytes); }

// Index in the frame buffer memory of the visible pixel (x, y): a sideways
// mounting turns the visible screen's rows into memory columns.
inline size_t memoryIndex(int x, int y)
{
    // Example for a visible 240 by 320 screen, whose memory rows are then 320 pixels wide: at 90,
    // pixel (0, 0) has index 239 * 320 = 76480 and (239, 0) has index 0; at 270, (0, 0) has index
    // 319.
    switch (s_mounting) {
    case 90:
        return size_t(s_layout.height - 1 - x) * size_t(s_layout.width) + size_t(y);
    case 270:
        return size_t(x) * size_t(s_layout.width) + size_t(s_layout.width - 1 - y);
    default:
        return size_t(y) * size_t(s_layout.width) + size_t(x);
    }
}

inline uint16_t to565(uint32_t rgb)
{
    return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

inline uint32_t from565(uint16_t p)
{
    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    // The top bits are repeated in the low ones so that full intensity stays full: 31 becomes 248
    // | 7 = 255, not 248.
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

} // namespace

void initScreen(const Profile& profile)
{
    s_width = profile.screenWidth;
    s_height = profile.screenHeight;
    s_mounting = profile.mounting;
    s_layout = s_mounting == 0 ? FrameBufferLayout { s_width, s_height } : FrameBufferLayout { s_height, s_width };
    // Needs s_layout, set just above. The whole block gets the guard value, then clearScreen
    // overwrites the pixels alone and leaves the bands.
    s_memory.assign(frameBufferBytes() + 2 * kGuardBytes, kGuardValue);
    clearScreen(0xFFFFFF);
}

FrameBufferLayout frameBufferLayout() { return s_layout; }
int screenWidth() { return s_width; }
int screenHeight() { return s_height; }

uint32_t screenPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= s_width || y >= s_height)
        return 0;
    return from565(pixelsStart()[memoryIndex(x, y)]);
}

std::vector<uint32_t> screenPixels()
{
    std::vector<uint32_t> out(size_t(s_width) * size_t(s_height));
    for (int y = 0; y < s_height; ++y)
        for (int x = 0; x < s_width; ++x)
            out[size_t(y) * size_t(s_width) + size_t(x)] = screenPixel(x, y);
    return out;
}

void putPixel(int x, int y, uint32_t rgb) { pixelsStart()[memoryIndex(x, y)] = to565(rgb); }

void clearScreen(uint32_t rgb)
{
    std::fill_n(pixelsStart(), size_t(s_layout.width) * size_t(s_layout.height), to565(rgb));
}

uint8_t* frameBufferMemory() { return s_memory.data() + kGuardBytes; }
size_t frameBufferBytes() { return size_t(s_layout.width) * size_t(s_layout.height) * 2; }

bool frameBufferGuardsIntact()
{
    size_t end = s_memory.size();
    // One pass checks both bands, the front one upwards and the rear one from the last byte
    // downwards.
    for (size_t i = 0; i < kGuardBytes; ++i)
        if (s_memory[i] != kGuardValue || s_memory[end - 1 - i] != kGuardValue)
            return false;
    return true;
}

} // namespace device
