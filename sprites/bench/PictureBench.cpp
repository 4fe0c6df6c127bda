// Decoding and drawing costs of pictures: JPEG decoding at two sizes, an 'r'
// icon drawn straight from its codes and from its decoded pixels, and a
// scaled, depth-tested draw of a masked picture.

#include "sprites/Vilib.h"
#include "sprites/tests/PictureTestFiles.h"

#include "runtime/Fixed.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace picturetest;

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

// A circle of soft-edged mask over the JPEG colours.
Bytes circleMask(int w, int h)
{
    // Each byte holds a run length in the upper five bits and a level from 0 to 7 in the lower
    // three, so 5 pixels of level 7 give 47. A length of 32 does not fit and is written as 0. Runs
    // continue across row ends.
    Bytes mask;
    int previous = -1, run = 0;
    auto flush = [&] {
        if (run)
            mask.push_back(uint8_t((run == 32 ? 0 : run << 3) | previous));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Doubled coordinates keep the centre in whole numbers. For a width of 100 the limit
            // is 10000: on the middle row, x = 50 gives level 7, x = 5 gives 8100 and level 3, and
            // x = 0 gives level 0.
            int dx = 2 * x - w, dy = 2 * y - h;
            int r2 = dx * dx + dy * dy, limit = w * w;
            int level = r2 < limit * 3 / 4 ? 7 : r2 < limit ? 3 : 0;
            if (level != previous || run == 32) {
                flush();
                previous = level;
                run = 0;
            }
            ++run;
        }
    // The last run has no change of level after it to write it out.
    flush();
    return mask;
}

// An icon of flat colours with a transparent surround, as 'r' codes.
Bytes iconCodes(int w, int h)
{
    Bytes codes;
    int skip = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = 2 * x - w, dy = 2 * y - h;
            if (dx * dx + dy * dy > w * w) {
                ++skip;
                continue;
            }
            // Skipped pixels are written only when a coloured one follows, at most 15 per code.
            // The first row of a 48 x 48 icon skips 24 pixels, giving 149 and 143, then its one
            // coloured pixel as 153. Transparent pixels after the last coloured one write nothing.
            while (skip > 0) {
                int n = skip > 15 ? 15 : skip;
                codes.push_back(uint8_t(134 + n));
                skip -= n;
            }
            if ((x + y) % 11 == 0) {
                // The mask keeps the first byte of a two-byte colour below 128, apart from the
                // skip codes (135 to 149) and the one-byte colours (150 to 153).
                codes.push_back(uint8_t((x * 3) & 0x7F));
                codes.push_back(uint8_t(y * 5));
            } else {
                codes.push_back(uint8_t(150 + (x / 8) % 4));
            }
        }
    return codes;
}

// Pictures shared by the benchmarks, which name them by their position in records, so reordering
// the records changes what is measured.
struct Fixture {
    ScratchDirectory dir;
    Ref<Vilib> lib;
    IntArray screen = allocInt(kScreenWidth * kScreenHeight);

    Fixture()
    {
        Bytes j64 = encodeJpeg(testImage(64, 64), 64, 64);
        Bytes j240 = encodeJpeg(testImage(240, 200, 1), 240, 200);
        Bytes j100 = encodeJpeg(testImage(100, 100, 2), 100, 100);
        // The first 623 bytes of one JPEG serve as the library's header for all three; each record
        // stores only what follows them.
        Bytes header(j64.begin(), j64.begin() + 623);
        auto body = [](const Bytes& j) { return Bytes(j.begin() + 623, j.end()); };
        std::vector<Record> records = {
            { 'j', 64, 64, 0, 0, body(j64), {} },
            { 'j', 240, 200, 0, 0, body(j240), {} },
            { 'r', 48, 48, 0, 0, iconCodes(48, 48), {} },
            { 'j', 100, 100, 50, 99, body(j100), circleMask(100, 100) },
        };
        dir.writeParts("bench", buildLibrary(records, header).bytes, {});
        lib = openLibrary("bench");
        for (int i = 0; i < screen.length(); ++i)
            screen[i] = int32_t(0x80406020u);
    }
};

Fixture& fixture()
{
    // Built on first use and then kept, so a benchmark that changes a picture's decoded pixels
    // affects those run after it.
    static Fixture f;
    return f;
}

