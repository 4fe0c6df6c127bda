// The program icon files: a real icon group with the four images the host
// program asks for, and a 32-bit bitmap for the window icon.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "hostio/Png.h"
#include "tools/artgen/ProgramIcon.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#ifdef ARTGEN_HAVE_SDL
#include <SDL.h>
#endif

namespace {

// Little-endian readers. The at() calls throw on an offset past the end, so a truncated file fails
// the test instead of reading stray memory.
uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

} // namespace

// Walks the directory entries and follows each offset to its image. Sizes are worked out again
// here from the format's rules, so a wrong row padding or mask length in the writer shows up.
TEST(ProgramIcon, IconGroupHoldsSixteenAndTwoHundredFiftySixColourImages)
{
    std::vector<uint8_t> ico = artgen::iconFile();
    ASSERT_GE(ico.size(), 6u + 4 * 16);
    EXPECT_EQ(u16(ico, 0), 0u);
    EXPECT_EQ(u16(ico, 2), 1u); // an icon, not a cursor
    ASSERT_EQ(u16(ico, 4), 4u);
    struct Expect {
        int size, bits, colours;
    };
    // The order matters: entry i of the file is compared with row i. Colours 0 stands for 256.
    const Expect expected[4] = { { 32, 4, 16 }, { 16, 4, 16 }, { 48, 8, 0 }, { 32, 8, 0 } };
    // Where the next image must start. Beginning right after the directory and moving by each
    // image's length, it proves there are no gaps or overlaps, and at the end that no bytes are
    // left over.
    size_t end = 6 + 4 * 16;
    for (int i = 0; i < 4; ++i) {
        size_t e = 6 + 16 * size_t(i);
        int size = expected[i].size, bits = expected[i].bits;
        EXPECT_EQ(ico[e], size);
        EXPECT_EQ(ico[e + 1], size);
        EXPECT_EQ(ico[e + 2], expected[i].colours);
        EXPECT_EQ(u16(ico, e + 6), uint32_t(bits));
        uint32_t bytes = u32(ico, e + 8), offset = u32(ico, e + 12);
        EXPECT_EQ(offset, end) << "images follow one another";
        ASSERT_LE(size_t(offset) + bytes, ico.size());
        end = offset + bytes;
        // The image: a bitmap header of twice the height (colours, then mask).
        EXPECT_EQ(u32(ico, offset), 40u);
        EXPECT_EQ(u32(ico, offset + 4), uint32_t(size));
        EXPECT_EQ(u32(ico, offset + 8), uint32_t(2 * size));
        EXPECT_EQ(u16(ico, offset + 14), uint32_t(bits));
        // Four bytes per colour: 64 for 4 bits, 1024 for 8 bits.
        size_t palette = size_t(4) << bits;
        size_t rows = size_t(((size * bits + 31) / 32) * 4) * size;
        size_t mask = size_t(((size + 31) / 32) * 4) * size;
        EXPECT_EQ(bytes, 40 + palette + rows + mask);
    }
    EXPECT_EQ(end, ico.size());
}

TEST(ProgramIcon, IconIsRoundWithTransparentCorners)
{
    std::vector<uint8_t> rgba = artgen::drawIconRgba(32);
    ASSERT_EQ(rgba.size(), 32u * 32 * 4);
    EXPECT_EQ(rgba[3], 0); // top-left corner
    // Four bytes per pixel with alpha last, so pixel (16, 16) has its alpha at 528 * 4 + 3 = 2115.
    EXPECT_EQ(rgba[(16 * 32 + 16) * 4 + 3], 255); // centre
}

TEST(ProgramIcon, WindowBitmapIsA32BitImageSdlReads)
{
    std::vector<uint8_t> bmp = artgen::iconBitmapFile();
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(u32(bmp, 2), bmp.size());
    EXPECT_EQ(u32(bmp, 10), 54u);
    EXPECT_EQ(u32(bmp, 18), 32u);
    EXPECT_EQ(u32(bmp, 22), 32u);
    EXPECT_EQ(u16(bmp, 28), 32u);
    EXPECT_EQ(bmp.size(), 54u + 32 * 32 * 4);
#ifdef ARTGEN_HAVE_SDL
    SDL_RWops* rw = SDL_RWFromConstMem(bmp.data(), int(bmp.size()));
    // The 1 makes SDL close the stream itself, also on failure, so rw must not be freed here.
    SDL_Surface* surface = SDL_LoadBMP_RW(rw, 1);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(surface->w, 32);
    EXPECT_EQ(surface->h, 32);
    // The centre of the icon is opaque green-ish, the corner transparent.
    Uint8 r, g, b, a;
    SDL_LockSurface(surface);
    // Leaves its result in the r, g, b and a declared above, so each check must come before the
    // next call. The bytes are copied out by the surface's own pixel size and decoded by its
    // format, without assuming a channel order.
    auto pixel = [&](int x, int y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    };
    pixel(0, 0);
    EXPECT_EQ(a, 0);
    // This point lies on the plain green disc, left of the pole and above the ball, so its colour
    // tells whether red and green arrived in the right places.
    pixel(6, 16);
    EXPECT_EQ(a, 255);
    EXPECT_GT(g, r);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
#endif
}

// The desktop's icon theme gets the same drawing at each size, round with
// transparent corners, as PNG files the tools' reader takes back.
TEST(ProgramIcon, IconPngsOfEverySizeForTheDesktop)
{
    // A writable array, because mkdtemp replaces the X letters in place.
    char pattern[] = "/tmp/fernhill-icons-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    std::string error;
    ASSERT_TRUE(artgen::writeIconPngs(dir, error)) << error;
    for (int size : artgen::kIconPngSizes) {
        hostio::Image image;
        std::string path = dir + "/fernhill-" + std::to_string(size) + ".png";
        ASSERT_TRUE(hostio::readPng(path, image, error)) << error;
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
        // Holds even at 16 pixels, where the corner pixel covers two drawing units: its nearest
        // point is still about 19.8 units from the centre, beyond the disc's 15.75.
        EXPECT_EQ(image.pixel(0, 0)[3], 0) << size;
        EXPECT_EQ(image.pixel(size / 2, size / 2)[3], 255) << size;
        // An exact match, so the PNG round trip must keep straight alpha and every colour byte.
        EXPECT_EQ(image.rgba, artgen::drawIconRgba(size)) << size;
        std::remove(path.c_str());
    }
    // rmdir succeeds only on an empty folder, which is why each PNG was removed after its check.
    EXPECT_EQ(::rmdir(dir.c_str()), 0) << "nothing else was written";
    // The parent folder is gone by now, so this also shows that writeIconPngs reports a missing
    // folder and does not create it.
    EXPECT_FALSE(artgen::writeIconPngs(dir + "/missing", error));
}
