#pragma once

#include "game/tests/GameReplay.h"
#include "tools/autoplay/PlayRecord.h"
#include "tools/autoplay/ShotPlanner.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A player of the real game program that uses its input only. Called by the
// replay harness at every stop of the program's threads, it reads what the
// game shows (the state, the menus on screen, the ball, the pin, the wind,
// the aim, the club and the meter) and answers with keys, as a player at the
// device would: through the menus to a round, the club menu when the
// proposed club is not the one it wants, the left and right keys to turn the
// aim, select to start the swing and select again when the meter has reached
// the power it wants. It never writes the game's fields nor calls its
// methods.
//
// What it sees is reported through the harness (PlayRecord.h): every stroke,
// every hole's result panel and save file, every top-score screen, the next
// round's start, frames and virtual time; and a failure when it stops
// getting anywhere.
class Autoplayer {
public:
    // A stroke played on purpose into trouble: the first stroke of a hole.
    struct Detour {
        int32_t course, hole; // hole 0..17
        stroke::Outcome outcome; // the water or out of bounds
    };

    struct Options {
        // The first round: a new game on this course, or the saved round
        // resumed from the main menu.
        int32_t course = 0;
        bool resume = false;
        // Holes to finish; after the last result (and the top scores when it
        // ends a round) the player waits for the next hole and closes the
        // program.
        int32_t holes = 18;
        // The program directory, where the save file is read after each hole.
        std::string programDirectory;
        // Hash the pixel buffer of every frame into the report.
        bool hashFrames = false;
        // A picture of every result panel and top-score screen in the output
        // directory: rR-cC-hHH.png and rR-cC-top.png, R the round from 1.
        bool pictures = false;
        // Strokes played into the water or out of bounds on purpose.
        std::vector<Detour> detours;
        // Give up when no stroke has been played for this long (virtual ms),
        // or a hole takes more strokes than this.
        uint64_t patienceMs = 300000;
        int32_t mostStrokes = 40;
    };

    explicit Autoplayer(Options options);
    ~Autoplayer();

    // Runs the real program on the headless device as `profile`, from the
    // program directory in the options, with the player at its keys; shots,
    // the log and the sound go to outputDirectory. `script` may add lines of
    // input script (shots at given times, say).
    static PlayRecord play(
        const std::string& profile, const std::string& outputDirectory, Options options, const std::string& script = "");

    // The harness's player (GameReplay::Player).
    uint64_t operator()(Golf& game, uint64_t now, GameReplay::Report& out);

private:
    struct Shot;
    // A screen the player reads once and leaves with select.
    struct Visit {
        bool seen = false, read = false;
        uint64_t shownAt = 0;
    };

    void countFrame(Golf& g);
    void onTitle(Golf& g, uint64_t now);
    void onAiming(Golf& g, uint64_t now, GameReplay::Report& out);
    void onMeter(Golf& g, uint64_t now);
    void onResult(Golf& g, uint64_t now, GameReplay::Report& out);
    // True once, when the screen is to be read (and then left with select).
    bool readNow(Golf& g, uint64_t now, Visit& v);
    // A picture of the screen when the options ask for them.
    void picture(const std::string& what);
    // The stroke's plan beside where the ball is now.
    void reportStroke(Golf& g, GameReplay::Report& out);
    void onStateChange(Golf& g, int32_t from, uint64_t now, GameReplay::Report& out);
    void startShot(Golf& g);
    ShotPlanner::Situation situation(Golf& g);
    void loadHole(Golf& g);
    bool settled(Golf& g, uint64_t now);
    void press(Golf& g, int32_t gameKey, uint64_t now);
    void finish(GameReplay::Report& out, uint64_t now, const std::string& failure);
    // The time of an input given now in the recorded script.
    uint64_t scriptTime(uint64_t now) const;

    static constexpr uint64_t kNoTime = UINT64_MAX;

    Options m_options;
    bool m_done = false;
    // What was seen last.
    int32_t m_state = -1;
    uint32_t m_frameTick = 0;
    uint64_t m_frames = 0;
    uint64_t m_frameHash = 0;
    // The key last pressed: when, at which frame, and the aim mark's run then.
    uint64_t m_pressedAt = 0;
    uint32_t m_pressTick = 0;
    int32_t m_pressAimRun = -1;
    bool m_pressed = false;
    // Every key pressed, as lines of the host program's input script that
    // replay it at the same point of the program's run (scriptTime).
    std::string m_input;
    uint64_t m_lastCallTime = kNoTime;
    bool m_firstCallAtTime = false; // no thread has run yet at this time
    // The round.
    int32_t m_course = -1;
    int32_t m_hole = -1;
    int32_t m_holesFinished = 0;
    int32_t m_round = 1;
    int32_t m_strokes = 0; // swings and penalties the player counted on this hole
    int32_t m_penalties = 0;
    bool m_strokeInPlay = false; // swung, and not yet at an end
    // The result panel and the top scores.
    Visit m_resultVisit, m_topScoresVisit;
    uint64_t m_lastProgress = 0;
    // Wall time spent choosing strokes.
    std::chrono::steady_clock::duration m_planning {};
    // The hole's terrain and the stroke being prepared.
    std::string m_loadedFile;
    Ref<VpolyTerrain> m_terrain;
    std::unique_ptr<ShotModel> m_model;
    std::unique_ptr<ShotPlanner> m_planner;
    std::unique_ptr<Shot> m_shot;
};
