/*
 * Draws small bitmaps on the screen and compares the result, pixel by pixel, with values worked
 * out from the source bitmap and quantized as the screen would hold them. The first two tests
 * clear the screen before each case and count the wrong pixels, so a bad case gives one failure
 * and not thousands. The last test passes unsupported headers and another raster operation and
 * expects 0 back.
 */
#include "platform/Screen.h"
#include "platform/tests/DeviceTest.h"

// SetDIBitsToDevice and StretchDIBits against a pixel model of the 5-6-5
// screen, and the bitmaps they refuse.

class PaintingTest : public DeviceTest { };

TEST_F(PaintingTest, SetDIBitsToDeviceMatchesAPixelModel)
{
    // The cases cover clipping on each side: {200, 300} runs past the right and lower screen
    // edges, {-10, -5} past the left and upper ones, and the last two ask for more than the 50 by
    // 40 source holds.
    struct Case {
        int xDest, yDest, width, height, xSrc, ySrc;
        bool topDown;
    } cases[] = { { 0, 0, 50, 40, 0, 0, true }, { 200, 300, 50, 40, 0, 0, true }, { -10, -5, 30, 30, 2, 3, true },
        { 10, 10, 20, 20, 40, 30, false }, { 5, 5, 60, 60, 0, 0, false } };
    for (const Case& c : cases) {
        device::clearScreen(0);
        Bitmap b(50, 40, c.topDown);
        HDC dc = GetDC(nullptr);
        SetDIBitsToDevice(dc, c.xDest, c.yDest, DWORD(c.width), DWORD(c.height), c.xSrc, c.ySrc, 0, 40, b.pixels.data(),
            &b.info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        int wrong = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x) {
                // Maps a screen pixel back to the source: in the third case, screen (0, 0) is
                // source (0 + 10 + 2, 0 + 5 + 3) = (12, 8).
                int sx = x - c.xDest + c.xSrc, sy = y - c.yDest + c.ySrc;
                bool inside = x >= c.xDest && x < c.xDest + c.width && y >= c.yDest && y < c.yDest + c.height && sx >= 0
                    && sx < b.width && sy >= 0 && sy < b.height;
                uint32_t expected = inside ? quantize(b.at(sx, sy)) : 0;
                wrong += device::screenPixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << "case at " << c.xDest << "," << c.yDest;
    }
}

TEST_F(PaintingTest, StretchDIBitsIsNearestNeighbour)
{
    struct Case {
        int dw, dh;
    } cases[] = { { 100, 80 }, { 75, 60 }, { 240, 320 } };
    for (const Case& c : cases) {
        device::clearScreen(0);
        Bitmap b(50, 40, true);
        HDC dc = GetDC(nullptr);
        EXPECT_EQ(
            StretchDIBits(dc, 0, 0, c.dw, c.dh, 0, 0, 50, 40, b.pixels.data(), &b.info, DIB_RGB_COLORS, SRCCOPY), c.dh);
        ReleaseDC(nullptr, dc);
        int wrong = 0;
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // Centre of the destination pixel, mapped back: floor(x * 50 / dw).
                int sx = int(double(x) * 50 / c.dw), sy = int(double(y) * 40 / c.dh);
                // For a width of 75, x = 74 gives 49.33 and so column 49, the last one.
                wrong += device::screenPixel(x, y) != quantize(b.at(sx, sy));
            }
        EXPECT_EQ(wrong, 0) << c.dw << "x" << c.dh;
    }
}

TEST_F(PaintingTest, OnlyPlainThirtyTwoBitBitmapsAreDrawn)
{
    Bitmap b(4, 4, true);
    HDC dc = GetDC(nullptr);
    BITMAPINFO bad = b.info;
    bad.bmiHeader.biBitCount = 24;
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 4, 4, 0, 0, 0, 4, b.pixels.data(), &bad, DIB_RGB_COLORS), 0);
    // Starts again from the good header, so each refusal has one cause.
    bad = b.info;
    bad.bmiHeader.biCompression = 3;
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 4, 4, b.pixels.data(), &bad, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 4, 4, b.pixels.data(), &b.info, DIB_RGB_COLORS, 0x660046), 0);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(device::screenPixel(1, 1), 0u);
}
