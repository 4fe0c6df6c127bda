// Text drawing and measuring costs, with the game's own font and help text
// from the build's data folder (a normal build makes both).

#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "sprites/Vfont.h"
#include "sprites/Vsprite.h"
#include "sprites/Vtext.h"

#include <benchmark/benchmark.h>

namespace {

bool useGameData(benchmark::State& state)
{
    setProgramDirectory(FERNHILL_DATA_DIR);
    Ref<Vfont> font = create<Vfont>();
    if (!font->load(str("f13.bin"))) {
        state.SkipWithError("f13.bin missing: build the game_fonts target");
        return false;
    }
    setDefaultFont(font);
    return true;
}

// The help screen on a 240 x 320 display: the wrapped help text over the
// menu panel colour, a full screen of characters redrawn each iteration.
void BM_DrawHelpScreen(benchmark::State& state)
{
    if (!useGameData(state))
        return;
    Ref<Vsprite> screen = create<Vsprite>();
    screen->setSize(240, 320);
    screen->setColor(int32_t(0xFF2E6B3A));
    Ref<Vtext> help = create<Vtext>();
    help->setColor(int32_t(0x80008080));
    help->setSize(228, 0);
    help->loadText(str("help.txt"));
    if (help->getHeight() < 320) {
        state.SkipWithError("help.txt missing or too short to fill the screen");
        return;
    }
    help->setSize(240, help->getHeight());
    screen->addTail(help);
    screen->renderChangeDetect(0, 0, fx::kOne);
    IntArray pixels = allocInt(240 * 320);
    for (auto _ : state) {
        screen->draw(pixels, 240, 320, 0, 0, 240, 320);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 240 * 320);
    state.counters["lines"] = double(320 / getDefaultFont()->getLineHeight());
}
BENCHMARK(BM_DrawHelpScreen);

// Measuring one line of the heads-up display with its number field, as every
// change of the shown distance does.
void BM_MeasureHudLine(benchmark::State& state)
{
    if (!useGameData(state))
        return;
    Ref<Vtext> yards = create<Vtext>(str("Yards "));
    yards->setNumberWidth(3);
    yards->setNumber(245);
    for (auto _ : state) {
        yards->measure();
        benchmark::DoNotOptimize(yards->getWidth());
    }
}
BENCHMARK(BM_MeasureHudLine);

// The widest line of the hole result panel, with its tab.
void BM_MeasureResultLine(benchmark::State& state)
{
    if (!useGameData(state))
        return;
    Ref<Vtext> line = create<Vtext>(str("Hole 18:\t+000"));
    for (auto _ : state) {
        line->measure();
        benchmark::DoNotOptimize(line->getWidth());
    }
}
BENCHMARK(BM_MeasureResultLine);

} // namespace
