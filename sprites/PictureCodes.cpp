#include "sprites/PictureCodes.h"

#include "runtime/Assert.h"

namespace {
constexpr int32_t kHistorySize = 106;

uint32_t widen15(uint32_t v) { return ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3; }

// Runs the codes and calls put(pos, x, y, colour, level) for every pixel
// they produce, pos being x + y * width. Skips move the position, wrapping
// onto the next rows.
template<typename Put> void walkCodes(const ByteArray& codes, int32_t width, int32_t height, Put put)
{
    uint32_t history[kHistorySize] = {};
    int32_t nextEntry = 0;
    uint32_t level = 7;
    int32_t x = 0;
    int32_t y = 0;
    int32_t pos = 0;
    const uint8_t* c = codes.data();
    int32_t n = codes.length();
    auto skip = [&](int32_t k) {
        pos += k;
        x += k;
        while (x >= width) {
            x -= width;
            ++y;
        }
    };
    int32_t i = 0;
    while (i < n && y < height) {
        uint32_t b = c[i++];
        if (b < 128) {
            if (i == n)
                break;
            uint32_t colour = widen15(b << 8 | c[i++]);
            history[nextEntry] = colour;
            if (++nextEntry == kHistorySize)
                nextEntry = 0;
            put(pos, x, y, colour, level);
            level = 7;
            skip(1);
        } else if (b <= 133) {
            level = b - 127;
        } else if (b == 134) {
            if (i == n)
                break;
            uint32_t m = c[i++];
            skip(int32_t(m >> 3) + 16);
            if ((m & 7) != 7)
                level = m & 7;
        } else if (b < 150) {
            skip(int32_t(b) - 134);
        } else {
            put(pos, x, y, history[b - 150], level);
            level = 7;
            skip(1);
        }
    }
}

inline uint32_t half(uint32_t v) { return (v >> 1) & 0x7F7F7F; }
inline uint32_t quarter(uint32_t v) { return (v >> 2) & 0x3F3F3F; }
} // namespace

void decodeCodes(const ByteArray& codes, int32_t width, int32_t height, int32_t* pixels)
{
    if (width <= 0 || height <= 0)
        return;
    // A level-0 pixel (only damaged codes make one) stays a plain transparent
    // pixel: its colour must not be taken for a transparent run length.
    walkCodes(codes, width, height, [pixels](int32_t pos, int32_t, int32_t, uint32_t colour, uint32_t level) {
        pixels[pos] = level == 0 ? 0 : int32_t(colour | level << 29);
    });
}

void copyCodes(const ByteArray& codes, int32_t width, int32_t height, IntArray& target, int32_t stride,
    int32_t targetHeight, int32_t left, int32_t top)
{
    if (width <= 0 || height <= 0)
        return;
    VERIFY(
        left >= 0 && top >= 0 && left + width <= stride && int64_t(top + height) * stride <= int64_t(target.length()));
    uint32_t* origin = reinterpret_cast<uint32_t*>(target.data()) + int64_t(top) * stride + left;
    walkCodes(codes, width, height, [origin, stride](int32_t, int32_t x, int32_t y, uint32_t colour, uint32_t level) {
        uint32_t* p = origin + int64_t(y) * stride + x;
        uint32_t t = *p;
        switch (level) {
        case 7:
            *p = colour;
            break;
        case 1:
        case 2:
            *p = quarter(colour) + half(t) + quarter(t);
            break;
        case 3:
        case 4:
            *p = half(t) + half(colour);
            break;
        case 5:
        case 6:
            *p = quarter(t) + half(colour) + quarter(colour);
            break;
        default:
            break;
        }
    });
}
