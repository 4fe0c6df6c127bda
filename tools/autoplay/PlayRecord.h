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

// A stroke as the player chose it, what it expected and what the game did.
// Outcomes are "rest", "holed", "water", "out" and "endless" (predicted: the
// ball would never stop, a safety bound) or "flying" (the game: the stroke had not ended).
struct StrokeRecord {
    int32_t course = 0, hole = 0, number = 0; // number: the stroke on the hole, from 1
    int32_t club = 0, power = 0, aim = 0; // power: the meter's value, 0 .. 6553600
    int32_t windSpeed = 0, windDir = 0;
    std::string predicted, outcome;
    int32_t predictedX = 0, predictedZ = 0; // fixed point
    int32_t x = 0, z = 0; // the ball when the stroke ended (back at the lie after a penalty)

    // The game's flight ended where the player expected.
    bool asPredicted() const;
    // One line: "c0 h1 s1 1W-250 power 200 aim 32726 wind 1024/16 predicted rest 87.1,235.7 game rest 87.1,235.7".
    std::string text() const;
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
    std::vector<StrokeRecord> strokes;
    // The hole that came up after the last one played (-1 when none did).
    int32_t nextCourse = -1, nextHole = -1;
    bool finished = false;
    std::string failure;
    uint64_t frames = 0, virtualMs = 0, frameHash = 0;
    uint64_t planningMs = 0; // wall time the player spent choosing strokes
    // The player's keys and the closing of the program as an input script
    // of the host program (docs/host-program.md): the same run replayed.
    std::string input;
    int exitCode = -1;

    // Reads a run's report back.
    static PlayRecord fromReport(const GameReplay::Report& report);
};

// Report entries, written by the player as things happen.
void reportHole(GameReplay::Report& out, const HoleRecord& h);
void reportTopScores(GameReplay::Report& out, const TopScoresRecord& t);
void reportStroke(GameReplay::Report& out, const StrokeRecord& s);

// The little-endian word at a byte offset of a save file; -1 past its end.
int32_t savedWord(const std::vector<uint8_t>& save, int32_t offset);
