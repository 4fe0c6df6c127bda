// The sounds and the help text in the program directory, as the game reads
// them: the player takes the data size from bytes 40-43 and the sample size
// from byte 34 of a plain 44-byte header; the help text is word-wrapped by
// the game, so it must be plain paragraphs.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "assets/tests/DataFiles.h"

using namespace gamedata;

TEST(GameSounds, EachIsPlainPcmAt8000SamplesMonoWithDataAtByte44)
{
    int eightBit = 0;
    for (const char* name : kSounds) {
        std::vector<uint8_t> wav = readBytes(dataDir() + "/" + name + ".wav");
        ASSERT_GT(wav.size(), 44u) << name;
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ") << name;
        EXPECT_EQ(u16(wav, 20), 1u) << name << ": PCM";
        EXPECT_EQ(u16(wav, 22), 1u) << name << ": mono";
        EXPECT_EQ(u32(wav, 24), 8000u) << name;
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data") << name;
        uint32_t bits = wav[34];
        ASSERT_TRUE(bits == 8 || bits == 16) << name;
        EXPECT_EQ(u32(wav, 28), 8000 * bits / 8) << name;
        EXPECT_EQ(u32(wav, 40), wav.size() - 44) << name << ": the data runs to the end of the file";
        EXPECT_EQ(u32(wav, 40) % (bits / 8), 0u) << name;
        eightBit += bits == 8;
        // Something is audible, and short effects stay short.
        double seconds = double(u32(wav, 40)) / (8000 * bits / 8);
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, std::string(name) == "music" ? 8.0 : 1.5) << name;
        int peak = 0;
        for (size_t i = 44; i + bits / 8 <= wav.size(); i += bits / 8) {
            int v = bits == 8 ? (int(wav[i]) - 128) * 256 : int(int16_t(u16(wav, i)));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 8000) << name << " is too quiet";
        // Headroom for the mixer, which halves a sample that would overflow.
        EXPECT_LT(peak, 30000) << name << " is too loud to mix";
    }
    EXPECT_GE(eightBit, 1) << "at least one sound exercises the 8-bit path";
}

TEST(GameSounds, MusicIsAJingleOfAFewSeconds)
{
    std::vector<uint8_t> wav = readBytes(dataDir() + "/music.wav");
    ASSERT_GT(wav.size(), 44u);
    double seconds = double(u32(wav, 40)) / (8000 * wav[34] / 8);
    EXPECT_GE(seconds, 2.0);
    EXPECT_LE(seconds, 6.0);
}

TEST(HelpText, IsPlainAsciiParagraphsNamingTheKeys)
{
    std::vector<uint8_t> bytes = readBytes(dataDir() + "/help.txt");
    ASSERT_GT(bytes.size(), 500u);
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t c = bytes[i];
        ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "byte " << i << " is " << int(c);
    }
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("\n\n\n"), std::string::npos) << "paragraphs are separated by one blank line";
    // The keys as the game assigns them while aiming, on the map, in the club
    // menu and during the swing.
    for (const char* phrase : { "4 and 6", "2 and 8", "Press 1 for the club menu", "7 for the map",
             "5 or select to swing", "9 to go back to the main menu", "0 to show the key help",
             "Press 1 to zoom in and 3 to zoom out", "2, 4, 6 and 8 to scroll", "9 or 7 to go back",
             "# for the pitching wedge", "* for the putter", "press 7 or select", "Press 5 or select" })
        EXPECT_NE(text.find(phrase), std::string::npos) << "missing: " << phrase;
}

TEST(ProgramIcon, BothFilesAreInTheProgramDirectory)
{
    std::vector<uint8_t> ico = readBytes(dataDir() + "/fernhill.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(u16(ico, 2), 1u);
    EXPECT_EQ(u16(ico, 4), 4u);
    std::vector<uint8_t> bmp = readBytes(dataDir() + "/fernhill-icon.bmp");
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(u32(bmp, 18), 32u);
    EXPECT_EQ(u16(bmp, 28), 32u);
}
