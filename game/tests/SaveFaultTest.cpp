// The save file under faults, at the level of the game: the real program
// saves while the file layer fails (a write cut short at every byte, a full
// disk, a read-only folder, a kill before the rename or in the middle of the
// write), or starts on a save file that is a directory or 0, 39, 40 or 41
// bytes long. A second start of the program then reads either the old or the
// new 40 bytes whole, with the settings and top scores they hold, reaches the
// main menu and starts a round.

#include "game/tests/GameReplay.h"

#include "game/Pictures.h"
#include "game/SaveBlock.h"
#include "runtime/Files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// What the file layer does to the saves of the first run. The forked
// program inherits these; the first probe installs the calls.
enum class Fault { None, WriteCut, FlushFull, DevFull, ReadOnly, KillBeforeRename, KillInWrite };
Fault s_fault = Fault::None;
int s_writes; // write calls so far in the program

std::size_t faultyWrite(const void* data, std::size_t size, std::size_t count, std::FILE* file)
{
    std::size_t n = size * count;
    if (s_fault == Fault::WriteCut) {
        // Save i stops after byte min(i, 39): every byte of the block once.
        std::size_t cut = std::size_t(std::min(s_writes++, saveblock::kSize - 1));
        errno = ENOSPC;
        return std::fwrite(data, 1, std::min(cut, n), file);
    }
    if (s_fault == Fault::KillInWrite) {
        std::fwrite(data, 1, std::min<std::size_t>(20, n), file);
        std::fflush(file);
        std::raise(SIGKILL);
    }
    return systemFileCalls().write(data, size, count, file);
}

const FileCalls& faultyCalls()
{
    static const FileCalls calls = {
        [](const char* path, const char* mode) -> std::FILE* {
            if (s_fault == Fault::ReadOnly) {
                errno = EACCES;
                return nullptr;
            }
            return systemFileCalls().open(path, mode);
        },
        faultyWrite,
        [](std::FILE* file) {
            if (s_fault == Fault::FlushFull) {
                errno = ENOSPC;
                return -1;
            }
            return systemFileCalls().sync(file);
        },
        systemFileCalls().close,
        [](const char* from, const char* to) {
            if (s_fault == Fault::KillBeforeRename)
                std::raise(SIGKILL);
            return systemFileCalls().rename(from, to);
        },
        systemFileCalls().remove,
        systemFileCalls().syncFolder,
    };
    return calls;
}

// The save the player had before the faults: a round on the second course
// after five holes, sound off and the female golfer, three top scores, and
// reserved bytes the game must carry along.
Bytes oldSave()
{
    Bytes b = savedRound(5, 24, 1, saveblock::kSoundOffBit | saveblock::kFemaleBit);
    for (int i = 6; i < 10; ++i)
        b[size_t(i)] = uint8_t(0xA0 + i);
    const int scores[][2] = { { 71, 0 }, { 80, 2 }, { 95, 1 } };
    for (int i = 0; i < 3; ++i) {
        b[size_t(12 + 4 * i)] = uint8_t(scores[i][0]);
        b[size_t(14 + 4 * i)] = uint8_t(scores[i][1]);
    }
    return b;
}

int word(const Bytes& b, int offset) { return b[size_t(offset)] | (b[size_t(offset) + 1] << 8); }

Bytes withWords(Bytes b, std::initializer_list<std::pair<int, int>> words)
{
    for (auto [offset, value] : words) {
        b[size_t(offset)] = uint8_t(value);
        b[size_t(offset) + 1] = uint8_t(value >> 8);
    }
    return b;
}

// The first run toggles sound 41 times (41 saves), then starts a round on
// the third course (one more save).
constexpr int kToggles = 41;
constexpr uint64_t kFirstToggle = 2500;
constexpr uint64_t kToggleGap = 100;

std::string bytesOnDisk(const std::string& path)
{
    std::error_code e;
    fs::file_status status = fs::symlink_status(path, e);
    if (fs::is_directory(status))
        return "directory";
    if (!fs::exists(status))
        return "none";
    if (!fs::is_regular_file(status))
        return "not a file"; // a link to a device would read for ever
    std::string bytes = readAll(path);
    return hexOf(Bytes(bytes.begin(), bytes.end()));
}

