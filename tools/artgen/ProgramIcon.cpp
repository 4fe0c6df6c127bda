/*
 * Draws one small golf scene with cairo at a requested size and packs its pixels into icon, bitmap
 * and PNG files. Each output starts from drawIconRgba, which redraws the scene per size instead of
 * shrinking a larger one, so a change there shows in all the files. For the icon group,
 * indexedImage maps the pixels to a fixed palette and adds a one-bit mask; the window bitmap keeps
 * full colour and alpha. Both byte layouts share infoHeader and the little-endian put helpers.
 * Nothing is kept between calls.
 */
#include "tools/artgen/ProgramIcon.h"

#include <cmath>
#include <cstdio>

#include "hostio/Png.h"
#include "tools/artgen/Canvas.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
    uint8_t r, g, b;
};

// The classic 16-colour device palette.
const Colour kPalette16[16] = {
    { 0, 0, 0 },
    { 128, 0, 0 },
    { 0, 128, 0 },
    { 128, 128, 0 },
    { 0, 0, 128 },
    { 128, 0, 128 },
    { 0, 128, 128 },
    { 192, 192, 192 },
    { 128, 128, 128 },
    { 255, 0, 0 },
    { 0, 255, 0 },
    { 255, 255, 0 },
    { 0, 0, 255 },
    { 255, 0, 255 },
    { 0, 255, 255 },
    { 255, 255, 255 },
};

// 256 colours: a 6 x 6 x 6 cube, then greys and the icon's own greens.
std::vector<Colour> palette256()
{
    // The parts must add up to 256 entries: 216 for the cube, 24 greys from 8 to 238, and 16
    // greens. The cube comes first, so index 0 is black, which indexedImage relies on for
    // transparent pixels.
    std::vector<Colour> p;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back({ uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51) });
    for (int i = 0; i < 24; ++i)
        p.push_back({ uint8_t(8 + i * 10), uint8_t(8 + i * 10), uint8_t(8 + i * 10) });
    for (int i = 0; i < 16; ++i)
        p.push_back({ uint8_t(20 + i * 6), uint8_t(90 + i * 9), uint8_t(30 + i * 5) });
    return p;
}

// Weighted squared distance, with green counting most and blue least. The largest possible value
// is 9 * 255 * 255 = 585225, well below the starting 1 << 30, so any entry beats it. On a tie the
// lower index wins.
int nearest(const std::vector<Colour>& palette, int r, int g, int b)
{
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        int dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
        int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance)
            bestDistance = d, best = static_cast<int>(i);
    }
    return best;
}

void put16(std::vector<uint8_t>& out, int v)
{
    out.push_back(uint8_t(v & 255));
    out.push_back(uint8_t((v >> 8) & 255));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t((v >> (8 * i)) & 255));
}

// Appends the 40-byte bitmap header. The caller passes twice the picture height for an icon image,
// whose mask counts as more rows, and the plain height for a bitmap file. A positive height means
// the rows follow bottom first; colours 0 means the full palette for the bit depth.
void infoHeader(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t imageSize, int colours)
{
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, bits);
    put32(out, 0); // no compression
    put32(out, imageSize);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, uint32_t(colours));
    put32(out, 0);
}

// One indexed icon image: header, palette, colour rows, transparency mask.
std::vector<uint8_t> indexedImage(int size, int bits)
{
    std::vector<Colour> palette = bits == 4 ? std::vector<Colour>(kPalette16, kPalette16 + 16) : palette256();
    palette.resize(size_t(1) << bits, Colour { 0, 0, 0 });
    std::vector<uint8_t> rgba = drawIconRgba(size);
    // Rows of both parts are padded to a multiple of 4 bytes. At size 48 with 8 bits a colour row
    // takes 48 bytes and a mask row 8, though 6 would hold its bits.
    int rowBytes = ((size * bits + 31) / 32) * 4, maskBytes = ((size + 31) / 32) * 4;
    std::vector<uint8_t> out;
    infoHeader(out, size, size * 2, bits, uint32_t((rowBytes + maskBytes) * size), 0);
    for (const Colour& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(rowBytes), 0);
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &rgba[size_t(y * size + x) * 4];
            // Less than half opaque counts as transparent, and the mask loop below must use the
            // same limit. Such pixels get index 0, black, because the colour is combined by
            // exclusive-or with the screen where the mask bit is set.
            int index = p[3] >= 128 ? nearest(palette, p[0], p[1], p[2]) : 0;
            // Two pixels share a byte, the left one in the high half: x = 5 goes into the low half
            // of byte 2.
            if (bits == 4)
                row[size_t(x / 2)] |= uint8_t(index << ((x & 1) ? 0 : 4));
            else
                row[size_t(x)] = uint8_t(index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // A set bit means transparent, leftmost pixel in the highest bit: x = 10 sets 0x20 in byte 1.
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(maskBytes), 0);
        for (int x = 0; x < size; ++x)
            if (rgba[size_t(y * size + x) * 4 + 3] < 128)
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x & 7));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

