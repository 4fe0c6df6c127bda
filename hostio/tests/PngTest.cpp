// The tools' PNG reader and writer: pictures survive a round trip exactly,
// files are reproducible, and damaged or hostile files are refused with a
// reason instead of crashing.

#include "hostio/Png.h"
#include "hostio/tests/TempDir.h"

#include <gtest/gtest.h>

#include <zlib.h>

using hostio::Image;
using hostio_test::TempDir;

namespace {

// Every channel value appears, transparent pixels with colour included.
Image pattern(int w, int h)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            // The casts keep the low 8 bits: at x = 36, y = 28 the sum is 280, stored as 24.
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(y * 13);
            p[2] = uint8_t(x ^ y);
            // Alpha grows by 3 from pixel to pixel in row order. As 3 and 256 share no factor, any
            // 256 pixels in a row take every alpha value, 0 and 255 included.
            p[3] = uint8_t((x + y * w) * 3);
        }
    return image;
}

} // namespace

TEST(Png, RoundTripKeepsEveryChannelAndTheRgbFormDropsOnlyAlpha)
{
    TempDir dir;
    Image source = pattern(37, 29);
    std::string error;
    ASSERT_TRUE(hostio::writePng(dir.file("a.png"), source, error)) << error;
    Image back;
    ASSERT_TRUE(hostio::readPng(dir.file("a.png"), back, error)) << error;
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 29);
    EXPECT_EQ(back.rgba, source.rgba);

    // The same picture without its alpha. back still holds the first picture here, so the second
    // read also has to replace old contents.
    ASSERT_TRUE(hostio::writePng(dir.file("b.png"), source, error, hostio::PngChannels::Rgb)) << error;
    ASSERT_TRUE(hostio::readPng(dir.file("b.png"), back, error)) << error;
    ASSERT_EQ(back.rgba.size(), source.rgba.size());
    // Four bytes a pixel with alpha last: bytes 3, 7, 11 and so on must read back as 255, the
    // others unchanged.
    for (size_t i = 0; i < source.rgba.size(); ++i)
        EXPECT_EQ(back.rgba[i], i % 4 == 3 ? 255 : source.rgba[i]) << "byte " << i;
    EXPECT_TRUE(back.opaque());
    // The pattern's first pixel has alpha 0.
    EXPECT_FALSE(source.opaque());
}

TEST(Png, TheSamePictureGivesTheSameBytes)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(hostio::writePng(dir.file("1.png"), pattern(20, 10), error));
    ASSERT_TRUE(hostio::writePng(dir.file("2.png"), pattern(20, 10), error));
    // Whole files are compared, so a time stamp or any other varying byte in one of them would
    // fail the test.
    EXPECT_EQ(hostio_test::readBytes(dir.file("1.png")), hostio_test::readBytes(dir.file("2.png")));
}

TEST(Png, FrameWordsBecomeOpaqueColoursWhateverTheTopByte)
{
    // The top bytes differ (0x7F and 0x00), yet both pixels must get alpha 255. The rest of each
    // word is red, green, blue from high to low: 0x123456 gives 0x12, 0x34, 0x56.
    const int32_t frame[2] = { int32_t(0x7F123456), int32_t(0x00ABCDEF) };
    Image image = hostio::imageFromFrame(frame, 2, 1);
    EXPECT_EQ(image.rgba, (std::vector<uint8_t> { 0x12, 0x34, 0x56, 255, 0xAB, 0xCD, 0xEF, 255 }));
}

TEST(Png, RefusesWhatItCannotWrite)
{
    TempDir dir;
    std::string error;
    // The folder "none" is never made, so the file cannot be created, and the reason has to name
    // the path.
    EXPECT_FALSE(hostio::writePng(dir.file("none/x.png"), pattern(2, 2), error));
    EXPECT_NE(error.find("none/x.png"), std::string::npos) << error;
    Image broken(4, 4);
    // 4 x 4 pixels need 64 bytes. With 10 left, the stated size no longer matches the data, and a
    // writer that relied on the size would read past the end.
    broken.rgba.resize(10);
    EXPECT_FALSE(hostio::writePng(dir.file("short.png"), broken, error));
    EXPECT_FALSE(hostio::writePng(dir.file("empty.png"), Image(), error));
}

TEST(Png, DamagedFilesAreRefusedWithTheirName)
{
    TempDir dir;
    std::string error;
    ASSERT_TRUE(hostio::writePng(dir.file("good.png"), pattern(16, 16), error));
    std::vector<uint8_t> good = hostio_test::readBytes(dir.file("good.png"));

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0xFF; // the data's checksum no longer matches
    // The damage ranges from no bytes at all to one changed byte. The first 8 bytes of a PNG file
    // are its signature, so "signature.png" starts correctly and then has no header chunk.
    std::vector<Case> cases = {
        { "empty.png", {} },
        { "text.png", { 'n', 'o', 't', ' ', 'p', 'n', 'g' } },
        { "signature.png", std::vector<uint8_t>(good.begin(), good.begin() + 8) },
        { "truncated.png", truncated },
        { "flipped.png", flipped },
    };
    for (const Case& c : cases) {
        hostio_test::writeBytes(dir.file(c.name), c.bytes);
        // Starts with pixels in it, so that finding it empty afterwards shows that a failed read
        // clears the picture.
        Image image(3, 3);
        // Cleared for each case, so a name found in it cannot come from an earlier one.
        error.clear();
        EXPECT_FALSE(hostio::readPng(dir.file(c.name), image, error)) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
    }
    Image image;
    EXPECT_FALSE(hostio::readPng(dir.file("missing.png"), image, error));
}

TEST(Png, AHeaderClaimingAHugePictureIsRefusedBeforeAnyAllocation)
{
    // A small picture whose header is changed to claim 100000 x 100000 pixels
    // (its checksum made right again): the reader must not try to allocate
    // 40 GB for it.
    TempDir dir;
    std::string error;
    ASSERT_TRUE(hostio::writePng(dir.file("small.png"), pattern(4, 4), error));
    std::vector<uint8_t> bytes = hostio_test::readBytes(dir.file("small.png"));
    // Confirms the offsets used below: 8 bytes of signature and 4 of chunk length come before the
    // type at byte 12. Width follows at 16 and height at 20.
    ASSERT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    for (size_t at : { size_t(16), size_t(20) }) {
        const uint32_t huge = 100000;
        // PNG numbers are stored high byte first: 100000 is 0x000186A0, written as 00 01 86 A0.
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(huge >> (24 - 8 * i));
    }
    uLong crc = crc32(0, bytes.data() + 12, 17); // over the chunk type and its 13 bytes
    // The checksum follows the 13 header bytes, at 16 + 13 = 29. Left as it was, it would get the
    // file refused as damaged before its size mattered.
    for (int i = 0; i < 4; ++i)
        bytes[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    hostio_test::writeBytes(dir.file("huge.png"), bytes);
    Image image;
    EXPECT_FALSE(hostio::readPng(dir.file("huge.png"), image, error));
    // The reason is checked too, since a refusal for some other fault would prove nothing about
    // the size limit.
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
}
