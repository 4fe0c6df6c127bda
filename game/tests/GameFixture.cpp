/*
 * Runs a Golf object inside the test process on a clock that moves when something sleeps. SetUp
 * installs the clock functions, start() binds a display and sets the game up, and the pass helpers
 * call runPass() between guard() and unguard(). A sleep in a pass steps the time, delivers
 * scheduled input and may suspend a game that overruns its deadline. The clock, event queue and
 * guard are file-wide state, so SetUp resets them and one game runs at a time.
 */
#include "game/tests/GameFixture.h"

#include "game/Pictures.h"

#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "sprites/Vfont.h"
#include "sprites/Vmenu.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

RecordingDisplay::RecordingDisplay(bool pocketPc)
    : m_pocketPc(pocketPc)
{
}

void RecordingDisplay::repaint(int32_t, int32_t, int32_t, int32_t) { ++m_repaints; }

// A null name is recorded as an empty string, so m_sounds keeps one entry per request.
bool RecordingDisplay::playWave(Ref<String> name)
{
    m_sounds.push_back(name ? name->chars() : "");
    return true;
}

Ref<String> RecordingDisplay::platformName() { return m_pocketPc ? str("PocketPC") : str("Smartphone"); }

// Keeps the code and returns, so the test process goes on; a later call overwrites an earlier one.
void RecordingDisplay::exitProgram(int32_t code) { m_exitCode = code; }

ScarceLibrary::ScarceLibrary(Ref<Vdisplay> display)
    : Vilib(display, str("golf"))
{
}

// The count is never reset: the first six golfer loads leave the hand alone, and from the seventh
// on each one moves it a slot, wrapping at m_count. Pictures numbered below kMaleGolfer are not
// counted.
Ref<Vpicture> ScarceLibrary::loadPicture(int32_t n)
{
    Ref<Vpicture> p = Vilib::loadPicture(n);
    if (n >= pictures::kMaleGolfer && ++m_golferLoads > 6)
        m_evictHand = (m_evictHand + 1) % m_count;
    return p;
}

namespace {

uint32_t s_now;
std::multimap<uint32_t, std::function<void()>> s_events;
// The game whose state loop runFor stops at the deadline.
Golf* s_running;
uint32_t s_deadline;
bool s_guardStopped;

// Runs the events that are due, earliest first, and those of one time in the order they were
// scheduled. The deadline check comes after them, so input due at the deadline itself still gets
// in.
void runDue()
{
    while (!s_events.empty() && s_events.begin()->first <= s_now) {
        // Taken out of the queue before it runs, so the action may schedule further events itself.
        auto action = std::move(s_events.begin()->second);
        s_events.erase(s_events.begin());
        action();
    }
    // Checked during a sleep because a modal loop inside runPass() does not return to the loop in
    // runFor() or runUntilState(). The flag is raised once per stop, as a game already suspended
    // is passed over.
    if (s_running && s_now >= s_deadline && !s_running->m_suspended) {
        s_running->m_suspended = 1;
        s_guardStopped = true;
    }
}

uint32_t virtualTick() { return s_now; }

void virtualSleep(uint32_t ms)
{
    // Whole milliseconds, so scheduled input lands on its time.
    for (uint32_t i = 0; i < ms; ++i) {
        // With the clock at 1000, a sleep of 16 runs an event set for 1010 while now() is 1010,
        // not 1016. A sleep of 0 runs nothing.
        ++s_now;
        runDue();
    }
}

} // namespace

namespace testclock {
uint32_t now() { return s_now; }
// Moves the time without running events; those passed over run at the next sleep of at least 1 ms.
void set(uint32_t ms) { s_now = ms; }
void at(uint32_t ms, std::function<void()> action) { s_events.emplace(ms, std::move(action)); }
} // namespace testclock

void GameTest::SetUp()
{
    m_program = std::make_unique<ProgramDirectory>();
    if (!m_program->ready())
        GTEST_SKIP() << "the game's data files are not built (" << gameDataDirectory() << ")";
    m_dir = m_program->path();
    ASSERT_TRUE(setProgramDirectory(m_dir.c_str()));
    s_now = 1000;
    s_events.clear();
    s_running = nullptr;
    s_guardStopped = false;
    // Goes in after the time and queue are reset, so the game cannot see values left by an earlier
    // test.
    setClock(virtualTick, virtualSleep);
    fx::resetRandom();
}

void GameTest::TearDown()
{
    // A test that expects a stop has to call stoppedByGuard() first, which clears the flag;
    // otherwise it fails here.
    EXPECT_FALSE(s_guardStopped) << "a loop of the game waited for a key it never got";
    if (m_game) {
        // The tree is taken apart while the display and the virtual clock are still in place.
        // m_game is null here when the test was skipped or never bound a game.
        m_game->removeTree();
        m_game = nullptr;
    }
    m_display = nullptr;
    s_events.clear();
    s_running = nullptr;
    setClock(nullptr, nullptr);
    setDefaultFont(nullptr);
    setIconLibrary(nullptr);
    setPocketPc(false);
    setFileCalls(nullptr);
    m_program = nullptr;
}

Golf& GameTest::bind(int32_t width, int32_t height, bool pocketPc)
{
    // A game made before in the same test is taken apart, so it goes.
    if (m_game)
        m_game->removeTree();
    m_display = create<RecordingDisplay>(pocketPc);
    m_game = makeGame();
    m_game->setDisplay(m_display);
    m_game->setSize(width, height);
    return *m_game;
}