struct Case {
    const char* what;
    Fault fault;
    // The program directory before the first run: the old save file's bytes,
    // or a directory of that name (directory set), or /dev/full as the
    // temporary file.
    Bytes old;
    bool directory;
    // What the file holds after the first run: the old bytes or the block
    // the saves wrote.
    bool keepsOld;
    bool killed;
};

class SaveFaultTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        if (!m_dir.ready())
            GTEST_SKIP() << "the game's data files are not built";
        m_save = m_dir.path() + "/" + saveblock::kFileName;
        m_temporary = m_save + ".new";
    }
    void TearDown() override { s_fault = Fault::None; }

    ProgramDirectory m_dir;
    std::string m_save;
    std::string m_temporary;
};

TEST_P(SaveFaultTest, TheNextStartReadsTheOldOrTheNewBlockAndPlays)
{
    const Case& c = GetParam();
    if (c.directory)
        fs::create_directory(m_save);
    else
        m_dir.write(saveblock::kFileName, c.old);
    if (c.fault == Fault::DevFull)
        fs::create_symlink("/dev/full", m_temporary);

    // What set-up makes of the old file: the bytes it holds land at the
    // start of the block; only a whole block applies its settings.
    Bytes read(40, 0);
    if (!c.directory)
        std::copy_n(c.old.begin(), std::min<size_t>(c.old.size(), 40), read.begin());
    bool settingsApplied = !c.directory && c.old.size() >= 40;
    bool soundOffAtStart = settingsApplied && (read[4] & saveblock::kSoundOffBit);
    bool female = settingsApplied && (read[4] & saveblock::kFemaleBit);
    int flags = (soundOffAtStart ? 0 : saveblock::kSoundOffBit) | (female ? saveblock::kFemaleBit : 0);
    Bytes written = withWords(read, { { 0, 0 }, { 2, 0 }, { 4, flags }, { 10, 2 } });

    // The first run: the saves under the fault, the game going on.
    s_fault = c.fault;
    s_writes = 0;
    GameReplay first("pocketpc", m_dir.path());
    first.realTimeLimit(120);
    std::ostringstream script;
    for (int i = 0; i < kToggles; ++i)
        script << kFirstToggle + uint64_t(i) * kToggleGap << " char S\n";
    uint64_t t = kFirstToggle + kToggles * kToggleGap;
    script << t << " char N\n" << t + 500 << " key 3\n" << t + 3000 << " close\n";
    first.script(script.str());
    first.probe(0, [](Golf&, GameReplay::Report&) { setFileCalls(&faultyCalls()); });
    std::string save = m_save;
    for (int i = 0; i < kToggles; ++i)
        first.probe(kFirstToggle + uint64_t(i) * kToggleGap + kToggleGap / 2,
            [i, save](Golf&, GameReplay::Report& out) { out.add("disk" + std::to_string(i), bytesOnDisk(save)); });
    first.probe(t + 2500, [](Golf& g, GameReplay::Report& out) {
        out.add("state", g.m_state);
        out.add("sound", shownText(g.m_soundItem.get()));
        out.add("course", g.m_course);
        out.add("writes", s_writes);
    });
    GameReplay::Result r1 = first.run(m_dir.path() + "/run1");
    s_fault = Fault::None;

    std::string oldOnDisk = c.directory ? "directory" : hexOf(c.old);
    if (c.killed) {
        EXPECT_EQ(r1.signal, SIGKILL) << "the program died in its first save";
    } else {
        EXPECT_EQ(r1.exitCode, 0);
        EXPECT_EQ(r1.report["state"], "6") << "a failed save does not stop the round";
        EXPECT_EQ(r1.report["course"], "2");
        if (c.fault == Fault::WriteCut) {
            EXPECT_EQ(r1.report["writes"], std::to_string(kToggles + 1)) << "every save was cut";
        }
        EXPECT_EQ(r1.report["sound"], soundOffAtStart ? "Sound: on" : "Sound: off") << "the setting is in play";
        for (int i = 0; i < kToggles; ++i) {
            std::string disk = r1.report["disk" + std::to_string(i)];
            if (c.keepsOld) {
                EXPECT_EQ(disk, oldOnDisk) << "after save " << i;
            } else {
                EXPECT_EQ(disk.size(), 80u) << "after save " << i << ": 40 whole bytes";
            }
        }
    }
    std::string afterFirst = bytesOnDisk(m_save);
    EXPECT_EQ(afterFirst, c.keepsOld ? oldOnDisk : hexOf(written));
    if (!c.killed) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_temporary))) << "no temporary file is left behind";
    }

    // The second start: the menu over what the file holds, then a new round.
    Bytes disk(40, 0);
    bool whole = afterFirst.size() == 80;
    if (whole) {
        std::string bytes = readAll(m_save);
        disk.assign(bytes.begin(), bytes.end());
    }
    GameReplay second("pocketpc", m_dir.path());
    second.realTimeLimit(120);
    second.script("2500 char N\n3000 key 1\n5500 close");
    std::string temporary = m_temporary;
    second.probe(2400, [temporary](Golf& g, GameReplay::Report& out) {
        out.add("temporary", fs::exists(fs::symlink_status(temporary)) ? 1 : 0);
        out.add("block", hexOf(Bytes(g.m_saveBlock.data(), g.m_saveBlock.data() + 40)));
        out.add("menu", g.m_mainMenu->hasParent() ? 1 : 0);
        out.add("resume", g.m_canResume);
        out.add("soundOff", g.m_soundOff);
        out.add("golfer", g.m_golferBase);
    });
    second.probe(5000, [](Golf& g, GameReplay::Report& out) {
        out.add("state", g.m_state);
        out.add("hole", shownText(g.m_hudHole.get()));
        out.add("course", g.m_course);
    });
    GameReplay::Result r2 = second.run(m_dir.path() + "/run2");
    EXPECT_EQ(r2.exitCode, 0);
    EXPECT_EQ(r2.report["temporary"], "0") << "start-up removed what a killed save left, before any save";
    EXPECT_EQ(r2.report["block"], hexOf(disk)) << "the next start reads the 40 bytes on the disk";
    EXPECT_EQ(r2.report["menu"], "1");
    EXPECT_EQ(r2.report["resume"], whole && word(disk, 0) > 0 ? "1" : "0");
    EXPECT_EQ(r2.report["soundOff"], std::to_string(disk[4] & saveblock::kSoundOffBit));
    EXPECT_EQ(r2.report["golfer"],
        std::to_string(disk[4] & saveblock::kFemaleBit ? pictures::kFemaleGolfer : pictures::kMaleGolfer));
    EXPECT_EQ(r2.report["state"], "6") << "a round was started";
    EXPECT_EQ(r2.report["hole"], "Hole 1");
    EXPECT_EQ(r2.report["course"], "0");

    // Its save keeps the settings, the reserved bytes and the top scores.
    if (c.directory) {
        EXPECT_TRUE(fs::is_directory(m_save)) << "a directory in the way is left alone";
    } else {
        EXPECT_EQ(bytesOnDisk(m_save), hexOf(withWords(disk, { { 0, 0 }, { 2, 0 }, { 10, 0 } })));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_temporary))) << "the next save cleared the temporary file";
}

