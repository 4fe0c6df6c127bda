#include "sprites/PictureJpeg.h"

#include "runtime/Assert.h"
#include "sprites/PixelWord.h"
#include "sprites/Vilib.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {
// The library's standard error manager reports and ends the program on a
// fatal error; this one returns control to the decoder instead.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void onFatalError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->escape, 1);
}

// Warnings (a stream that ends early, for instance) are recovered from by the
// library; they are not worth a line each.
void onMessage(j_common_ptr) { }

// A source over bytes already in memory: everything is handed over at once.
// Should the library ask for more, the stream is damaged; an end-of-image
// marker ends it so the picture still decodes.
const JOCTET kEndOfImage[2] = { 0xFF, JPEG_EOI };

void initSource(j_decompress_ptr) { }

boolean fillInput(j_decompress_ptr info)
{
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    while (std::size_t(count) > info->src->bytes_in_buffer) {
        count -= long(info->src->bytes_in_buffer);
        fillInput(info);
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= std::size_t(count);
}

void termSource(j_decompress_ptr) { }

// The setjmp frame holds only plain data, so the jump skips no destructor.
bool decodeStream(const uint8_t* stream, int32_t length, int32_t width, int32_t height, int32_t* pixels,
    char (&message)[JMSG_LENGTH_MAX])
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_source_mgr source;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = onFatalError;
    errors.standard.output_message = onMessage;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        std::memcpy(message, errors.message, sizeof message);
        return false;
    }
    jpeg_create_decompress(&info);
    source.init_source = initSource;
    source.fill_input_buffer = fillInput;
    source.skip_input_data = skipInput;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
    source.next_input_byte = stream;
    source.bytes_in_buffer = std::size_t(length);
    info.src = &source;
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (int32_t(info.output_width) != width || int32_t(info.output_height) != height || info.output_components != 3) {
        std::snprintf(message, sizeof message, "frame %ux%u does not match", info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Each row is decoded into the last 3 x width bytes of the pixel array
    // and widened in place from the front: word k is written only after
    // bytes 3k..3k+2 were read, and never reaches bytes not yet read.
    uint8_t* tail
        = reinterpret_cast<uint8_t*>(pixels) + std::size_t(width) * std::size_t(height) * 4 - std::size_t(width) * 3;
    for (int32_t row = 0; row < height; ++row) {
        JSAMPROW rows[1] = { tail };
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        uint32_t* out = reinterpret_cast<uint32_t*>(pixels) + std::size_t(row) * std::size_t(width);
        for (int32_t k = 0; k < width; ++k) {
            uint32_t r = tail[3 * k];
            uint32_t g = tail[3 * k + 1];
            uint32_t b = tail[3 * k + 2];
            out[k] = pixel::kOpaque | r << 16 | g << 8 | b;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

bool decodeJpeg(ByteArray& buffer, int32_t number, Vpicture& picture)
{
    int32_t width = picture.m_width;
    int32_t height = picture.m_height;
    VERIFY(picture.m_pixels.length() == width * height);
    char message[JMSG_LENGTH_MAX] = "no JPEG header in the library";
    bool decoded = false;
    if (buffer.length() >= kJpegHeaderLength) {
        int32_t body = picture.m_jpegLength;
        if (body > buffer.length() - kJpegHeaderLength)
            body = buffer.length() - kJpegHeaderLength;
        if (body > 0)
            std::memcpy(buffer.data() + kJpegHeaderLength, picture.m_data.data(), std::size_t(body));
        uint8_t* frame = buffer.data() + kJpegFrameSizeOffset;
        frame[0] = uint8_t(height >> 8);
        frame[1] = uint8_t(height);
        frame[2] = uint8_t(width >> 8);
        frame[3] = uint8_t(width);
        decoded
            = decodeStream(buffer.data(), kJpegHeaderLength + body, width, height, picture.m_pixels.data(), message);
    }
    if (!decoded) {
        std::memset(picture.m_pixels.data(), 0, std::size_t(width) * std::size_t(height) * 4);
        std::printf("Picture %d: bad JPEG data (%s)\n", int(number), message);
        std::fflush(stdout);
    }
    return decoded;
}