// All coordinates and line widths below are on a 32 x 32 grid that the scale stretches to the
// canvas. The disc reaches 15 + 0.75 units from the centre, so its outline stays inside the
// picture.
std::vector<uint8_t> drawIconRgba(int size)
{
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    double k = size / 32.0;
    cairo_scale(cr, k, k);
    // A round green with a flag and a ball: reads at 16 pixels too.
    cairo_arc(cr, 16, 16, 15, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 32);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.8, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.16, 0.5, 0.18);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    canvas.setColour(hex(0x0E3A18));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 17, 25);
    cairo_line_to(cr, 17, 5);
    canvas.setColour(hex(0xFFFFFF));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, 17.5, 5);
    cairo_line_to(cr, 27, 9);
    cairo_line_to(cr, 17.5, 13);
    cairo_close_path(cr);
    canvas.setColour(hex(0xE8281E));
    cairo_fill(cr);
    cairo_arc(cr, 10.5, 22.5, 4, 0, 2 * kPi);
    canvas.setColour(hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    canvas.setColour(hex(0x404850));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);

    return canvas.image().rgba;
}

std::vector<uint8_t> iconFile()
{
    struct Entry {
        int size, bits;
    };
    const Entry entries[] = { { 32, 4 }, { 16, 4 }, { 48, 8 }, { 32, 8 } };
    std::vector<std::vector<uint8_t>> images;
    for (const Entry& e : entries)
        images.push_back(indexedImage(e.size, e.bits));
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, 4);
    // The first image follows the 6-byte header and four 16-byte entries, at 70. It is 744 bytes
    // long (40 header, 64 palette, 640 rows and mask), so the second starts at 814.
    uint32_t offset = 6 + 16 * 4;
    for (size_t i = 0; i < 4; ++i) {
        out.push_back(uint8_t(entries[i].size));
        out.push_back(uint8_t(entries[i].size));
        // The field is one byte, so 256 colours are written as 0.
        out.push_back(uint8_t(entries[i].bits == 4 ? 16 : 0));
        out.push_back(0);
        put16(out, 1);
        put16(out, entries[i].bits);
        put32(out, uint32_t(images[i].size()));
        put32(out, offset);
        offset += uint32_t(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::vector<uint8_t> iconBitmapFile()
{
    const int size = 32;
    std::vector<uint8_t> rgba = drawIconRgba(size);
    std::vector<uint8_t> out;
    uint32_t pixelBytes = size * size * 4;
    out.push_back('B');
    out.push_back('M');
    put32(out, 14 + 40 + pixelBytes);
    put32(out, 0);
    put32(out, 14 + 40);
    infoHeader(out, size, size, 32, pixelBytes, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &rgba[size_t(y * size + x) * 4];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    return out;
}

bool writeProgramIcons(const std::string& folder)
{
    auto write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // The file is closed even after a short write, and a failed close counts as failure
        // because buffered bytes may be lost there.
        return std::fclose(f) == 0 && ok;
    };
    return write(folder + "/fernhill.ico", iconFile()) && write(folder + "/fernhill-icon.bmp", iconBitmapFile());
}

bool writeIconPngs(const std::string& folder, std::string& error)
{
    for (int size : kIconPngSizes) {
        hostio::Image image(size, size);
        image.rgba = drawIconRgba(size);
        if (!hostio::writePng(folder + "/fernhill-" + std::to_string(size) + ".png", image, error))
            return false;
    }
    return true;
}

} // namespace artgen
