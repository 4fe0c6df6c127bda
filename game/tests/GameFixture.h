#pragma once

#include "game/Golf.h"
#include "game/tests/TestData.h"

#include "runtime/Vdisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The display a test game is bound to: it counts presented rectangles,
// records the sounds asked for and the exit code, and names the platform.
class RecordingDisplay : public Vdisplay {
public:
    explicit RecordingDisplay(bool pocketPc);
    void repaint(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    bool playWave(Ref<String> name) override;
    Ref<String> platformName() override;
    void exitProgram(int32_t code) override;

    bool m_pocketPc;
    int m_repaints = 0;
    int m_exitCode = -1;
    std::vector<std::string> m_sounds;
};

// A picture library that has to evict pictures as soon as more than a few
// golfer pictures are decoded (the hand moves, as an eviction does): a
// device short of memory.
class ScarceLibrary : public Vilib {
public:
    explicit ScarceLibrary(Ref<Vdisplay> display);
    Ref<Vpicture> loadPicture(int32_t n) override;
    int m_golferLoads = 0;
};

// The virtual millisecond clock of the in-process tests (runtime/Clock.h):
// sleeping moves it and delivers the input scheduled up to the new time.
namespace testclock {
uint32_t now();
void set(uint32_t ms);
// Runs action when the clock reaches ms (at the first sleep that gets there).
void at(uint32_t ms, std::function<void()> action);
} // namespace testclock

// A Golf as start-up makes it (display, size, picture library, set-up) in a
// temporary program directory that holds the built data files, on the
// virtual clock. Tests that need the data files skip when they are missing
// (the data are built by the host build; FERNHILL_GAME_DATA may point there).
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game of a screen, set up as the game thread's first pass does it.
    Golf& start(int32_t width, int32_t height, bool pocketPc);
    // The game before set-up: bound and sized, nothing else. A game made
    // before in the same test is taken apart.
    Golf& bind(int32_t width, int32_t height, bool pocketPc);
    // The game object bind() makes; a test may make one that records.
    virtual Ref<Golf> makeGame() { return create<Golf>(); }
    // Sets up and shows a hole as starting it from the state machine does,
    // with the terrain view made first.
    void playHole(int32_t course, int32_t hole);

    // The aiming screen of a hole on a 240 x 320 Pocket PC, its key bar put
    // away and the screen drawn.
    Golf& onHole(int32_t course, int32_t hole);
    // The ball, body and sprite, still on the ground at a course point.
    void placeBall(int32_t x, int32_t z);
    // A point of the loaded map of a ground kind, scanning from the top in
    // steps of 4 pixels; false when there is none.
    bool findGround(int32_t kind, int32_t& x, int32_t& z);

    // Input as the window thread gives it.
    void press(int32_t key);
    void tap(int32_t x, int32_t y);
    void drag(int32_t dx, int32_t dy);
    // Runs the game's state loop for ms of virtual time, then stops it.
    void runFor(uint32_t ms);
    // Runs passes of the state loop until the state is the given one (at
    // most ms of virtual time); true when it got there.
    bool runUntilState(int32_t state, uint32_t ms);
    // One pass of the state loop (handler, render, frame wait).
    void pass();
    // Stops a state loop that runs more than kGuardMs past end.
    void guard(uint32_t end);
    void unguard();
    // True when the guard stopped a loop since the last call.
    bool stoppedByGuard();
    static constexpr uint32_t kGuardMs = 60000;

    // The save file of the program directory: its bytes, or writes them.
    std::vector<uint8_t> savedBytes() const;
    void writeSave(const std::vector<uint8_t>& bytes) const;
    bool saveExists() const;

    std::unique_ptr<ProgramDirectory> m_program;
    std::string m_dir;
    Ref<Golf> m_game;
    Ref<RecordingDisplay> m_display;
};

// What a menu shows, item by item (the text on a button counts), and the
// text of its selection ("" when none).
std::vector<std::string> menuTexts(Vmenu& menu);
std::string selectedText(Vmenu& menu);
// The keys (tags) of a menu's items in order.
std::string menuKeys(Vmenu& menu);
std::string textOf(Vtext& text);
// The text with its number field, as the line reads on the screen.
std::string lineOf(Vtext& text);