void decodeJpeg(benchmark::State& state, int n)
{
    Fixture& f = fixture();
    Ref<Vpicture> p = f.lib->getPicture(n);
    for (auto _ : state) {
        // Dropping the pixels makes loadPicture decode again in every iteration.
        p->m_pixels = IntArray();
        f.lib->loadPicture(n);
        benchmark::DoNotOptimize(p->m_pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * p->m_width * p->m_height);
}

void BM_DecodeJpeg64x64(benchmark::State& state) { decodeJpeg(state, 0); }
void BM_DecodeJpeg240x200(benchmark::State& state) { decodeJpeg(state, 1); }

void BM_DrawRunCoded48DirectCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    // An earlier benchmark may have left the picture decoded, which would time the wrong path; the
    // check after the loop confirms that drawing did not decode it either.
    f.lib->getPicture(2)->m_pixels = IntArray();
    for (auto _ : state) {
        f.lib->drawPicture(2, f.screen, kScreenWidth, kScreenHeight, 40, 60, 88, 108, 40 * fx::kOne, 60 * fx::kOne,
            fx::kOne, 0, fx::kOne);
        benchmark::ClobberMemory();
    }
    if (!f.lib->getPicture(2)->m_pixels.isNull())
        state.SkipWithError("the picture was decoded");
    state.SetItemsProcessed(state.iterations() * 48 * 48);
}

void BM_DrawRunCoded48Decoded(benchmark::State& state)
{
    Fixture& f = fixture();
    // Decoded ahead of the loop, so only the drawing is timed.
    f.lib->loadPicture(2);
    for (auto _ : state) {
        f.lib->drawPicture(2, f.screen, kScreenWidth, kScreenHeight, 40, 60, 88, 108, 40 * fx::kOne, 60 * fx::kOne,
            fx::kOne, 0, fx::kOne);
        benchmark::ClobberMemory();
    }
    // Returns the shared picture to its undecoded state.
    f.lib->getPicture(2)->m_pixels = IntArray();
    state.SetItemsProcessed(state.iterations() * 48 * 48);
}

// The 100 x 100 masked picture at a scale (fixed point from the argument in
// 1/16), over a screen whose left half is nearer than the picture.
void BM_DrawScaledDepthTested100(benchmark::State& state)
{
    Fixture& f = fixture();
    int32_t scale = int32_t(state.range(0)) * (fx::kOne / 16);
    // A buffer of its own keeps the depth pattern out of the shared screen. The top byte is the
    // depth: 0x05 on the left is nearer than the picture's 0x20, 0x40 on the right is farther.
    IntArray depthScreen = allocInt(kScreenWidth * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            depthScreen[y * kScreenWidth + x] = int32_t((x < kScreenWidth / 2 ? 0x05000000u : 0x40000000u) | 0x406020);
    Ref<Vpicture> p = f.lib->loadPicture(3);
    // The position is 20.25, 10.625 pixels, so the scaled draw starts between whole pixels.
    int32_t absX = 20 * fx::kOne + 0x2000, absY = 10 * fx::kOne + 0x5000;
    // Adding 32767 before the shift rounds up to a whole pixel. At scale 1.5 the right edge is
    // 170.25 and becomes 171, and the left edge of 20.25 becomes 21.
    int32_t right = (absX + 32767 + 100 * scale) >> 15, bottom = (absY + 32767 + 100 * scale) >> 15;
    if (right > kScreenWidth)
        right = kScreenWidth;
    if (bottom > kScreenHeight)
        bottom = kScreenHeight;
    int32_t left = (absX + 32767) >> 15, top = (absY + 32767) >> 15;
    int32_t hidden = 0;
    for (auto _ : state) {
        hidden = f.lib->drawPicture(
            3, depthScreen, kScreenWidth, kScreenHeight, left, top, right, bottom, absX, absY, scale, 0x20, fx::kOne);
        benchmark::ClobberMemory();
    }
    state.counters["hidden"] = hidden;
    // Counts the pixels of the clipped rectangle, so rates at different scales can be compared.
    state.SetItemsProcessed(state.iterations() * int64_t(right - left) * (bottom - top));
}

} // namespace

BENCHMARK(BM_DecodeJpeg64x64);
BENCHMARK(BM_DecodeJpeg240x200);
BENCHMARK(BM_DrawRunCoded48DirectCopy);
BENCHMARK(BM_DrawRunCoded48Decoded);
// Scales 0.75, 1.0 and 1.5. The smallest covers columns 21 to 95, all in the nearer half; the
// largest reaches column 170 and crosses both.
BENCHMARK(BM_DrawScaledDepthTested100)->Arg(12)->Arg(16)->Arg(24);
