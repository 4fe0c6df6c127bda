#include "sprites/tests/AllocationCounter.h"
#include "sprites/tests/SpriteForest.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kWidth = 240, kHeight = 320;

// fillRect over a whole 240 x 320 buffer with a colour of the given opacity:
// 255 copies the first row, 128 averages, anything else blends per channel.
void fillScreen(benchmark::State& state, uint32_t color)
{
    IntArray pixels = allocInt(kWidth * kHeight);
    Ref<Vsprite> sprite = create<Vsprite>();
    for (auto _ : state) {
        sprite->fillRect(pixels, kWidth, kHeight, 0, 0, kWidth, kHeight, int32_t(color));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_FillRectOpaque(benchmark::State& state) { fillScreen(state, 0xFF336699); }
void BM_FillRectHalf(benchmark::State& state) { fillScreen(state, 0x80336699); }
void BM_FillRectBlended(benchmark::State& state) { fillScreen(state, 0x60336699); }
BENCHMARK(BM_FillRectOpaque);
BENCHMARK(BM_FillRectHalf);
BENCHMARK(BM_FillRectBlended);

// The per-frame cost of a still screen: the layout pass over 312 sprites
// finds no change. "allocs" counts allocations per pass and must be 0.
void BM_ChangeDetectStill(benchmark::State& state)
{
    Ref<Viewport> root = makeSpriteForest(kWidth, kHeight);
    root->render();
    uint32_t before = allocationCount();
    for (auto _ : state) {
        root->renderChangeDetect(0, 0, fx::kOne);
        benchmark::DoNotOptimize(root->m_updateCount);
    }
    state.counters["allocs"]
        = benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["rects"] = double(root->updateCount());
    state.SetItemsProcessed(state.iterations() * 313);
    root->removeTree();
}
BENCHMARK(BM_ChangeDetectStill);

// A frame with one small sprite moving: layout, two small redraw rectangles
// drawn through the whole tree.
void BM_RenderOneMover(benchmark::State& state)
{
    Ref<Viewport> root = makeSpriteForest(kWidth, kHeight);
    root->render();
    Vsprite* mover = root->m_firstChild->m_firstChild.get();
    uint32_t before = allocationCount();
    int32_t step = fx::kOne;
    for (auto _ : state) {
        mover->moveBy(step, 0);
        step = -step;
        root->render();
    }
    state.counters["allocs"]
        = benchmark::Counter(double(allocationCount() - before), benchmark::Counter::kAvgIterations);
    root->removeTree();
}
BENCHMARK(BM_RenderOneMover);

} // namespace
