#pragma once

#include "platform/win32/Win32.h"

#include "platform/sdl/Letterbox.h"

#include <cstdint>
#include <vector>

// The handheld's screen on the desktop: the shell paints into it as into the
// device's window (the game sees a 240 x 320 Pocket PC screen), and the
// desktop window shows it zoomed by a whole factor, centred, with black bars
// (device::Letterbox). Main thread.
namespace desktop {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

// A 32-bit top-down bitmap of the system's and a memory device context that
// draws into it; black when made.
class Bitmap {
public:
    Bitmap(int width, int height);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // False when the system could not make it (then it draws nothing).
    bool made() const { return m_bits != nullptr; }
    HDC dc() const { return m_dc; }
    // Its pixels as 0x00RRGGBB, top row first, once the drawing is done.
    std::vector<uint32_t> pixels() const;

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    const uint32_t* m_bits = nullptr;
};

class DeviceScreen {
public:
    DeviceScreen()
        : m_pixels(kScreenWidth, kScreenHeight)
    {
    }

    // False when the system could not make the screen's pixels.
    bool made() const { return m_pixels.made(); }
    // A memory device context that paints into the screen.
    HDC dc() const { return m_pixels.dc(); }
    // The screen's pixels as 0x00RRGGBB, top row first, kScreenWidth a row.
    std::vector<uint32_t> pixels() const { return m_pixels.pixels(); }

    // Draws the part of the screen under clientArea (client pixels) into a
    // window's device context laid out as box, the bars of the client area
    // (clientWidth x clientHeight) in black.
    void show(
        HDC target, const device::Letterbox& box, int clientWidth, int clientHeight, const RECT& clientArea) const;

private:
    Bitmap m_pixels;
};

// The screen pixel under a client pixel (outside the screen on a bar).
POINT screenPointOf(const device::Letterbox& box, int clientX, int clientY);
// Where a client rectangle lies on the screen: the screen pixels it touches,
// kept to the screen (empty when it touches none).
RECT screenRectOf(const device::Letterbox& box, const RECT& client);
// A screen rectangle's client pixels.
RECT clientRectOf(const device::Letterbox& box, const RECT& screen);

} // namespace desktop
