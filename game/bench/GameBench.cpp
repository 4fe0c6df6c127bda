// The game's costs on the host: start-up to the main menu, setting a hole up
// (a new file, and the same file again), a pass of the aiming screen when
// nothing but the aim mark changes, a turn of the aim that redraws the view,
// and a frame of a ball's flight in the view and on the map. Time does not
// pass: the clock's sleep returns at once.

#include "game/Golf.h"

#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "sprites/Vfont.h"
#include "sprites/Vmenu.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

uint32_t s_now = 1000;
uint32_t tick() { return s_now; }
void sleep(uint32_t ms) { s_now += ms; }

// Presents nothing: the cost of the screen is the game's own.
class QuietDisplay : public Vdisplay {
public:
    void repaint(int32_t, int32_t, int32_t, int32_t) override { }
    bool playWave(Ref<String>) override { return true; }
    Ref<String> platformName() override { return str("PocketPC"); }
    void exitProgram(int32_t) override { }
};

bool useData(benchmark::State& state)
{
    const char* dir = std::getenv("FERNHILL_GAME_DATA");
    std::string data = dir ? dir : FERNHILL_BENCH_DATA;
    // The data folder is only read; a save would be written there, and none is.
    if (!setProgramDirectory(data.c_str())) {
        state.SkipWithError("data directory path too long");
        return false;
    }
    setClock(tick, sleep);
    return true;
}

// A game as the first pass of its thread leaves it: set up, at the main menu
// over the first hole.
Ref<Golf> startGame()
{
    Ref<Golf> game = create<Golf>();
    game->setDisplay(create<QuietDisplay>());
    game->setSize(240, 320);
    game->m_pictures = create<Vilib>(game->m_display, str("golf"));
    game->init();
    game->runPass();
    return game;
}

void stop(Ref<Golf>& game)
{
    game->removeTree();
    game = nullptr;
}