Golf& GameTest::start(int32_t width, int32_t height, bool pocketPc)
{
    bind(width, height, pocketPc);
    // Needs the display that bind() has just made, and has to be set before init() runs.
    m_game->m_pictures = create<Vilib>(m_display, str("golf"));
    m_game->init();
    return *m_game;
}

void GameTest::playHole(int32_t course, int32_t hole)
{
    // Course and hole are stored before startHole(), which takes no arguments. The hole goes in as
    // the number of holes played, so 0 is the first.
    m_game->m_course = course;
    m_game->m_holesPlayed = hole;
    if (!m_game->m_terrainView)
        m_game->makeTerrainView();
    m_game->startHole();
}

Golf& GameTest::onHole(int32_t course, int32_t hole)
{
    Golf& g = start(240, 320, true);
    playHole(course, hole);
    press('0');
    pass();
    g.render();
    return g;
}

void GameTest::placeBall(int32_t x, int32_t z)
{
    // The height comes from the terrain, so a hole must be loaded. Sprite and body get the same
    // point, and the zero velocity stops a ball that was moving.
    int32_t y = m_game->m_terrain->heightAt(x, z);
    m_game->m_ballSprite->setWorld(x, y, z);
    m_game->m_ball->setPosition(x, y, z);
    m_game->m_ball->setVelocity(0, 0, 0);
}

bool GameTest::findGround(int32_t kind, int32_t& x, int32_t& z)
{
    // Course coordinates carry 15 fraction bits: pixel 8 becomes 8 << 15 = 262144. The scan covers
    // pixels 8 to 500 both ways, row by row, and leaves x and z untouched when nothing matches.
    for (int32_t pz = 8; pz < 504; pz += 4)
        for (int32_t px = 8; px < 504; px += 4)
            if (m_game->m_terrain->pictureAt(px << 15, pz << 15) == kind) {
                x = px << 15;
                z = pz << 15;
                return true;
            }
    return false;
}

void GameTest::press(int32_t key)
{
    // Both calls come at the same virtual time, with no pass between them.
    m_game->keyDown(key);
    m_game->keyUp(key);
}

void GameTest::tap(int32_t x, int32_t y)
{
    // The position is stored first, so it is in place when key 5 goes down.
    m_game->m_penX = x;
    m_game->m_penY = y;
    m_game->keyDown(5);
    m_game->keyUp(5);
}

void GameTest::drag(int32_t dx, int32_t dy)
{
    // Movements add up: two drags of 3 before a pass leave 6 more in m_penDX.
    m_game->m_penDX += dx;
    m_game->m_penDY += dy;
}

void GameTest::runFor(uint32_t ms)
{
    uint32_t end = s_now + ms;
    guard(end);
    // The time is checked between passes, so the last pass may run past end.
    while (s_now < end && m_game->isActive())
        m_game->runPass();
    unguard();
}

bool GameTest::runUntilState(int32_t state, uint32_t ms)
{
    uint32_t end = s_now + ms;
    guard(end);
    while (m_game->m_state != state && s_now < end && m_game->isActive())
        m_game->runPass();
    unguard();
    // The state is read again, since the loop also ends on time or on an inactive game. If the
    // state already matches, no pass is run.
    return m_game->m_state == state;
}

void GameTest::pass()
{
    guard(s_now + kGuardMs);
    m_game->runPass();
    unguard();
}

void GameTest::guard(uint32_t end)
{
    // A modal loop that never gets the key it waits for is stopped (and the
    // test sees an inactive game) instead of running for ever.
    s_running = m_game.get();
    // With the clock at 1000, runFor(100) has end 1100 and a deadline of 61100, so an ordinary
    // last pass that runs over is not taken for a stuck one.
    s_deadline = end + kGuardMs;
}

bool GameTest::stoppedByGuard()
{
    bool stopped = s_guardStopped;
    s_guardStopped = false;
    return stopped;
}

void GameTest::unguard()
{
    s_running = nullptr;
    // Lifts the suspension a stop has set, so the test can go on with the same game;
    // s_guardStopped still tells that it happened.
    m_game->m_suspended = 0;
}

std::vector<uint8_t> GameTest::savedBytes() const { return m_program->file("fernhillgolf"); }

void GameTest::writeSave(const std::vector<uint8_t>& bytes) const { m_program->write("fernhillgolf", bytes); }

bool GameTest::saveExists() const { return fs::exists(m_dir + "/fernhillgolf"); }

// The text field alone, without the number that lineOf() includes; a null text gives an empty
// string.
std::string textOf(Vtext& text) { return text.m_text ? text.m_text->chars() : ""; }

std::string lineOf(Vtext& text) { return shownText(&text); }

std::vector<std::string> menuTexts(Vmenu& menu)
{
    std::vector<std::string> texts;
    for (Vsprite* item = menu.m_firstChild.get(); item; item = item->m_next.get())
        texts.push_back(shownText(item));
    return texts;
}

std::string selectedText(Vmenu& menu) { return shownText(menu.m_selected.get()); }

std::string menuKeys(Vmenu& menu)
{
    std::string keys;
    for (Vsprite* item = menu.m_firstChild.get(); item; item = item->m_next.get())
        keys += char(item->m_tag);
    return keys;
}
