// A whole round of each course played by the autoplayer on the real program
// (the shell, the game and the headless device in virtual time, in a forked
// child), from a fresh install: the wall time of the round, with its frames
// and virtual time as counters. The player's planning is part of the time;
// planning_s says how much.

#include "game/tests/TestData.h"
#include "tools/autoplay/Autoplayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string dataDirectory()
{
    const char* dir = std::getenv("FERNHILL_GAME_DATA");
    return dir ? dir : FERNHILL_BENCH_DATA;
}

void BM_AutoplayedRound(benchmark::State& state)
{
    uint64_t frames = 0, virtualMs = 0, planningMs = 0;
    size_t strokes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ProgramDirectory dir(dataDirectory());
        if (!dir.ready()) {
            state.SkipWithError("the game's data files are not built");
            return;
        }
        Autoplayer::Options options;
        options.course = int32_t(state.range(0));
        options.holes = 18;
        options.programDirectory = dir.path();
        state.ResumeTiming();
        PlayRecord r = Autoplayer::play("pocketpc", dir.path() + "/out", options);
        state.PauseTiming();
        if (!r.finished) {
            state.SkipWithError(("the round was not finished: " + r.failure).c_str());
            return;
        }
        frames += r.frames;
        virtualMs += r.virtualMs;
        planningMs += r.planningMs;
        for (const HoleRecord& h : r.holes)
            strokes += size_t(h.counted);
        state.ResumeTiming();
    }
    double n = double(state.iterations());
    state.counters["frames"] = double(frames) / n;
    state.counters["virtual_s"] = double(virtualMs) / 1000 / n;
    state.counters["strokes"] = double(strokes) / n;
    state.counters["planning_s"] = double(planningMs) / 1000 / n;
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayedRound)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
