/*
 * Passes pictures and sound to the hostio readers and writers, converting between packed pixels
 * and hostio's images. Callers get only true or false, as the error text is dropped here.
 */
#include "platform/MediaFiles.h"

#include "hostio/Png.h"
#include "hostio/Wav.h"

namespace device {

bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb)
{
    // A longer buffer is accepted, a shorter one would be read past its end.
    if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height))
        return false;
    hostio::Image image = hostio::imageFromFrame(reinterpret_cast<const int32_t*>(rgb.data()), width, height);
    std::string error;
    return hostio::writePng(path, image, error, hostio::PngChannels::Rgb);
}

bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb)
{
    hostio::Image image;
    std::string error;
    if (!hostio::readPng(path, image, error))
        return false;
    // Reached only after a successful read, so a failure leaves the caller's size and pixels as
    // they were.
    width = image.width;
    height = image.height;
    rgb.assign(size_t(width) * size_t(height), 0);
    for (size_t i = 0; i < rgb.size(); ++i) {
        // Four bytes a pixel, the fourth skipped: 0x12, 0x34, 0x56 become 0x00123456.
        const uint8_t* p = &image.rgba[i * 4];
        rgb[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return true;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int samplesPerSecond)
{
    std::string error;
    return hostio::writeWav(path, samplesPerSecond, samples, error);
}

} // namespace device
