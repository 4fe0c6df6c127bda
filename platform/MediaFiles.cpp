#include "platform/MediaFiles.h"

#include "hostio/Png.h"
#include "hostio/Wav.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace device {

bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb)
{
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
    width = image.width;
    height = image.height;
    rgb.assign(size_t(width) * size_t(height), 0);
    for (size_t i = 0; i < rgb.size(); ++i) {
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

bool readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // Without O_NONBLOCK opening a named pipe waits for its other end.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    // Read to its end, which may lie beyond the size it had when opened.
    std::vector<uint8_t> read;
    uint8_t buffer[4096];
    bool failed = false;
    while (read.size() <= maxBytes) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        failed = got < 0;
        if (got <= 0)
            break;
        read.insert(read.end(), buffer, buffer + got);
    }
    ::close(fd);
    if (failed || read.size() > maxBytes)
        return false;
    bytes = std::move(read);
    return true;
}

} // namespace device
