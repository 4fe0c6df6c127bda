// The one WAV writer: the header the game's loader reads, for both sample
// sizes, and the 16-bit file the host records.

#include "hostio/Wav.h"
#include "hostio/tests/TempDir.h"

#include <gtest/gtest.h>

TEST(Wav, HeaderDescribesMonoPcmWithTheDataAtByte44)
{
    // The whole header of each case, written out: RIFF size, format chunk
    // (PCM, mono, rate, bytes a second, bytes a sample, bits), data size.
    struct Case {
        int rate, bits;
        size_t dataBytes;
        std::vector<uint8_t> header;
    };
    // Numbers are stored low byte first: 8000 is 0x1F40, so 0x40, 0x1F. The RIFF size is 36 plus
    // the data, 36 + 6 = 42 in the first case. Five data bytes stay five, with no padding byte,
    // and no samples still give a full header.
    const Case cases[] = {
        { 8000, 16, 6,
            { 'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40,
                0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 6, 0, 0, 0 } },
        { 8000, 8, 5,
            { 'R', 'I', 'F', 'F', 41, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40,
                0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 5, 0, 0, 0 } },
        { 22050, 16, 0,
            { 'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x22,
                0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.bits) + " bits");
        // Filled from 0xA0 upwards, so lost, moved or zeroed bytes show.
        std::vector<uint8_t> data(c.dataBytes);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(0xA0 + i);
        std::vector<uint8_t> wav = hostio::wavFile(c.rate, c.bits, data);
        // An ASSERT, because the slices below need at least 44 bytes.
        ASSERT_EQ(wav.size(), 44 + c.dataBytes);
        EXPECT_EQ(std::vector<uint8_t>(wav.begin(), wav.begin() + 44), c.header);
        EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 44, wav.end()), data);
    }
}

TEST(Wav, SixteenBitSamplesAreLittleEndianAndSigned)
{
    hostio_test::TempDir dir;
    std::string error;
    ASSERT_TRUE(hostio::writeWav(dir.file("r.wav"), 8000, { 1, -2, 32767, -32768 }, error)) << error;
    std::vector<uint8_t> wav = hostio_test::readBytes(dir.file("r.wav"));
    ASSERT_EQ(wav.size(), 44u + 8);
    // The file must hold exactly what wavFile returns for the same samples.
    EXPECT_EQ(wav, hostio::wavFile(8000, std::vector<int16_t> { 1, -2, 32767, -32768 }));
    // -2 is 0xFFFE, stored as FE FF, and -32768 is 0x8000, stored as 00 80. Together with 32767
    // this covers both ends of the range.
    EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 44, wav.end()),
        (std::vector<uint8_t> { 0x01, 0x00, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80 }));
}

TEST(Wav, AFileThatCannotBeWrittenIsAnError)
{
    hostio_test::TempDir dir;
    std::string error;
    // Missing folders on the way are not made, so the write fails.
    EXPECT_FALSE(hostio::writeWav(dir.file("no/such/folder.wav"), 8000, { 0 }, error));
    EXPECT_NE(error.find("folder.wav"), std::string::npos) << error;
}
