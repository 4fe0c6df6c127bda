/*
 * Computes the ground pictures pixel by pixel from functions of position, without cairo shapes.
 * drawGroundTexture picks one function by kind and samples it over the whole square, and the
 * functions mostly scale a base colour by noise and waves and then blend in details. To stay
 * seamless, each wave must complete whole cycles across N and the noise calls are given N as their
 * period. Seeds are fixed constants, so a kind looks the same on each run.
 */
#include "tools/artgen/Textures.h"

#include <cmath>
#include <functional>

#include "tools/artgen/Noise.h"
#include "tools/artgen/Palette.h"

namespace artgen {

namespace {

constexpr int N = kTextureSize;
constexpr double kPi = 3.14159265358979323846;

using Texel = std::function<Rgb(double x, double y)>;

// Grass: a base colour broken up by soft patches and short upright blades.
Rgb grass(double x, double y, const Rgb& base, double patch, double blades, uint32_t seed)
{
    // Taking off 0.5 makes a noise value of 0.5 neutral. With patch = 0.35, a value of 0.7
    // brightens the base by 7 per cent.
    double p = tileFbm(x, y, 32, 3, N, seed) - 0.5;
    double b = tileNoiseXY(x, y, 2, 8, N, N, seed + 7) - 0.5;
    return shade(base, 1.0 + p * patch + b * blades);
}

Rgb rough(double x, double y) { return grass(x, y, palette::kRough, 0.35, 0.22, 11); }

// Mown in two broad stripes of 32 pixels, soft-edged, so the fairway shows
// the familiar light and dark bands.
Rgb fairway(double x, double y)
{
    double stripe = 0.5 + 0.5 * std::sin((x / N) * 2 * kPi);
    // The tanh flattens the sine into two plateaus with soft borders; at the crest, tanh(3) * 0.05
    // gives nearly 5 per cent brighter, and the trough as much darker.
    double band = std::tanh((stripe - 0.5) * 6) * 0.05;
    Rgb c = grass(x, y, palette::kFairway, 0.16, 0.08, 23);
    return shade(c, 1.0 + band);
}

Rgb water(double x, double y)
{
    // The factors 2, 1 and 3 count cycles per tile and must stay whole numbers, while 1.5 and 0.6
    // are free strengths.
    double w = std::sin((x / N) * 2 * kPi * 2 + std::sin((y / N) * 2 * kPi) * 1.5)
        + 0.6 * std::sin((y / N) * 2 * kPi * 3 + (x / N) * 2 * kPi);
    double n = tileFbm(x, y, 16, 3, N, 31) - 0.5;
    double t = w * 0.06 + n * 0.18;
    Rgb c = shade(palette::kWater, 1.0 + t);
    double glint = std::sin((y / N) * 2 * kPi * 4 + (x / N) * 2 * kPi * 2 + n * 6);
    // Only wave crests sparkle, and the blend starts from zero at the threshold, reaching at most
    // 0.07 * 6 = 0.42.
    if (glint > 0.93)
        c = mix(c, hex(0xBFE3FF), (glint - 0.93) * 6);
    return c;
}

// Close-mown putting surface: very even, a faint soft checker of mowing
// passes.
Rgb puttingSurface(double x, double y)
{
    // The product of the sines changes sign every 16 pixels, giving squares of that size; the
    // 32-pixel period fits twice into the tile.
    double checker = std::tanh(std::sin(x / 32 * 2 * kPi) * std::sin(y / 32 * 2 * kPi) * 4);
    double n = tileFbm(x, y, 16, 3, N, 41) - 0.5;
    return shade(palette::kGreen, 1.0 + checker * 0.025 + n * 0.08);
}

Rgb bunkerSand(double x, double y)
{
    double ripple = std::sin((y / N) * 2 * kPi * 3 + std::sin((x / N) * 2 * kPi) * 1.2);
    double grain = tileNoise(x, y, 1, N, 53) - 0.5;
    double n = tileFbm(x, y, 32, 3, N, 57) - 0.5;
    return shade(palette::kSand, 1.0 + ripple * 0.03 + grain * 0.08 + n * 0.12);
}

// Desert Palms' hard ground: baked red earth with scattered pebbles.
Rgb hardpan(double x, double y)
{
    double n = tileFbm(x, y, 32, 4, N, 61) - 0.5;
    Rgb c = shade(palette::desert::kHardpan, 1.0 + n * 0.28);
    CellHit pebble = tileCells(x, y, 8, N, 67);
    // The id sets the radius, from 0.9 to 2.3 pixels. The blend below reaches full stone two
    // thirds of a pixel inside the rim, which softens the edge.
    double radius = 0.9 + (pebble.id % 5) * 0.35;
    if (pebble.distance < radius) {
        Rgb stone = (pebble.id & 1) ? hex(0xE2C8A4) : hex(0x8A5A3C);
        c = mix(c, stone, std::min(1.0, (radius - pebble.distance) * 1.5));
    }
    return c;
}

// Desert Palms' open sand: wind ripples and a few sage tufts.
Rgb desertSand(double x, double y)
{
    double n = tileFbm(x, y, 32, 3, N, 71) - 0.5;
    double ripple = std::sin((x / N) * 2 * kPi * 2 + (y / N) * 2 * kPi * 5 + n * 4);
    Rgb c = shade(palette::desert::kDesertSand, 1.0 + ripple * 0.05 + n * 0.18);
    CellHit tuft = tileCells(x, y, 8, N, 73);
    double radius = 0.6 + (tuft.id % 4) * 0.4;
    // Only ids divisible by 5 grow a tuft. The radius uses the remainder by 4, which still varies
    // among those: id 5 gives 1.0 and id 20 gives 0.6.
    if (tuft.id % 5 == 0 && tuft.distance < radius)
        c = mix(c, palette::desert::kSage, std::min(1.0, (radius - tuft.distance) * 0.9));
    return c;
}

// Fernhill Classic's long grass with small white and yellow flowers.
Rgb wildflowers(double x, double y)
{
    Rgb c = grass(x, y, palette::fernhill::kWildflowerGrass, 0.3, 0.2, 81);
    CellHit flower = tileCells(x, y, 8, N, 83);
    if ((flower.id & 1) == 0 && flower.distance < 1.1) {
        // Bit 0 is already known to be clear here, so the colour must come from another bit: id 6
        // gives the pale petal, id 4 the yellow one.
        Rgb petal = (flower.id & 2) ? hex(0xF4F0D8) : hex(0xF2D24A);
        c = mix(c, petal, std::min(1.0, (1.1 - flower.distance) * 1.4));
    }
    return c;
}

Rgb meadow(double x, double y) { return grass(x, y, palette::fernhill::kMeadow, 0.3, 0.14, 91); }

// Maritime Moors' heather: dark woody ground, purple bloom in clumps.
Rgb heather(double x, double y)
{
    double n = tileFbm(x, y, 16, 4, N, 101);
    Rgb c = shade(palette::moors::kHeather, 0.8 + n * 0.45);
    double bloom = tileFbm(x, y, 8, 3, N, 103);
    // Bloom fades in from 0.55 and is complete at 0.8.
    if (bloom > 0.55)
        c = mix(c, palette::moors::kHeatherBloom, std::min(1.0, (bloom - 0.55) * 4));
    return c;
}

Rgb moorGrass(double x, double y)
{
    Rgb c = grass(x, y, palette::moors::kMoorGrass, 0.32, 0.24, 111);
    double dry = tileFbm(x, y, 32, 2, N, 113);
    return mix(c, hex(0xB0A06A), std::max(0.0, dry - 0.6) * 1.2);
}

// The case numbers are the picture numbers, so reordering them swaps pictures. Kind 11, like any
// number not listed, gets moorGrass.
Texel texelFor(int kind)
{
    switch (kind) {
    case 1:
        return rough;
    case 2:
        return fairway;
    case 3:
        return water;
    case 4:
        return puttingSurface;
    case 5:
        return hardpan;
    case 6:
        return bunkerSand;
    case 7:
        return desertSand;
    case 8:
        return wildflowers;
    case 9:
        return meadow;
    case 10:
        return heather;
    default:
        return moorGrass;
    }
}

} // namespace

void drawGroundTexture(int kind, Canvas& canvas)
{
    Texel texel = texelFor(kind);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Sampling at pixel centres runs from 0.5 to 63.5, so the step across the seam is one
            // pixel, like any other.
            Rgb c = texel(x + 0.5, y + 0.5);
            c.a = 1.0;
            canvas.putPixel(x, y, c);
        }
    }
    canvas.markDirty();
}

} // namespace artgen