void BM_StartUpToTheMainMenu(benchmark::State& state)
{
    if (!useData(state))
        return;
    for (auto _ : state) {
        Ref<Golf> game = startGame();
        benchmark::DoNotOptimize(game->m_state);
        state.PauseTiming();
        stop(game);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheMainMenu)->Unit(benchmark::kMillisecond);

// Holes 1 and 4 alternately: each set-up reads and rasterises a hole file and
// builds its terrain.
void BM_SetUpHoleNewFile(benchmark::State& state)
{
    if (!useData(state))
        return;
    Ref<Golf> game = startGame();
    int32_t hole = 0;
    for (auto _ : state) {
        hole = hole == 0 ? 3 : 0;
        game->m_holesPlayed = hole;
        game->setUpHole();
        benchmark::DoNotOptimize(game->m_terrain.get());
    }
    stop(game);
}
BENCHMARK(BM_SetUpHoleNewFile)->Unit(benchmark::kMillisecond);

// Holes 1, 2 and 3 in turn: one file, loaded once; each set-up only places
// the hole's objects and the shot.
void BM_SetUpHoleSameFile(benchmark::State& state)
{
    if (!useData(state))
        return;
    Ref<Golf> game = startGame();
    int32_t hole = 0;
    for (auto _ : state) {
        hole = (hole + 1) % 3;
        game->m_holesPlayed = hole;
        game->setUpHole();
        benchmark::DoNotOptimize(game->m_ballSprite.get());
    }
    stop(game);
}
BENCHMARK(BM_SetUpHoleSameFile)->Unit(benchmark::kMicrosecond);

// Aiming, no key: the wind drifts, the aim mark travels, the frame redraws
// the mark's two small rectangles (the view itself is not drawn again).
void BM_AimingPassNothingChanged(benchmark::State& state)
{
    if (!useData(state))
        return;
    Ref<Golf> game = startGame();
    game->m_state = Golf::kStateAiming;
    game->m_mainMenu->removeFromParent();
    game->m_keyBarShown = 1; // collapsed bars
    game->m_playKeys->removeFromParent();
    game->m_hud->removeFromParent();
    for (int i = 0; i < 10; ++i)
        game->runPass();
    for (auto _ : state) {
        game->runPass();
        benchmark::DoNotOptimize(game->m_aimRun);
    }
    stop(game);
}
BENCHMARK(BM_AimingPassNothingChanged)->Unit(benchmark::kMicrosecond);

// The same screen when not even the mark moves: the layout walk finds no
// change and nothing is drawn.
void BM_AimingRenderUnchanged(benchmark::State& state)
{
    if (!useData(state))
        return;
    Ref<Golf> game = startGame();
    game->m_mainMenu->removeFromParent();
    game->render();
    for (auto _ : state) {
        game->render();
        benchmark::DoNotOptimize(game->m_updateCount);
    }
    stop(game);
}
BENCHMARK(BM_AimingRenderUnchanged)->Unit(benchmark::kMicrosecond);

// A turn past the 513-unit threshold: the camera swings round the ball and
// the whole view is drawn again in column strips.
void BM_TurnThatRedraws(benchmark::State& state)
{
    if (!useData(state))
        return;
    Ref<Golf> game = startGame();
    game->m_mainMenu->removeFromParent();
    game->render();
    int32_t step = 600;
    for (auto _ : state) {
        game->turnAim(step);
        step = -step;
        benchmark::DoNotOptimize(game->m_terrainView->m_heading);
    }
    stop(game);
}
BENCHMARK(BM_TurnThatRedraws)->Unit(benchmark::kMillisecond);

// A game on the first tee, the main menu away and the bars collapsed, with
// a drive in the air; onMap follows it on the overhead map (state 8).
void strike(Golf& game, bool onMap)
{
    game.m_ballSprite->setWorld(game.m_lastLie->m_x, game.m_lastLie->m_y, game.m_lastLie->m_z);
    game.showCourse();
    game.setUpShotAtPin();
    game.selectClub(0);
    game.m_power = 90 << 16;
    game.hitBall();
    if (onMap)
        game.enterMapState(Golf::kStateFlightMap);
    game.render();
}

Ref<Golf> gameInFlight(bool onMap)
{
    Ref<Golf> game = startGame();
    game->m_mainMenu->removeFromParent();
    game->m_keyBarShown = 1;
    game->m_playKeys->removeFromParent();
    game->m_hud->removeFromParent();
    game->m_lastLie->setXYZ(game->m_ballSprite->m_worldX, game->m_ballSprite->m_worldY, game->m_ballSprite->m_worldZ);
    strike(*game, onMap);
    return game;
}

// One frame of a drive's flight: the ball body's sub-steps, the cup and rest
// tests, the ball, its shadow, the trail and the map markers moved, then the
// frame drawn (in the view only the rectangles those sprites touch; on the
// map the markers' rectangles of the course view). A stroke that ends is
// played again from the tee outside the timing.
void flightFrames(benchmark::State& state, bool onMap)
{
    if (!useData(state))
        return;
    Ref<Golf> game = gameInFlight(onMap);
    int64_t strokes = 1;
    for (auto _ : state) {
        game->m_frameTime = Golf::kFrameMs;
        if (!game->moveBall() || game->m_state != (onMap ? Golf::kStateFlightMap : Golf::kStateFlight)) {
            state.PauseTiming();
            strike(*game, onMap);
            ++strokes;
            state.ResumeTiming();
            continue;
        }
        game->render();
        benchmark::DoNotOptimize(game->m_ball->m_position->m_x);
    }
    state.counters["strokes"] = double(strokes);
    stop(game);
}

void BM_FlightFrameInView(benchmark::State& state) { flightFrames(state, false); }
BENCHMARK(BM_FlightFrameInView)->Unit(benchmark::kMicrosecond);

void BM_FlightFrameOnMap(benchmark::State& state) { flightFrames(state, true); }
BENCHMARK(BM_FlightFrameOnMap)->Unit(benchmark::kMicrosecond);

} // namespace
