#pragma once
// Seeded, repeatable noise for the procedural pictures. Tileable noise
// repeats every `period` pixels, so ground textures join without seams.

#include <cstdint>

namespace artgen {

// A small fixed-seed generator (xorshift32): the same seed always gives the
// same sequence, on every machine.
class Random {
public:
    explicit Random(uint32_t seed)
        : m_state(seed ? seed : 0x9E3779B9u)
    {
    }
    uint32_t next();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t m_state;
};

// Value noise in [0, 1] at (x, y) pixels, cells of `cell` pixels, repeating
// every `period` pixels (period must be a multiple of cell).
double tileNoise(double x, double y, int cell, int period, uint32_t seed);

// Value noise with separate cell sizes and periods per axis (for streaks).
double tileNoiseXY(double x, double y, int cellX, int cellY, int periodX, int periodY, uint32_t seed);

// Nearest of one jittered feature point per cell (cells of `cell` pixels,
// repeating every `period`): its distance in pixels and a number 0..65535
// that tells the points apart.
struct CellHit {
    double distance;
    uint32_t id;
};
CellHit tileCells(double x, double y, int cell, int period, uint32_t seed);

// Sum of octaves from `cell` down to `cell >> (octaves - 1)`, each half as
// strong as the one before; result in [0, 1].
double tileFbm(double x, double y, int cell, int octaves, int period, uint32_t seed);

} // namespace artgen
