/*
 * Times the runtime's small operations with Google Benchmark: copying a counted reference or an
 * array handle, a fixed-point root and sine, and refilling a text buffer. Setup stays ahead of
 * each timed loop, and DoNotOptimize keeps the compiler from dropping results that nothing reads.
 */
#include "runtime/Array.h"
#include "runtime/Fixed.h"
#include "runtime/Ref.h"
#include "runtime/StringBuffer.h"

#include <benchmark/benchmark.h>

namespace {

// Sharing costs one increment and one decrement, no allocation.
void BM_RefCopy(benchmark::State& state)
{
    Ref<Object> object = create<Object>();
    for (auto _ : state) {
        Ref<Object> copy = object;
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_RefCopy);

void BM_ArrayHandleCopy(benchmark::State& state)
{
    IntArray array = allocInt(64);
    for (auto _ : state) {
        IntArray copy = array;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_ArrayHandleCopy);

void BM_Fsqrt(benchmark::State& state)
{
    int64_t v = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fx::fsqrt(v));
        // The mask keeps v below 2^36, so v * 7 + 12345 stays well inside 64 bits; after 1 comes
        // 12352.
        v = (v * 7 + 12345) & ((int64_t(1) << 36) - 1);
    }
}
BENCHMARK(BM_Fsqrt);

void BM_Fsin(benchmark::State& state)
{
    int32_t a = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fx::fsin(a));
        a += 77;
    }
}
BENCHMARK(BM_Fsin);

// Building a HUD line in the reused buffer: no allocation once it has grown.
void BM_StringBufferLine(benchmark::State& state)
{
    Ref<StringBuffer> line = create<StringBuffer>();
    Ref<String> label = str("Distance ");
    for (auto _ : state) {
        line->clear();
        line->append(label);
        // At most 511, so the line is no longer than 9 + 3 = 12 characters.
        line->append(int32_t(state.iterations() & 511));
        benchmark::DoNotOptimize(line->chars());
    }
}
BENCHMARK(BM_StringBufferLine);

} // namespace
