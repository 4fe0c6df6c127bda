/*
 * Writes and reads RGBA images as PNG files through libpng, and turns frames of packed 32-bit
 * words into such images. Reading and writing report failure on standard error with the path and
 * return false. Writing goes row by row with libpng's jump-based errors, reading through its
 * simplified whole-image interface.
 */
#include "tools/toolkit/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace toolkit {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

bool writePng(const std::string& path, const Image& image)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in any later call jumps back to this setjmp, which then returns nonzero and
    // enters the cleanup branch. The null tests come first because png_jmpbuf needs a valid
    // struct.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "cannot encode %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgba.data() + size_t(y) * size_t(image.width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readPng(const std::string& path, Image& image)
{
    png_image reader {};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), reader.message);
        return false;
    }
    // Asks libpng to convert whatever the file holds to four 8-bit channels. It must be set before
    // PNG_IMAGE_SIZE, which depends on the format.
    reader.format = PNG_FORMAT_RGBA;
    image.width = int(reader.width);
    image.height = int(reader.height);
    image.rgba.assign(PNG_IMAGE_SIZE(reader), 0);
    // A row stride of 0 means tightly packed rows.
    if (!png_image_finish_read(&reader, nullptr, image.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot decode %s: %s\n", path.c_str(), reader.message);
        png_image_free(&reader);
        return false;
    }
    return true;
}

Image imageFromFrame(const int32_t* pixels, int width, int height)
{
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    // The word 0x40FF8000 becomes the bytes 255, 128, 0, 255: its top byte is dropped.
    for (int i = 0; i < width * height; ++i) {
        uint32_t p = uint32_t(pixels[i]);
        image.rgba[size_t(i) * 4 + 0] = uint8_t(p >> 16);
        image.rgba[size_t(i) * 4 + 1] = uint8_t(p >> 8);
        image.rgba[size_t(i) * 4 + 2] = uint8_t(p);
        image.rgba[size_t(i) * 4 + 3] = 255;
    }
    return image;
}

} // namespace toolkit
