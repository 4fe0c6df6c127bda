#pragma once

#include <cstdint>

// The saved state: one block of 40 bytes that is both the game object's
// m_saveBlock and, byte for byte, the save file "fernhillgolf" in the program
// directory (no header, no checksum, no other settings file). The block is
// read once at set-up and written whole after every hole, when a course is
// chosen for a new round, when the golfer is switched and when sound is
// switched on or off.
//
// Twenty unsigned 16-bit little-endian words, addressed by the byte offset of
// their low byte; values are stored modulo 65536:
//
//   offset  size     meaning
//   0       u16      holes completed in the round in progress (0..17): the
//                    index of the next hole to play; 0 after a finished round
//   2       u16      strokes of that round before the next hole
//   4       u16      settings: bit 0 sound off, bit 1 female golfer, other
//                    bits 0
//   6       4 bytes  reserved: written back exactly as read (0 in a new block)
//   10      u16      course index of the round (0..2)
//   12      7 x 4    top scores, entry i at 12 + 4 i: u16 total strokes of
//                    the round (0 = empty), u16 course index; best first
//
// Reading: a missing file leaves the block all zeros (sound on, male golfer,
// no round, course 0, empty top scores). A file shorter than 40 bytes puts
// what it holds at the start of the block, but the settings word is then not
// applied. Only the first 40 bytes of a longer file are read. The round words
// are applied by the title screen, not at set-up.
//
// Writing: the whole block goes to a temporary file beside the save file,
// which then replaces it (runtime/Files.h, writeFile), so a save cut short
// by a crash, a kill or a full disk leaves the previous 40 bytes whole. A save
// that cannot be written is ignored: play goes on with the block in memory.
namespace saveblock {

constexpr const char* kFileName = "fernhillgolf";
constexpr int32_t kSize = 40;

constexpr int32_t kHolesPlayed = 0;
constexpr int32_t kRoundStrokes = 2;
constexpr int32_t kSettings = 4;
constexpr int32_t kCourse = 10;
constexpr int32_t kTopScores = 12;
constexpr int32_t kTopScoreEntries = 7;

constexpr int32_t kSoundOffBit = 1;
constexpr int32_t kFemaleBit = 2;

} // namespace saveblock
