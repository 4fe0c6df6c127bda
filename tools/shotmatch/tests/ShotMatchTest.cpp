/*
 * Tests matchShot and differences on small images built in memory. makeFrame builds a frame and
 * zoomed enlarges it to a window that matches it exactly. The tests then change single window
 * pixels, shift the picture or choose other sizes, and check the counts, positions or colours that
 * follow. Window pixel x, y shows frame pixel x / zoom, y / zoom, which links the coordinates used
 * below.
 */
#include "tools/shotmatch/ShotMatch.h"

#include <gtest/gtest.h>

namespace {

// A frame whose every pixel differs from its neighbours in 5-6-5 colours.
hostio::Image makeFrame(int w, int h)
{
    hostio::Image f(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = f.pixel(x, y);
            // One step in x moves red by 8 and one step in y moves blue by 8, a single 5-bit step
            // each, so direct neighbours differ even where a value wraps. The masks keep the bits
            // below 5-6-5 clear.
            p[0] = uint8_t((x * 8 + y * 24) & 0xF8);
            p[1] = uint8_t((x * 4 + y * 12) & 0xFC);
            p[2] = uint8_t((y * 8 + 40) & 0xF8);
            p[3] = 255;
        }
    return f;
}

hostio::Image zoomed(const hostio::Image& f, int zoom)
{
    hostio::Image w(f.width * zoom, f.height * zoom);
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x)
            for (int c = 0; c < 4; ++c)
                w.pixel(x, y)[c] = f.pixel(x / zoom, y / zoom)[c];
    return w;
}

TEST(ShotMatchTest, AZoomedFrameMatchesAtItsZoom)
{
    hostio::Image frame = makeFrame(8, 6);
    for (int zoom : { 1, 2, 3 }) {
        ShotMatch m = matchShot(zoomed(frame, zoom), frame);
        EXPECT_EQ(m.zoom, zoom);
        EXPECT_EQ(m.differing, 0);
        EXPECT_EQ(m.compared, long(8 * 6 * zoom * zoom));
    }
}

TEST(ShotMatchTest, ColoursAreComparedAtTheDevicesDepth)
{
    hostio::Image frame = makeFrame(4, 4);
    hostio::Image window = zoomed(frame, 2);
    // Bits below 5-6-5 are not shown by the device.
    window.pixel(3, 3)[0] |= 0x07;
    // This pixel shows frame pixel 1, 1 with green 16; 19 >> 2 is still 4.
    window.pixel(3, 3)[1] |= 0x03;
    EXPECT_EQ(matchShot(window, frame).differing, 0);
    // One step of green is.
    window.pixel(5, 2)[1] ^= 0x04;
    // Pixel 5, 2 shows frame pixel 2, 1: green went from 20 to 16, so its 6-bit value fell from 5
    // to 4.
    ShotMatch m = matchShot(window, frame);
    EXPECT_EQ(m.differing, 1);
    EXPECT_EQ(m.firstX, 5);
    EXPECT_EQ(m.firstY, 2);
}

TEST(ShotMatchTest, APictureShiftedByOneWindowPixelDiffers)
{
    hostio::Image frame = makeFrame(6, 6);
    hostio::Image window = zoomed(frame, 3);
    hostio::Image shifted(window.width, window.height);
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
            for (int c = 0; c < 4; ++c)
                shifted.pixel(x, y)[c] = window.pixel(x > 0 ? x - 1 : 0, y)[c];
    // Window column 3 now holds frame column 0 where column 1 is expected. The size is unchanged,
    // so the zoom is still 3.
    EXPECT_GT(matchShot(shifted, frame).differing, 0);
}

TEST(ShotMatchTest, ARegionComparesOnlyTheWindowPixelsShowingIt)
{
    hostio::Image frame = makeFrame(8, 8);
    hostio::Image window = zoomed(frame, 2);
    window.pixel(0, 0)[0] ^= 0x80; // frame pixel 0, 0
    window.pixel(11, 9)[0] ^= 0x80; // frame pixel 5, 4
    // Frame rows 1 to 3 are window rows 2 to 7, which miss both changed pixels.
    EXPECT_EQ(matchShot(window, frame, FrameRegion { 1, 1, 8, 4 }).differing, 0);
    // Covers window columns 8 to 11 and rows 8 to 9, with the changed pixel in the last corner.
    ShotMatch m = matchShot(window, frame, FrameRegion { 4, 4, 6, 5 });
    EXPECT_EQ(m.compared, 2 * 1 * 4);
    EXPECT_EQ(m.differing, 1);
    EXPECT_EQ(m.firstX, 11);
    // Clipped to the frame.
    EXPECT_EQ(matchShot(window, frame, FrameRegion { 6, 6, 20, 20 }).compared, 2 * 2 * 4);
}

TEST(ShotMatchTest, SizesThatAreNoWholeMultipleDoNotMatch)
{
    hostio::Image frame = makeFrame(4, 4);
    struct Case {
        int w, h;
    } cases[] = { { 9, 8 }, { 8, 9 }, { 8, 12 }, { 0, 0 } };
    for (const Case& c : cases) {
        hostio::Image window(c.w, c.h);
        EXPECT_EQ(matchShot(window, frame).zoom, 0) << c.w << " x " << c.h;
    }
    EXPECT_EQ(matchShot(frame, hostio::Image()).zoom, 0);
}

TEST(ShotMatchTest, TheDifferencePictureMarksOnlyDifferingPixelsRed)
{
    hostio::Image frame = makeFrame(3, 3);
    hostio::Image window = zoomed(frame, 2);
    // Pixel 4, 1 shows frame pixel 2, 0, whose blue goes from 40 to 168.
    window.pixel(4, 1)[2] ^= 0x80;
    hostio::Image d = differences(window, frame, 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool red = d.pixel(x, y)[0] == 255 && d.pixel(x, y)[1] == 0 && d.pixel(x, y)[2] == 0;
            bool marked = x == 4 && y == 1;
            EXPECT_EQ(red && marked, marked) << x << ", " << y;
            if (!marked) {
                EXPECT_EQ(d.pixel(x, y)[1], frame.pixel(x / 2, y / 2)[1]);
            }
        }
}

} // namespace
