/*
 * Turns hand-written picture records into one library byte stream, writes it to disk as numbered
 * part files and opens it by name. A ScratchDirectory has to exist before its files are opened,
 * because its constructor sets the program directory. For JPEG pictures the test encodes an image,
 * splits the stream into header and body itself, and can decode the unsplit stream to get the
 * expected pixels.
 */
#pragma once

// Helpers of the picture tests: library bytes built by hand, part files in a
// scratch program directory, and JPEG streams from libjpeg.

#include "runtime/Files.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "sprites/Vilib.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

namespace picturetest {

using Bytes = std::vector<uint8_t>;

// Collects 7-bit groups from the low end, then writes them in reverse so that the highest comes
// first, with bit 7 set on each byte that has a successor. 623 is 4 * 128 + 111 and becomes 0x84
// 0x6F; 0 still yields one byte. Five groups are enough for 32 bits.
inline void putVarInt(Bytes& out, uint32_t v)
{
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = uint8_t(v & 127);
        v >>= 7;
    } while (v);
    while (n > 1)
        out.push_back(uint8_t(groups[--n] | 128));
    out.push_back(groups[0]);
}

struct Record {
    int type;
    int width;
    int height;
    int hotX = 0;
    int hotY = 0;
    Bytes data; // 'j': JPEG body (header excluded); other types: the codes
    Bytes mask; // 'j' only
};

// Offsets where a part may end: never inside a variable-length number.
struct Library {
    Bytes bytes;
    std::vector<size_t> numberStarts;
    std::vector<size_t> numberEnds;

    void number(uint32_t v)
    {
        numberStarts.push_back(bytes.size());
        putVarInt(bytes, v);
        numberEnds.push_back(bytes.size());
    }
    // Both comparisons with a number's bounds are strict: a number at offsets 3 to 5 rules out
    // only 4. Offsets 0 and the full length are refused because one side would be empty. Bytes
    // appended directly to the stream are not recorded, so cuts inside picture data are allowed.
    bool canSplitAt(size_t offset) const
    {
        for (size_t i = 0; i < numberStarts.size(); ++i)
            if (offset > numberStarts[i] && offset < numberEnds[i])
                return false;
        return offset > 0 && offset < bytes.size();
    }
};

// The stream of a library: header (623 bytes) stored with the first 'j'.
inline Library buildLibrary(const std::vector<Record>& records, const Bytes& jpegHeader)
{
    Library lib;
    size_t largest = 0;
    for (const Record& r : records)
        if (r.type == 'j' && r.data.size() > largest)
            largest = r.data.size();
    lib.number(uint32_t(records.size()));
    // Uses the largest 'j' body without its mask: bodies of 100 and 250 bytes give 873, and a
    // library with no 'j' gives 623.
    lib.number(uint32_t(623 + largest));
    bool headerStored = false;
    for (const Record& r : records) {
        lib.number(uint32_t(r.type));
        lib.number(uint32_t(r.width));
        lib.number(uint32_t(r.height));
        // A negative hot spot wraps to a large unsigned value, so -1 is stored as a five-byte
        // number.
        lib.number(uint32_t(r.hotX));
        lib.number(uint32_t(r.hotY));
        if (r.type == 'j') {
            bool first = !headerStored;
            // The first 'j' counts the shared header in its data length, matching the bytes
            // inserted below. With a 623-byte header, a 100-byte body is announced as 723 there
            // and as 100 in later records.
            lib.number(uint32_t(r.data.size() + (first ? jpegHeader.size() : 0)));
            lib.number(uint32_t(r.mask.size()));
            if (first) {
                lib.bytes.insert(lib.bytes.end(), jpegHeader.begin(), jpegHeader.end());
                headerStored = true;
            }
            lib.bytes.insert(lib.bytes.end(), r.data.begin(), r.data.end());
            lib.bytes.insert(lib.bytes.end(), r.mask.begin(), r.mask.end());
        } else {
            lib.number(uint32_t(r.data.size()));
            lib.bytes.insert(lib.bytes.end(), r.data.begin(), r.data.end());
        }
    }
    return lib;
}

// A scratch program directory, removed with its files at the end.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/fernhill-pictures-XXXXXX";
        // mkdtemp replaces the X's in place and returns a pointer into pattern, so the path is
        // copied to m_path before pattern goes out of scope.
        const char* made = mkdtemp(pattern.data());
        m_path = made ? made : std::filesystem::temp_directory_path().string();
        setProgramDirectory(m_path.c_str());
    }
    ~ScratchDirectory()
    {
        // rmdir only removes an empty directory, so the files go first. A file that was already
        // removed, or is listed twice, just makes std::remove fail, which is ignored.
        for (const std::string& f : m_files)
            std::remove(f.c_str());
        rmdir(m_path.c_str());
    }
    void write(const std::string& name, const uint8_t* data, size_t n)
    {
        std::string path = m_path + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // With no bytes the file is still created, empty.
        if (n)
            std::fwrite(data, 1, n, f);
        std::fclose(f);
        m_files.push_back(path);
    }
    void remove(const std::string& name) { std::remove((m_path + "/" + name).c_str()); }
    // Writes the bytes as part files name0.bin, name1.bin, ... cut at the
    // given offsets (ascending).
    void writeParts(const std::string& name, const Bytes& bytes, const std::vector<size_t>& cuts = {})
    {
        // Cuts 3 and 7 in ten bytes give parts of 3, 4 and 3 bytes; no cuts give name0.bin alone.
        // A cut below the previous one would make the unsigned length wrap to a huge value.
        size_t from = 0;
        int part = 0;
        for (size_t cut : cuts) {
            write(name + std::to_string(part++) + ".bin", bytes.data() + from, cut - from);
            from = cut;
        }
        write(name + std::to_string(part) + ".bin", bytes.data() + from, bytes.size() - from);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

inline Ref<Vilib> openLibrary(const char* name)
{
    return create<Vilib>(nullptr, String::copyOf(name, int32_t(std::char_traits<char>::length(name))));
}

// A baseline JPEG of an RGB image (3 bytes a pixel) at the given quality.
inline Bytes encodeJpeg(const Bytes& rgb, int width, int height, int quality = 90)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality call then replaces
    // the default quantization tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Fixed Huffman tables keep the header independent of the pixels, so images of equal size and
    // quality can share one.
    info.optimize_coding = FALSE;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(y) * size_t(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer libjpeg allocated outlives the compressor and belongs to the caller, so it is
    // copied and then freed here.
    Bytes result(out, out + size);
    std::free(out);
    return result;
}

// libjpeg's own decoding of a whole stream into 0xFF000000 | RGB words.
inline std::vector<uint32_t> decodeJpegModel(const Bytes& stream, int width, int height)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), (unsigned long)stream.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    std::vector<uint32_t> words;
    // Sized from the width argument, which therefore must match the stream, as must the three
    // components per pixel.
    Bytes row(size_t(width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
        for (int x = 0; x < width; ++x)
            words.push_back(0xFF000000u | uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return words;
}

// A deterministic colourful test image.
inline Bytes testImage(int width, int height, int seed = 0)
{
    Bytes rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            // Ramps from 0 to 255 across the row: width 5 gives 0, 63, 127, 191, 255. A width of 1
            // divides by 1 instead of 0.
            p[0] = uint8_t(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = uint8_t(y * 255 / (height > 1 ? height - 1 : 1));
            // Only blue depends on the seed, and it repeats every 32 seeds because 32 * 40 is a
            // multiple of 256.
            p[2] = uint8_t((x * 7 + y * 13 + seed * 40) & 255);
        }
    return rgb;
}

} // namespace picturetest
