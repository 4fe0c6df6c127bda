// Every sound loads through the host program's own loader into the 16-bit
// samples the mixer plays, the 8-bit one widened.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "assets/tests/DataFiles.h"
#include "shell/Vsound.h"

using namespace gamedata;

TEST(GameSoundsLoad, EachLoadsAsSixteenBitSamples)
{
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        std::string path8 = dataDir() + "/" + name + ".wav";
        std::vector<uint8_t> wav = readBytes(path8);
        ASSERT_GT(wav.size(), 44u);
        std::u16string path(path8.begin(), path8.end());
        ASSERT_LT(path.size(), size_t(kPathCapacity));
        Vsound sound {};
        sound.load(path.c_str());
        uint32_t dataBytes = u32(wav, 40);
        int bits = wav[34];
        ASSERT_TRUE(sound.m_samples);
        EXPECT_EQ(uint32_t(sound.m_size), bits == 8 ? 2 * dataBytes : dataBytes);
        // The first sample as the mixer sees it equals the file's.
        int16_t first = int16_t(sound.m_samples[0] | (sound.m_samples[1] << 8));
        int expected = bits == 8 ? (int(wav[44]) - 128) * 256 : int(int16_t(u16(wav, 44)));
        EXPECT_EQ(first, expected);
        std::free(sound.m_samples);
    }
}
