/*
 * Turns RGBA pixels into the stored byte forms: a JPEG stream with separate mask runs, or run
 * codes that hold colour and opacity together. Both forms reduce alpha to eight levels through the
 * same nearest-level search, so they agree on what is opaque or invisible. The header check
 * depends on the fixed settings of the JPEG encoder; changing those settings moves the offsets it
 * tests. No state is kept between calls.
 */
#include "tools/piclib/PictureEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace piclib {

int alphaOfLevel(int level) { return level >= 7 ? 255 : level <= 0 ? 0 : level * 32; }

// The strict comparison gives a tie to the lower level: alpha 16 lies 16 from both 0 and 32 and
// becomes level 0. Alpha 223 gives level 6 and 224 gives level 7.
int levelOfAlpha(int alpha)
{
    int best = 0;
    for (int level = 1; level <= 7; ++level)
        if (std::abs(alpha - alphaOfLevel(level)) < std::abs(alpha - alphaOfLevel(best)))
            best = level;
    return best;
}

Bytes encodeJpeg(const Image& image)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which can already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are derived from in_color_space, so that is set first, and the calls below then
    // override single settings.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE); // baseline tables
    info.optimize_coding = FALSE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            std::memcpy(&row[size_t(x) * 3], image.pixel(x, y), 3);
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The library allocated this buffer and settled its size in jpeg_finish_compress; it is
    // copied, then released with free.
    Bytes stream(out, out + size);
    std::free(out);
    return stream;
}

Bytes encodeMask(const Image& image)
{
    const int count = image.width * image.height;
    std::vector<int> levels(static_cast<size_t>(count));
    bool opaque = true;
    for (int i = 0; i < count; ++i) {
        levels[size_t(i)] = levelOfAlpha(image.rgba[size_t(i) * 4 + 3]);
        opaque = opaque && levels[size_t(i)] == 7;
    }
    Bytes mask;
    if (opaque)
        return mask;
    for (int i = 0; i < count;) {
        int level = levels[size_t(i)];
        int run = 1;
        // Runs go on across row ends and stop at 32, which is stored as 0 because the length has
        // five bits.
        while (i + run < count && run < 32 && levels[size_t(i + run)] == level)
            ++run;
        mask.push_back(uint8_t((run == 32 ? 0 : run << 3) | level));
        i += run;
    }
    return mask;
}

namespace {

uint32_t colour15(const uint8_t* p)
{
    // The result has 15 bits, so its high byte stays below 128. That leaves first bytes from 128
    // up free for levels, skips and history codes.
    return uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3);
}

// Skips run pixels; the last long skip also carries the next pixel's level
// when that is 1..6 and there is room. Returns whether it did.
bool emitSkip(Bytes& codes, int run, int nextLevel)
{
    // A long skip covers at most 16 + 31 = 47 pixels. Exactly 47 is left to the step below, so the
    // last skip can still carry a level.
    while (run > 47) {
        codes.push_back(134);
        codes.push_back(uint8_t((31 << 3) | 7));
        run -= 47;
    }
    if (run >= 16) {
        bool carry = nextLevel >= 1 && nextLevel <= 6;
        codes.push_back(134);
        codes.push_back(uint8_t(((run - 16) << 3) | (carry ? nextLevel : 7)));
        return carry;
    }
    // Skips of 1 to 15 pixels become the single codes 135 to 149.
    if (run > 0)
        codes.push_back(uint8_t(134 + run));
    return false;
}

} // namespace

Bytes encodeRunCodes(const Image& image)
{
    // The decoder's history holds widened colours; 15-bit values compare the
    // same. It starts all black (0).
    uint32_t history[106] = {};
    int nextEntry = 0;
    Bytes codes;
    int skipped = 0;
    const int count = image.width * image.height;
    for (int i = 0; i < count; ++i) {
        const uint8_t* p = &image.rgba[size_t(i) * 4];
        int level = levelOfAlpha(p[3]);
        if (level == 0) {
            ++skipped;
            continue;
        }
        // The skip is written only when a visible pixel follows, which is why trailing transparent
        // pixels cost nothing.
        bool levelSet = emitSkip(codes, skipped, level);
        skipped = 0;
        // Levels 1 to 6 become 128 to 133; an opaque pixel needs no level code.
        if (level != 7 && !levelSet)
            codes.push_back(uint8_t(127 + level));
        uint32_t c = colour15(p);
        int found = -1;
        for (int k = 0; k < 106 && found < 0; ++k)
            if (history[k] == c)
                found = k;
        if (found >= 0) {
            codes.push_back(uint8_t(150 + found));
        } else {
            codes.push_back(uint8_t(c >> 8));
            codes.push_back(uint8_t(c));
            // Only new colours enter the history, and a hit does not move its entry. The 107th new
            // colour therefore overwrites entry 0.
            history[nextEntry] = c;
            nextEntry = (nextEntry + 1) % 106;
        }
    }
    return codes;
}

bool checkSharedHeader(const Bytes& stream, const Bytes& header, int width, int height, std::string& error)
{
    // This length test keeps the fixed offsets below in range. The header argument must itself
    // hold at least 623 bytes.
    if (stream.size() <= size_t(kJpegHeaderLength)) {
        error = "the JPEG stream is only " + std::to_string(stream.size()) + " bytes long";
        return false;
    }
    // Start of frame (baseline) right before the frame size, start of scan
    // (3 components: 12 bytes of marker segment) ending at byte 623.
    const uint8_t* s = stream.data();
    if (s[158] != 0xFF || s[159] != 0xC0) {
        error = "no baseline frame header at byte 158";
        return false;
    }
    if (s[163] != (height >> 8) || s[164] != (height & 255) || s[165] != (width >> 8) || s[166] != (width & 255)) {
        error = "bytes 163-166 do not hold the frame height and width";
        return false;
    }
    // The marker's two bytes at 609 plus the 12 counted by its length field end at 623.
    if (s[609] != 0xFF || s[610] != 0xDA || s[611] != 0 || s[612] != 12) {
        error = "the scan header does not end at byte 623";
        return false;
    }
    for (int i = 0; i < kJpegHeaderLength; ++i) {
        if (i >= kJpegFrameSizeOffset && i < kJpegFrameSizeOffset + 4)
            continue;
        if (s[i] != header[size_t(i)]) {
            char where[96];
            std::snprintf(where, sizeof where, "byte %d is 0x%02X where the shared header has 0x%02X", i, s[i],
                header[size_t(i)]);
            error = where;
            return false;
        }
    }
    return true;
}

} // namespace piclib
