/*
 * Computes square roots, sines and pseudo-random numbers with integers alone. The first two depend
 * only on their argument, while the generator keeps its state between calls.
 */
#include "runtime/Fixed.h"

#include "runtime/Clock.h"

namespace fx {

int32_t fsqrt(int64_t v)
{
    if (v == 0)
        return 0;
    if (v < 0)
        v = -v;
    int64_t g = (v + 32768) >> 1;
    int64_t next;
    for (;;) {
        next = (g + (v * 32768) / g) >> 1;
        int64_t change = g - next;
        // The start lies at or above the root, so the estimates fall until a step gains less than
        // 4 units.
        if (change < 4)
            break;
        g = next;
    }
    return int32_t(next);
}

int32_t fsin(int32_t angle)
{
    int32_t q = angle & 0x1FFF;
    if (angle & 0x2000)
        q = 8192 - q;
    // For angle 8192, q is 8192, x is 16384, p is -6966 and s is 32767.
    int32_t x = (q - 4096) * 4;
    int32_t p = fmul(fmul(x, x), -27861);
    int32_t s = x + p + 23296 + 53;
    return (angle & 0x4000) ? -s : s;
}

namespace {

struct Generator {
    int8_t table[54];
    int i;
    int j;
    bool ready;
};

Generator s_generator;

int32_t nextRandom()
{
    Generator& g = s_generator;
    g.i = g.i == 0 ? 53 : g.i - 1;
    g.j = g.j == 0 ? 53 : g.j - 1;
    g.table[g.j] = int8_t(uint8_t(g.table[g.j] + g.table[g.i]));
    return int32_t(uint8_t(g.table[g.j])) * 128;
}

} // namespace

int32_t random()
{
    Generator& g = s_generator;
    if (!g.ready) {
        for (int k = 0; k < 54; ++k)
            g.table[k] = int8_t(uint8_t((53 + 21 * (k + 1)) % 256));
        g.i = 23;
        // One past the table, but nextRandom steps it down to 53 before indexing.
        g.j = 54;
        g.ready = true;
        uint32_t warmUp = (tickCount() & 31) + 54;
        for (uint32_t n = 0; n < warmUp; ++n)
            nextRandom();
    }
    return nextRandom();
}

void resetRandom() { s_generator = Generator {}; }

} // namespace fx
