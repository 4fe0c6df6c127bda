// The packed picture library "golf" read through the game's own reader:
// every picture of the manifest is there with its type, size and hot spot,
// decodes, and matches the picture it was made from.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "assets/tests/DataFiles.h"
#include "hostio/Png.h"
#include "runtime/Files.h"
#include "sprites/Vilib.h"
#include "tools/piclib/Manifest.h"

using namespace gamedata;

namespace {

// The manifest as the library compiler reads it: a fault in it fails the test.
std::vector<piclib::ManifestEntry> readManifest()
{
    std::vector<piclib::ManifestEntry> entries;
    std::string error;
    EXPECT_TRUE(piclib::readManifest(GAME_DATA_MANIFEST, entries, error)) << error;
    return entries;
}

// A source picture with straight-alpha channels (empty when unreadable).
hostio::Image loadSource(const std::string& file)
{
    hostio::Image image;
    std::string error;
    EXPECT_TRUE(hostio::readPng(pictureSourceDir() + "/" + file, image, error)) << error;
    return image;
}

class GameLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(setProgramDirectory(dataDir().c_str()));
        m_library = create<Vilib>(nullptr, str("golf"));
    }
    Ref<Vilib> m_library;
};

} // namespace

TEST_F(GameLibrary, SpansSeveralPartFiles)
{
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/golf0.bin"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/golf1.bin")) << "the data fits one part: the reader's "
                                                                      "change of part is never used";
}

TEST_F(GameLibrary, HoldsEveryPictureOfTheManifestAsDrawn)
{
    std::vector<piclib::ManifestEntry> lines = readManifest();
    ASSERT_EQ(lines.size(), 78u);
    for (const piclib::ManifestEntry& m : lines) {
        SCOPED_TRACE("picture " + std::to_string(m.number) + " " + m.image);
        Ref<Vpicture> p = m_library->getPicture(m.number);
        ASSERT_TRUE(p);
        hostio::Image src = loadSource(m.image);
        ASSERT_GT(src.width, 0);
        EXPECT_EQ(p->m_type, uint8_t(m.type));
        EXPECT_EQ(p->m_width, src.width);
        EXPECT_EQ(p->m_height, src.height);
        EXPECT_EQ(p->m_hotX, m.hotX.resolve(src.width));
        EXPECT_EQ(p->m_hotY, m.hotY.resolve(src.height));
    }
}

TEST_F(GameLibrary, EveryPictureDecodesToItsSource)
{
    for (const piclib::ManifestEntry& m : readManifest()) {
        SCOPED_TRACE("picture " + std::to_string(m.number) + " " + m.image);
        Ref<Vpicture> p = m_library->loadPicture(m.number);
        ASSERT_TRUE(p);
        ASSERT_FALSE(p->m_pixels.isNull());
        hostio::Image src = loadSource(m.image);
        ASSERT_EQ(p->m_pixels.length(), src.width * src.height);
        double colourError = 0;
        int opaque = 0, badLevels = 0, worst = 0;
        for (int i = 0; i < src.width * src.height; ++i) {
            uint32_t word = uint32_t(p->m_pixels[i]);
            int level = int(word >> 29), alpha = src.rgba[size_t(i) * 4 + 3];
            // Level L stands for an opacity of L/8 (7 drawn fully opaque):
            // it follows the source's alpha to within one level.
            if (std::abs(level * 32 - std::min(alpha, 224)) > 32)
                ++badLevels;
            if (level == 7 && alpha == 255) {
                for (int c = 0; c < 3; ++c) {
                    int e = std::abs(int((word >> (16 - 8 * c)) & 255) - src.rgba[size_t(i) * 4 + c]);
                    colourError += e;
                    worst = std::max(worst, e);
                }
                opaque += 3;
            }
        }
        EXPECT_EQ(badLevels, 0) << "levels do not follow the alpha";
        if (opaque > 0) {
            // Run-coded colours keep 5 bits a channel, widened by a shift of
            // 3: no channel moves by more than 8. JPEG is lossy but close.
            if (m.type == 'r')
                EXPECT_LE(worst, 8) << "a colour drifts further than 15 bits allow";
            else
                EXPECT_LE(colourError / opaque, 12.0) << "colours drift";
        }
    }
}
