// The save file: the input is the file "fernhillgolf" in a program directory
// that holds the game's data files. A game object is made as start-up makes
// it (a 176 x 220 keypad phone, a virtual clock); its set-up reads the file
// and applies the settings, its first pass of the title screen copies the
// round words into the game and sets up the hole they name, and a save
// writes the block back through the game's file layer. Anything that does
// not hold is a finding (abort): settings from a whole block only, a round
// within the course and hole tables, the hole file of that round loaded, and
// after the save exactly the 40 bytes of the block on the disk, the game's
// words in it and every other byte as read. Then the round ends: its total
// goes into the top scores as read, which are shown and saved again.

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzGame.h"
#include "game/Courses.h"
#include "game/Golf.h"
#include "game/Pictures.h"
#include "game/SaveBlock.h"
#include "runtime/Vdisplay.h"
#include "sprites/GameKeys.h"
#include "sprites/Vfont.h"
#include "sprites/Vmenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef FERNHILL_FUZZ_GAME_DATA
#error "FERNHILL_FUZZ_GAME_DATA names the folder of the built data files"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 176;
constexpr int32_t kHeight = 220;
constexpr int32_t kEntryBytes = 4; // a top score: its total, then its course

void check(bool holds, const char* what) { fuzz::check(holds, "save", what); }

int32_t word(const std::vector<uint8_t>& b, int32_t offset) { return b[offset] | (b[offset + 1] << 8); }

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::linkGameData(FERNHILL_FUZZ_GAME_DATA);
    fuzz::writeProgramFile(saveblock::kFileName, data, size);
    // What set-up reads: the first 40 bytes, zeros after a short file.
    std::vector<uint8_t> read(saveblock::kSize, 0);
    std::memcpy(read.data(), data, std::min<size_t>(size, saveblock::kSize));
    bool whole = size >= size_t(saveblock::kSize);

    fuzz::startVirtualClock();
    Ref<fuzz::QuietDisplay> display = create<fuzz::QuietDisplay>(false);
    Ref<Golf> game = create<Golf>();
    game->setDisplay(display);
    game->setSize(kWidth, kHeight);
    game->m_pictures = create<Vilib>(display, str("golf"));
    game->init();

    int32_t flags = word(read, saveblock::kSettings);
    check(std::memcmp(game->m_saveBlock.data(), read.data(), read.size()) == 0, "the block is what the file holds");
    check(game->m_soundOff == (whole && (flags & saveblock::kSoundOffBit) ? 1 : 0), "sound follows bit 0");
    check(game->m_golferBase
            == (whole && (flags & saveblock::kFemaleBit) ? pictures::kFemaleGolfer : pictures::kMaleGolfer),
        "the golfer follows bit 1");

    // The title screen's first pass: the round words and the hole they name.
    game->runPass();
    int32_t hole = word(read, saveblock::kHolesPlayed), course = word(read, saveblock::kCourse);
    bool inTables = hole < kHolesPerCourse && course < kCourseCount;
    check(game->m_holesPlayed == (inTables ? hole : 0), "the round's hole");
    check(game->m_course == (inTables ? course : 0), "the round's course");
    check(game->m_roundStrokes == (inTables ? word(read, saveblock::kRoundStrokes) : 0), "the round's strokes");
    check(game->m_state == Golf::kStateTitle && game->m_mainMenu->hasParent(), "the main menu is up");
    std::string holeFile
        = std::string(courses::filePrefix(game->m_course)->chars()) + courses::holeFile(game->m_holesPlayed)->chars();
    check(game->m_holeFile && holeFile == game->m_holeFile->chars(), "the round's hole file is loaded");

    // A save: the block on the disk, with the game's words and the rest kept.
    game->saveState();
    std::vector<uint8_t> saved = fileBytes(fuzz::programDirectory() + saveblock::kFileName);
    check(saved.size() == size_t(saveblock::kSize), "the save file holds 40 bytes");
    check(std::memcmp(saved.data(), game->m_saveBlock.data(), saved.size()) == 0, "the file is the block");
    check(word(saved, saveblock::kHolesPlayed) == game->m_holesPlayed
            && word(saved, saveblock::kCourse) == game->m_course
            && word(saved, saveblock::kRoundStrokes) == (game->m_roundStrokes & 0xFFFF),
        "the round words are the game's");
    check(word(saved, saveblock::kSettings) == (whole ? flags & 3 : 0), "the settings word is the game's");
    for (int32_t i = 6; i < saveblock::kSize; ++i)
        check(i == saveblock::kCourse || i == saveblock::kCourse + 1 || saved[i] == read[i], "a byte kept as read");
    check(!fs::exists(fuzz::programDirectory() + saveblock::kFileName + ".new"), "no temporary file is left");

    // The round ends: its total goes into the table as read (unless it is
    // worse than all seven lines), which is shown and saved. Whatever the
    // table held, it keeps its other entries in their order, loses at most
    // its last one and nothing else changes.
    auto block = [&] {
        const uint8_t* b = game->m_saveBlock.data();
        return std::vector<uint8_t>(b, b + game->m_saveBlock.length());
    };
    std::vector<uint8_t> before = block();
    game->insertTopScore();
    std::vector<uint8_t> after = block();
    auto entry = [](const std::vector<uint8_t>& b, int32_t i) {
        size_t at = size_t(saveblock::kTopScores + kEntryBytes * i);
        return std::vector<uint8_t>(b.begin() + long(at), b.begin() + long(at) + kEntryBytes);
    };
    std::vector<uint8_t> made(kEntryBytes);
    made[0] = uint8_t(game->m_roundStrokes);
    made[1] = uint8_t(game->m_roundStrokes >> 8);
    made[2] = uint8_t(game->m_course);
    made[3] = uint8_t(game->m_course >> 8);
    int32_t at = 0;
    while (at < saveblock::kTopScoreEntries && entry(after, at) == entry(before, at) && entry(after, at) != made)
        ++at;
    if (at == saveblock::kTopScoreEntries) {
        // Left out: a round worse than every line; an empty line takes any.
        bool full = true;
        for (int32_t i = 0; i < saveblock::kTopScoreEntries; ++i)
            full = full && (entry(before, i)[0] | entry(before, i)[1]) != 0;
        check(full, "a table with an empty line takes the round");
    } else {
        check(entry(after, at) == made, "the round is in the table");
        for (int32_t i = at + 1; i < saveblock::kTopScoreEntries; ++i)
            check(entry(after, i) == entry(before, i - 1), "the entries below the round move down by one");
    }
    int32_t tableEnd = saveblock::kTopScores + kEntryBytes * saveblock::kTopScoreEntries;
    for (int32_t i = 0; i < saveblock::kSize; ++i)
        check((i >= saveblock::kTopScores && i < tableEnd) || after[size_t(i)] == before[size_t(i)],
            "only the table changes");
    game->keyDown(gamekey::kSelect);
    game->keyUp(gamekey::kSelect);
    game->showTopScores();
    game->saveState();
    check(fileBytes(fuzz::programDirectory() + saveblock::kFileName) == block(),
        "the file is the block with the round in the table");

    game->removeTree();
    game = nullptr;
    display = nullptr;
    setDefaultFont(nullptr);
    setIconLibrary(nullptr);
    setPocketPc(false);
    fuzz::stopVirtualClock();
    return 0;
}
