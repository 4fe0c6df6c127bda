#pragma once
// A small synthesiser for the game's sound effects and jingle. A recipe is
// text, one instruction a line ('#' at the start of a word begins a comment):
//
//   bits 8|16                    sample size of the output (default 16)
//   gain G                       overall gain (default 1)
//   length S                     length in seconds (default: the last voice's end)
//   <wave> at T dur D freq F [to F2] amp A [attack S] [decay S] [release S]
//          [vibrato HZ CENTS] [lowpass HZ [to HZ2]] [seed N]
//   melody <wave> at T tempo BPM amp A [decay S] [release S] [lowpass HZ]
//          notes NAME:BEATS NAME:BEATS ...   (NAME like C5, F#4, Bb3, or R for a rest)
//
// Waves: sine, square, triangle, saw, noise. Envelope: linear attack, then
// exponential decay with the given time constant (none when absent), and a
// linear release over the last `release` seconds. The lowpass is one pole,
// its cut-off gliding from HZ to HZ2 over the voice.
//
// The output is 8000 samples a second, mono; noise is seeded, so a recipe
// always gives the same samples.

#include <cstdint>
#include <string>
#include <vector>

namespace wavsynth {

constexpr int kRate = 8000;

struct Sound {
    int bits = 16;
    std::vector<double> samples; // -1..1
};

// Parses and renders a recipe; on a bad line returns false with a message
// naming the line.
bool render(const std::string& recipe, Sound& out, std::string& error);

// The bytes of a plain PCM WAV file: 44-byte header, data from byte 44,
// 8-bit unsigned or 16-bit signed little-endian samples.
std::vector<uint8_t> wavFile(const Sound& sound);

} // namespace wavsynth
