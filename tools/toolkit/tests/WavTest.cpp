// The one WAV writer: the header the game's loader reads, for both sample
// sizes, and the 16-bit file the host records.

#include "tools/toolkit/Wav.h"
#include "tools/toolkit/tests/ToolkitTestDir.h"

#include <gtest/gtest.h>

namespace {

// Reads go through at(), so an offset past the end throws and fails the test.
uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

} // namespace

TEST(Wav, HeaderDescribesMonoPcmWithTheDataAtByte44)
{
    struct Case {
        int rate, bits;
        size_t dataBytes;
    };
    // Covers both sample sizes, an odd number of data bytes and an empty data chunk.
    for (const Case c : { Case { 8000, 16, 6 }, Case { 8000, 8, 5 }, Case { 22050, 16, 0 } }) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.bits) + " bits");
        std::vector<uint8_t> data(c.dataBytes);
        // Rising values from 0xA0 make a shifted, swapped or missing byte show in the final
        // comparison.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(0xA0 + i);
        std::vector<uint8_t> wav = toolkit::wavFile(c.rate, c.bits, data);
        ASSERT_EQ(wav.size(), 44 + c.dataBytes);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        // The RIFF size leaves out the first 8 bytes: with 6 data bytes the file has 50 and the
        // field says 42.
        EXPECT_EQ(u32(wav, 4), wav.size() - 8);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32(wav, 16), 16u);
        EXPECT_EQ(u16(wav, 20), 1u); // PCM
        EXPECT_EQ(u16(wav, 22), 1u); // mono
        EXPECT_EQ(u32(wav, 24), uint32_t(c.rate));
        // Bytes per second, then bytes per sample: 16 bits at 8000 Hz give 16000 and 2.
        EXPECT_EQ(u32(wav, 28), uint32_t(c.rate * c.bits / 8));
        EXPECT_EQ(u16(wav, 32), uint32_t(c.bits / 8));
        EXPECT_EQ(u16(wav, 34), uint32_t(c.bits));
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        EXPECT_EQ(u32(wav, 40), c.dataBytes);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), wav.begin() + 44));
    }
}

TEST(Wav, SixteenBitSamplesAreLittleEndianAndSigned)
{
    toolkit_test::TempDir dir;
    std::string error;
    // The samples include both ends of the 16-bit range.
    ASSERT_TRUE(toolkit::writeWav(dir.file("r.wav"), 8000, { 1, -2, 32767, -32768 }, error)) << error;
    std::vector<uint8_t> wav = toolkit_test::readBytes(dir.file("r.wav"));
    ASSERT_EQ(wav.size(), 44u + 8);
    // The file on disk must match the bytes built in memory.
    EXPECT_EQ(wav, toolkit::wavFile(8000, std::vector<int16_t> { 1, -2, 32767, -32768 }));
    // -2 is 0xFFFE and is stored as FE FF; -32768 is 0x8000 and is stored as 00 80.
    EXPECT_EQ(std::vector<uint8_t>(wav.begin() + 44, wav.end()),
        (std::vector<uint8_t> { 0x01, 0x00, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80 }));
}

TEST(Wav, AFileThatCannotBeWrittenIsAnError)
{
    toolkit_test::TempDir dir;
    std::string error;
    // The parent folders do not exist, so the file cannot be opened.
    EXPECT_FALSE(toolkit::writeWav(dir.file("no/such/folder.wav"), 8000, { 0 }, error));
    EXPECT_NE(error.find("folder.wav"), std::string::npos) << error;
}
