/*
 * Starts a headless device from a named profile for the tests and supplies the colour and bitmap
 * helpers they compare its screen with.
 */
#include "platform/tests/DeviceTest.h"

#include "platform/Screen.h"
#include "platform/headless/HeadlessBackend.h"

void DeviceTest::restart(const char* profileName)
{
    const device::Profile* p = device::findProfile(profileName);
    ASSERT_NE(p, nullptr) << profileName;
    // The device gets a pointer to this copy, which lives as long as the fixture.
    m_profile = *p;
    device::StartOptions o;
    o.profile = &m_profile;
    device::start(o, std::make_unique<device::HeadlessBackend>(device::HeadlessOptions {}));
    device::clearScreen(0);
}

uint32_t quantize(uint32_t rgb)
{
    // Red and blue keep 5 bits and green 6, and the top bits refill the low ones so that white
    // stays white: 0x808080 becomes 0x848284.
    uint32_t r = (rgb >> 19) & 31, g = (rgb >> 10) & 63, b = (rgb >> 3) & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

Bitmap::Bitmap(int w, int h, bool topDown)
    : width(w)
    , height(h)
    , pixels(size_t(w * h))
{
    for (int i = 0; i < w * h; ++i)
        pixels[size_t(i)] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = w;
    // A negative height marks a bitmap whose top row comes first in memory.
    info.bmiHeader.biHeight = topDown ? -h : h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
}

uint32_t Bitmap::at(int x, int y) const
{
    // In a bottom-up bitmap three rows high, y = 0 is memory row 2.
    int row = info.bmiHeader.biHeight < 0 ? y : height - 1 - y;
    return pixels[size_t(row * width + x)];
}
