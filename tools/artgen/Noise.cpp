/*
 * Turns integer coordinates and a seed into repeatable numbers by hashing, then blends or searches
 * them to make noise. Cell indices are wrapped before hashing, which makes the pattern repeat.
 * Random is separate and carries its own running state.
 */
#include "tools/artgen/Noise.h"

#include <cmath>

namespace artgen {

// A zero state would stay zero for ever, which is why the constructor replaces a zero seed.
uint32_t Random::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

// The top 24 bits over 2^24 give at most 16777215 / 16777216, so 1 is never reached.
double Random::unit() { return (next() >> 8) / 16777216.0; }

namespace {

uint32_t hash(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// C++ remainders keep the sign, so n is added back: wrap(-1, 4) gives 3.
int wrap(int v, int n) { return ((v % n) + n) % n; }

double lattice(int x, int y, int cellsX, int cellsY, uint32_t seed)
{
    return (hash(wrap(x, cellsX), wrap(y, cellsY), seed) & 0xFFFF) / 65535.0;
}

double smooth(double t) { return t * t * (3 - 2 * t); }

} // namespace

double tileNoiseXY(double x, double y, int cellX, int cellY, int periodX, int periodY, uint32_t seed)
{
    int cx = periodX / cellX, cy = periodY / cellY;
    double fx = x / cellX, fy = y / cellY;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    double tx = smooth(fx - ix), ty = smooth(fy - iy);
    double a = lattice(ix, iy, cx, cy, seed), b = lattice(ix + 1, iy, cx, cy, seed);
    double c = lattice(ix, iy + 1, cx, cy, seed), d = lattice(ix + 1, iy + 1, cx, cy, seed);
    double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double tileNoise(double x, double y, int cell, int period, uint32_t seed)
{
    return tileNoiseXY(x, y, cell, cell, period, period, seed);
}

CellHit tileCells(double x, double y, int cell, int period, uint32_t seed)
{
    int cells = period / cell;
    int ix = static_cast<int>(std::floor(x / cell)), iy = static_cast<int>(std::floor(y / cell));
    CellHit best { 1e9, 0 };
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int cx = ix + dx, cy = iy + dy;
            uint32_t h = hash(wrap(cx, cells), wrap(cy, cells), seed);
            // The hash uses wrapped indices but the position uses unwrapped ones, so distances
            // stay right across a seam.
            double px = (cx + (h & 0xFF) / 255.0) * cell, py = (cy + ((h >> 8) & 0xFF) / 255.0) * cell;
            double d = std::hypot(x - px, y - py);
            if (d < best.distance)
                best = { d, h >> 16 };
        }
    }
    return best;
}

double tileFbm(double x, double y, int cell, int octaves, int period, uint32_t seed)
{
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves && cell >= 1; ++i) {
        sum += tileNoise(x, y, cell, period, seed + 101u * i) * weight;
        // Dividing by the summed weights keeps the range: three octaves give 1 + 0.5 + 0.25 =
        // 1.75.
        total += weight;
        weight *= 0.5;
        cell >>= 1;
    }
    return sum / total;
}

} // namespace artgen