Bytes sized(size_t n)
{
    Bytes b = oldSave();
    b.resize(n, 0xEE);
    return b;
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest,
    ::testing::Values(Case { "a write failing at every byte", Fault::WriteCut, oldSave(), false, true, false },
        Case { "a full disk (every flush fails)", Fault::FlushFull, oldSave(), false, true, false },
        Case { "a full disk (dev-full as the temporary file)", Fault::DevFull, oldSave(), false, false, false },
        Case { "a read-only folder", Fault::ReadOnly, oldSave(), false, true, false },
        Case { "a kill before the rename", Fault::KillBeforeRename, oldSave(), false, true, true },
        Case { "a kill in the middle of the write", Fault::KillInWrite, oldSave(), false, true, true },
        Case { "a directory named as the save file", Fault::None, {}, true, true, false },
        Case { "a save file of 0 bytes", Fault::None, sized(0), false, false, false },
        Case { "a save file of 39 bytes", Fault::None, sized(39), false, false, false },
        Case { "a save file of 40 bytes", Fault::None, sized(40), false, false, false },
        Case { "a save file of 41 bytes", Fault::None, sized(41), false, false, false }),
    [](const ::testing::TestParamInfo<Case>& param) {
        // "a full disk (every flush fails)" becomes AFullDiskEveryFlushFails.
        std::string name;
        bool wordStart = true;
        for (const char* p = param.param.what; *p; ++p) {
            unsigned char ch = static_cast<unsigned char>(*p);
            if (std::isalnum(ch))
                name += wordStart ? char(std::toupper(ch)) : char(ch);
            wordStart = !std::isalnum(ch);
        }
        return name;
    });

} // namespace
