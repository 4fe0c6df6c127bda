/*
 * Moves pictures between memory and PNG files through two different libpng interfaces. Writing
 * uses the row-based encoder: the pixel rows are laid out first, then handed to encode() with an
 * open file. Reading uses the simplified png_image calls, which report failure by return value and
 * need no jump handling. Both give a false result with a message that starts with the path.
 */
#include "hostio/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace hostio {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports a fault by a long jump out of the encoder; the rows are
// prepared before it starts so nothing that owns memory is jumped over.
bool encode(std::FILE* file, const Image& image, const std::vector<png_bytep>& rows, int colourType)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns zero at first; a libpng error in the calls below comes back here with a
    // nonzero value, so one branch frees the structures for every failure.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, colourType, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_bytep row : rows)
        png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePng(const std::string& path, const Image& image, std::string& error, PngChannels channels)
{
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        error = path + ": no picture to write";
        return false;
    }
    std::vector<uint8_t> rgb;
    // The rows only point at pixels, so rgb is declared out here to outlive the branch that fills
    // it and last through encode().
    std::vector<png_bytep> rows(size_t(image.height));
    if (channels == PngChannels::Rgb) {
        rgb.resize(size_t(image.width) * size_t(image.height) * 3);
        for (size_t i = 0, n = rgb.size() / 3; i < n; ++i)
            for (size_t c = 0; c < 3; ++c)
                rgb[i * 3 + c] = image.rgba[i * 4 + c];
        for (size_t y = 0; y < rows.size(); ++y)
            rows[y] = rgb.data() + y * size_t(image.width) * 3;
    } else {
        for (size_t y = 0; y < rows.size(); ++y)
            rows[y] = const_cast<png_bytep>(image.rgba.data()) + y * size_t(image.width) * 4;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    int type = channels == PngChannels::Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    // Flushing forces buffered bytes out while a failure can still be reported, since FileCloser
    // ignores the result of fclose.
    if (!encode(file.get(), image, rows, type) || std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        error = path + ": cannot be encoded";
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Image& image, std::string& error)
{
    // Emptied first and assigned only after a full decode, so no failure leaves a partial picture
    // behind.
    image = Image();
    png_image reader {};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        error = path + ": " + reader.message;
        return false;
    }
    // Only the header has been read so far, so the size is checked before the pixels are
    // allocated. 8192 x 8192 is exactly the limit and passes, taking 256 MiB at four bytes a
    // pixel.
    if (size_t(reader.width) * size_t(reader.height) > kMaxPngPixels) {
        png_image_free(&reader);
        error = path + ": " + std::to_string(reader.width) + " x " + std::to_string(reader.height)
            + " pixels is too large";
        return false;
    }
    reader.format = PNG_FORMAT_RGBA;
    Image decoded(int(reader.width), int(reader.height));
    if (!png_image_finish_read(&reader, nullptr, decoded.rgba.data(), 0, nullptr)) {
        error = path + ": " + reader.message;
        // A successful finish releases the reader's state itself.
        png_image_free(&reader);
        return false;
    }
    image = std::move(decoded);
    return true;
}

} // namespace hostio
