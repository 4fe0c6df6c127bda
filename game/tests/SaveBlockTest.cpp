// The 40-byte saved state: its words, the file's bytes after each save, and
// how set-up reads a missing, short, damaged or over-long file.

#include "game/SaveBlock.h"
#include "game/tests/GameFixture.h"

#include "game/Pictures.h"
#include "runtime/Files.h"

#include <cerrno>

namespace {

// Builds a 40-byte block that is zero except for the given { offset, value } words, stored low
// byte first: { 4, 3 } sets byte 4 to 3 and byte 5 to 0. Offsets are not checked, so 38 is the
// highest that fits.
std::vector<uint8_t> block(std::initializer_list<std::pair<int, int>> words)
{
    std::vector<uint8_t> b(40, 0);
    for (auto [offset, value] : words) {
        b[size_t(offset)] = uint8_t(value);
        b[size_t(offset) + 1] = uint8_t(value >> 8);
    }
    return b;
}

// Decodes the bytes by itself instead of through getSavedWord, so a mistake in the game's own
// reader cannot hide one in the file. The result is 0 to 65535.
int word(const std::vector<uint8_t>& b, int offset) { return b[size_t(offset)] | (b[size_t(offset) + 1] << 8); }

class SaveBlockTest : public GameTest { };

TEST_F(SaveBlockTest, WordsAreUnsignedLittleEndianModulo65536)
{
    Golf& g = bind(240, 320, true);
    g.setSavedWord(10, 0x1234);
    EXPECT_EQ(g.m_saveBlock[10], 0x34);
    EXPECT_EQ(g.m_saveBlock[11], 0x12);
    EXPECT_EQ(g.getSavedWord(10), 0x1234);
    // 70000 leaves 4464, or 0x1170, in bytes 38 and 39, the last word of the block.
    g.setSavedWord(38, 70000); // only the low 16 bits are kept
    EXPECT_EQ(g.getSavedWord(38), 70000 - 65536);
    g.setSavedWord(2, -1);
    EXPECT_EQ(g.getSavedWord(2), 0xFFFF) << "read back unsigned";
}

TEST_F(SaveBlockTest, SaveStateWritesTheRoundTheSettingsAndKeepsTheRest)
{
    Golf& g = bind(240, 320, true);
    for (int i = 6; i < 10; ++i)
        g.m_saveBlock[i] = uint8_t(0xA0 + i); // reserved: written back as read
    g.setSavedWord(12, 80); // a top score
    g.setSavedWord(14, 2);
    g.m_holesPlayed = 5;
    g.m_roundStrokes = 24;
    g.m_course = 1;
    g.m_soundOff = 1;
    g.m_golferBase = pictures::kFemaleGolfer;
    // Words 0, 2, 4 and 10 are filled from the fields set above; the reserved bytes and the score
    // words were put straight into the block and have to come through untouched.
    g.saveState();
    std::vector<uint8_t> b = savedBytes();
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(word(b, 0), 5);
    EXPECT_EQ(word(b, 2), 24);
    EXPECT_EQ(word(b, 4), 3) << "sound off and the female golfer";
    EXPECT_EQ(word(b, 10), 1);
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(b[size_t(i)], 0xA0 + i);
    EXPECT_EQ(word(b, 12), 80);
    EXPECT_EQ(word(b, 14), 2);
    for (int i = 16; i < 40; ++i)
        EXPECT_EQ(b[size_t(i)], 0);

    // Saving the defaults has to clear both flag bits again, taking word 4 from 3 back to 0.
    g.m_soundOff = 0;
    g.m_golferBase = pictures::kMaleGolfer;
    g.saveState();
    EXPECT_EQ(word(savedBytes(), 4), 0);
}

struct SaveCase {
    const char* what;
    std::vector<uint8_t> file; // empty: no file
    bool soundOff;
    int32_t golferBase;
    int32_t blockWord0; // what the block holds after reading
};

// GameTest already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SaveFileReadTest : public GameTest, public ::testing::WithParamInterface<SaveCase> { };

TEST_P(SaveFileReadTest, SetUpAppliesTheSettingsOfAWholeBlockOnly)
{
    const SaveCase& c = GetParam();
    // The file has to be in place before start(), whose set-up reads it.
    if (!c.file.empty())
        writeSave(c.file);
    Golf& g = start(240, 320, true);
    EXPECT_EQ(g.m_soundOff != 0, c.soundOff) << c.what;
    EXPECT_EQ(g.m_golferBase, c.golferBase) << c.what;
    EXPECT_EQ(g.getSavedWord(0), c.blockWord0) << c.what;
    EXPECT_EQ(g.m_holesPlayed, 0) << "the round is applied by the title screen";
    EXPECT_EQ(g.m_canResume, 0);
}

std::vector<uint8_t> longFile()
{
    std::vector<uint8_t> b = block({ { 0, 4 }, { 4, 1 } });
    b.resize(100, 0xFF); // the bytes after the block are never read
    return b;
}

// The six-byte case separates the two rules: its word 4 is 3, yet sound stays on and the golfer
// male because the block is not whole, while word 0 still arrives as 9.
INSTANTIATE_TEST_SUITE_P(Files, SaveFileReadTest,
    ::testing::Values(SaveCase { "no file", {}, false, pictures::kMaleGolfer, 0 },
        SaveCase { "word 4 = 3", block({ { 0, 7 }, { 4, 3 } }), true, pictures::kFemaleGolfer, 7 },
        SaveCase { "flags 2", block({ { 4, 2 } }), false, pictures::kFemaleGolfer, 0 },
        SaveCase { "flags 1", block({ { 4, 1 } }), true, pictures::kMaleGolfer, 0 },
        SaveCase { "short: 6 bytes", { 9, 0, 2, 0, 3, 0 }, false, pictures::kMaleGolfer, 9 },
        SaveCase { "over-long", longFile(), true, pictures::kMaleGolfer, 4 }));

TEST_F(SaveBlockTest, AShortFileFillsTheStartOfTheBlockOnly)
{
    // Seven bytes end in the middle of a word, so byte 6 is filled and byte 7 stays zero.
    writeSave({ 9, 0, 2, 0, 3, 0, 0xAB });
    Golf& g = start(240, 320, true);
    EXPECT_EQ(g.getSavedWord(0), 9);
    EXPECT_EQ(g.m_saveBlock[6], 0xAB);
    for (int i = 7; i < 40; ++i)
        EXPECT_EQ(g.m_saveBlock[i], 0) << i;
}

// A save that cannot be written changes nothing on the disk: the old 40
// bytes stay, and the game goes on with the block in memory.
int s_failAfter = -1;

TEST_F(SaveBlockTest, AFailedSaveKeepsTheOldFileAndTheBlockInMemory)
{
    Golf& g = bind(240, 320, true);
    g.m_holesPlayed = 3;
    g.saveState();
    std::vector<uint8_t> before = savedBytes();
    ASSERT_EQ(word(before, 0), 3);

    // The table is installed by pointer, so it is static. Its write entry is a plain function
    // pointer, which a capturing lambda cannot become; hence the limit sits in s_failAfter.
    static FileCalls full;
    full = systemFileCalls();
    full.write = [](const void* data, std::size_t size, std::size_t count, std::FILE* file) {
        errno = ENOSPC;
        return systemFileCalls().write(data, size, std::min<std::size_t>(count, std::size_t(s_failAfter)), file);
    };
    // Stops at 39, since a limit of 40 would let the whole block through and the save would
    // succeed.
    for (s_failAfter = 0; s_failAfter < 40; ++s_failAfter) {
        setFileCalls(&full);
        // Differs from the 3 on the disk, so any byte of the new block reaching the file would
        // show in the comparison.
        g.m_holesPlayed = 4;
        g.saveState();
        setFileCalls(nullptr);
        EXPECT_EQ(savedBytes(), before) << "failing at byte " << s_failAfter;
    }
    EXPECT_EQ(g.getSavedWord(0), 4) << "the block in memory has the new round";
    g.saveState();
    EXPECT_EQ(word(savedBytes(), 0), 4) << "the next good save writes it";
}

} // namespace
