#pragma once

#include "game/tests/GameReplay.h"

#include <cstdint>
#include <string>
#include <vector>

// What an autoplayed run saw, as the player reports it through the replay
// harness (one report entry per event, fields separated by '|') and as the
// test and the tool read it back.

// A finished hole: its result panel as shown and the save file after it.
struct HoleRecord {
    int32_t course = 0;
    int32_t hole = 0; // 0..17
    int32_t par = 0;
    int32_t counted = 0; // the strokes the player counted: swings and penalties
    int32_t penalties = 0; // of them, the water and out of bounds
    std::string headline, holeLine, strokesLine, roundLine, scoreLine;
    std::vector<uint8_t> save;
};

// A top-score screen: the round's course, the lines shown and the save file.
struct TopScoresRecord {
    int32_t course = 0;
    std::vector<std::string> lines;
    std::vector<uint8_t> save;
};

struct PlayRecord {
    std::vector<HoleRecord> holes;
    std::vector<TopScoresRecord> topScores;
    std::vector<std::string> strokes; // one line per stroke (verbose runs)
    // The hole that came up after the last one played (-1 when none did).
    int32_t nextCourse = -1, nextHole = -1;
    bool finished = false;
    std::string failure;
    uint64_t frames = 0, virtualMs = 0, frameHash = 0;
    uint64_t planningMs = 0; // wall time the player spent choosing strokes
    int exitCode = -1;

    // Reads a run's report back.
    static PlayRecord fromReport(const GameReplay::Report& report);
};

// Report entries, written by the player as things happen.
void reportHole(GameReplay::Report& out, const HoleRecord& h);
void reportTopScores(GameReplay::Report& out, const TopScoresRecord& t);

// The little-endian word at a byte offset of a save file; -1 past its end.
int32_t savedWord(const std::vector<uint8_t>& save, int32_t offset);
