#include "sprites/PictureCodes.h"

#include "runtime/Assert.h"
#include "sprites/PixelWord.h"

namespace {
constexpr int32_t kHistorySize = 106;

uint32_t widen15(uint32_t v) { return ((v >> 10) & 31) << 19 | ((v >> 5) & 31) << 11 | (v & 31) << 3; }

// Runs the codes into a sink: sink.put(colour, level) for every pixel they
// produce and sink.skip(k) for transparent ones, until the data ends or the
// sink is full.
template<typename Sink> void walkCodes(const ByteArray& codes, Sink& sink)
{
    uint32_t history[kHistorySize] = {};
    int32_t nextEntry = 0;
    uint32_t level = pixel::kOpaqueLevel;
    const uint8_t* c = codes.data();
    const int32_t n = codes.length();
    int32_t i = 0;
    while (i < n && !sink.full()) {
        uint32_t b = c[i++];
        if (b >= 150) {
            sink.put(history[b - 150], level);
            level = pixel::kOpaqueLevel;
        } else if (b < 128) {
            if (i == n)
                break;
            uint32_t colour = widen15(b << 8 | c[i++]);
            history[nextEntry] = colour;
            if (++nextEntry == kHistorySize)
                nextEntry = 0;
            sink.put(colour, level);
            level = pixel::kOpaqueLevel;
        } else if (b > 134) {
            sink.skip(int32_t(b) - 134);
        } else if (b < 134) {
            level = b - 127;
        } else {
            if (i == n)
                break;
            uint32_t m = c[i++];
            sink.skip(int32_t(m >> 3) + 16);
            if ((m & 7) != 7)
                level = m & 7;
        }
    }
}

using pixel::half;
using pixel::quarter;

// Pixel words of a picture: position pos of count.
struct DecodeSink {
    int32_t* pixels;
    int32_t pos;
    int32_t count;
    bool full() const { return pos >= count; }
    // A level-0 pixel (only damaged codes make one) stays a plain transparent
    // pixel: its colour must not be taken for a transparent run length.
    void put(uint32_t colour, uint32_t level)
    {
        pixels[pos++] = level == 0 ? 0 : int32_t(pixel::withLevel(colour, level));
    }
    void skip(int32_t k) { pos += k; }
};

// The target rectangle of the picture: column x of the current row, rows
// left to the bottom.
struct CopySink {
    uint32_t* row;
    int32_t x;
    int32_t width;
    int32_t stride;
    int32_t rowsLeft;
    bool full() const { return rowsLeft <= 0; }
    void skip(int32_t k)
    {
        x += k;
        while (x >= width) {
            x -= width;
            row += stride;
            --rowsLeft;
        }
    }
    void put(uint32_t colour, uint32_t level)
    {
        uint32_t* p = row + x;
        uint32_t t = *p;
        switch (level) {
        case pixel::kOpaqueLevel:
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
        skip(1);
    }
};
} // namespace

void decodeCodes(const ByteArray& codes, int32_t width, int32_t height, int32_t* pixels)
{
    if (width <= 0 || height <= 0)
        return;
    DecodeSink sink { pixels, 0, width * height };
    walkCodes(codes, sink);
}

void copyCodes(const ByteArray& codes, int32_t width, int32_t height, IntArray& target, int32_t stride,
    int32_t targetHeight, int32_t left, int32_t top)
{
    if (width <= 0 || height <= 0)
        return;
    VERIFY(
        left >= 0 && top >= 0 && left + width <= stride && int64_t(top + height) * stride <= int64_t(target.length()));
    uint32_t* origin = reinterpret_cast<uint32_t*>(target.data()) + int64_t(top) * stride + left;
    CopySink sink { origin, 0, width, stride, height };
    walkCodes(codes, sink);
}
