// Between the tools' pictures and cairo's premultiplied surfaces: the round
// trip keeps every colour that premultiplication can keep, and the PNG of a
// surface keeps its form (RGB for an opaque surface).

#include "hostio/Png.h"
#include "hostio/tests/TempDir.h"
#include "tools/toolkit/CairoImage.h"

#include <gtest/gtest.h>

#include <png.h>

using hostio::Image;

// Each of the 256 columns has its own colour and each of the four rows its own alpha, so one
// picture covers the full range of channel values at alpha 255, 128, 1 and 0.
TEST(CairoImage, OpaquePixelsSurviveExactlyAndTranslucentOnesToWithinRounding)
{
    Image image(256, 4);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 4; ++y) {
            uint8_t* p = image.pixel(x, y);
            const uint8_t alpha[4] = { 255, 128, 1, 0 };
            // The blue value wraps at 256: column 255 gives 765 - 512 = 253.
            p[0] = uint8_t(x), p[1] = uint8_t(255 - x), p[2] = uint8_t(x * 3), p[3] = alpha[y];
        }
    cairo_surface_t* surface = toolkit::surfaceOfImage(image);
    ASSERT_TRUE(surface);
    // Premultiplied in the surface, rounded to the nearest value.
    const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    int stride = cairo_image_surface_get_stride(surface) / 4;
    // Row 1, column 255: red is (255 * 128 + 127) / 255 = 128, or 0x80, green is 0 and blue 127,
    // or 0x7F.
    EXPECT_EQ(data[stride + 255], 0x8080007Fu); // 255, 0, 253 at alpha 128
    Image back = toolkit::imageOfSurface(surface);
    cairo_surface_destroy(surface);
    ASSERT_EQ(back.width, 256);
    for (int x = 0; x < 256; ++x) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(back.pixel(x, 0)[c], image.pixel(x, 0)[c]) << x;
        // At alpha 128 two colours can share one stored value: 252 is stored as 126 and comes back
        // as 251. The row with alpha 1 is not compared, since there a channel can only be stored
        // as 0 or 1.
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(back.pixel(x, 1)[c] - image.pixel(x, 1)[c]), 1) << x;
        EXPECT_EQ(back.pixel(x, 1)[3], 128);
        EXPECT_EQ(back.pixel(x, 3)[3], 0);
        EXPECT_EQ(back.pixel(x, 3)[0], 0); // nothing to keep of a transparent pixel's colour
    }
}

TEST(CairoImage, AnOpaqueSurfaceIsWrittenAsRgbAndReadBackAsItWas)
{
    hostio_test::TempDir dir;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 5, 3);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0.5, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string error;
    ASSERT_TRUE(toolkit::writeSurfacePng(dir.file("s.png"), surface, error)) << error;
    cairo_surface_destroy(surface);

    png_image header {};
    header.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&header, dir.file("s.png").c_str()));
    EXPECT_EQ(header.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    png_image_free(&header);

    cairo_surface_t* back = toolkit::readSurfacePng(dir.file("s.png"), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(cairo_image_surface_get_width(back), 5);
    const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(back));
    EXPECT_EQ(data[0], 0xFFFF8000u);
    cairo_surface_destroy(back);

    EXPECT_EQ(toolkit::readSurfacePng(dir.file("missing.png"), error), nullptr);
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}
