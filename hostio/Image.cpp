/*
 * Builds RGBA pictures, blank or from packed frame words, and tests their alpha.
 */
#include "hostio/Image.h"

namespace hostio {

Image::Image(int w, int h)
    : width(w)
    , height(h)
    , rgba(size_t(w) * size_t(h) * 4, 0)
{
}

bool Image::opaque() const
{
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return true;
}

Image imageFromFrame(const int32_t* pixels, int width, int height)
{
    Image image(width, height);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        // Going unsigned keeps the shifts free of sign bits: 0x7F102030 gives 10 20 30 in hex,
        // then alpha FF.
        uint32_t p = uint32_t(pixels[i]);
        image.rgba[i * 4 + 0] = uint8_t(p >> 16);
        image.rgba[i * 4 + 1] = uint8_t(p >> 8);
        image.rgba[i * 4 + 2] = uint8_t(p);
        image.rgba[i * 4 + 3] = 255;
    }
    return image;
}

} // namespace hostio
