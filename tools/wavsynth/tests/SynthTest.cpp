// The sound synthesiser: recipes parse or fail with the line named, notes
// sound at their pitch, output is repeatable, and the WAV files have the
// plain 44-byte header the game's player reads.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/wavsynth/Synth.h"

using wavsynth::Sound;

namespace {

// at() throws past the end, so a file that is too short fails the test instead of being read out
// of bounds. The low byte comes first: 40 1F gives 0x1F40, or 8000.
uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

Sound renderOk(const std::string& recipe)
{
    Sound s;
    std::string error;
    // This is EXPECT because gtest's ASSERT macros need a function that returns void. After a
    // failure the caller still gets the sound and goes on.
    EXPECT_TRUE(wavsynth::render(recipe, s, error)) << error;
    return s;
}

// Upward zero crossings per second: the pitch of a clean tone.
double pitch(const std::vector<double>& samples, size_t from, size_t to)
{
    // A 440 Hz tone crosses upwards 396 times in 7200 samples, and 396 * 8000 / 7200 is 440. One
    // crossing more or less shifts that result by about 1.1 Hz.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    return crossings * double(wavsynth::kRate) / double(to - from);
}

} // namespace

TEST(Synth, WavHeaderIsPlainPcmWithDataAtByte44)
{
    struct Case {
        int bits;
        uint32_t bytesPerSample;
    };
    for (Case c : { Case { 16, 2 }, Case { 8, 1 } }) {
        Sound s = renderOk("bits " + std::to_string(c.bits) + "\nsine at 0 dur 0.5 freq 440 amp 0.5\n");
        // Half a second at 8000 samples a second.
        ASSERT_EQ(s.samples.size(), 4000u);
        std::vector<uint8_t> wav = wavsynth::wavFile(s);
        ASSERT_EQ(wav.size(), 44 + 4000 * c.bytesPerSample);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        // The RIFF size leaves out its own four bytes and the four of the tag before it.
        EXPECT_EQ(u32(wav, 4), wav.size() - 8);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32(wav, 16), 16u);
        EXPECT_EQ(u16(wav, 20), 1u); // PCM
        EXPECT_EQ(u16(wav, 22), 1u); // mono
        EXPECT_EQ(u32(wav, 24), 8000u);
        EXPECT_EQ(u32(wav, 28), 8000 * c.bytesPerSample);
        EXPECT_EQ(u16(wav, 32), c.bytesPerSample);
        EXPECT_EQ(wav[34], c.bits); // the byte the player reads for the sample size
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        EXPECT_EQ(u32(wav, 40), 4000 * c.bytesPerSample); // the size the player reads
    }
}

TEST(Synth, SamplesAreEncodedAsThePlayerDecodesThem)
{
    Sound s;
    // Set directly, without a recipe, so that no envelope or gain alters the values to be encoded.
    s.samples = { 0.0, 1.0, -1.0, 0.5 };
    s.bits = 8;
    std::vector<uint8_t> eight = wavsynth::wavFile(s);
    EXPECT_EQ(eight[44], 128); // silence is the middle value
    EXPECT_EQ(eight[45], 255);
    EXPECT_EQ(eight[46], 1);
    // The scale is 127 on both sides of 128, so the lowest value is 1 and not 0. For 0.5 the sum
    // is 191.5, which rounds up to 192.
    EXPECT_EQ(eight[47], 192);
    s.bits = 16;
    std::vector<uint8_t> sixteen = wavsynth::wavFile(s);
    EXPECT_EQ(int16_t(u16(sixteen, 44)), 0);
    EXPECT_EQ(int16_t(u16(sixteen, 46)), 32767);
    EXPECT_EQ(int16_t(u16(sixteen, 48)), -32767);
    // 0.5 * 32767 is 16383.5, and lround takes halves away from zero.
    EXPECT_EQ(int16_t(u16(sixteen, 50)), 16384);
}

TEST(Synth, NotesSoundAtTheirPitch)
{
    struct Case {
        const char* note;
        double hz;
    };
    for (Case c : { Case { "A4", 440 }, Case { "C5", 523.25 }, Case { "A3", 220 }, Case { "F#4", 369.99 },
             Case { "Bb3", 233.08 } }) {
        Sound s = renderOk(std::string("melody sine at 0 tempo 60 amp 0.5 notes ") + c.note + ":1\n");
        ASSERT_EQ(s.samples.size(), 8000u) << c.note; // one beat at 60 a minute
        // Leaving out 400 samples at both ends avoids the attack and the 0.03 s release, which is
        // 240 samples. Neighbouring semitones are about 6% apart, so a tolerance of 1% tells them
        // apart.
        EXPECT_NEAR(pitch(s.samples, 400, 7600), c.hz, c.hz * 0.01) << c.note;
    }
    // A glide ends near its target frequency.
    Sound glide = renderOk("sine at 0 dur 2 freq 200 to 800 amp 0.5\n");
    // Over these last 1000 samples the glide rises from about 734 to 800 Hz. One crossing counts
    // for 8 Hz in so short a stretch, hence the wide tolerance.
    EXPECT_NEAR(pitch(glide.samples, 15000, 16000), 760, 60);
}

TEST(Synth, RestsAndStartTimesPlaceNotes)
{
    Sound s = renderOk("melody sine at 0.5 tempo 120 amp 0.5 notes R:1 A4:1\n");
    // 0.5 s start, half a second of rest, then a half-second note.
    ASSERT_EQ(s.samples.size(), 12000u);
    double before = 0, during = 0;
    for (size_t i = 0; i < 8000; ++i)
        before = std::max(before, std::fabs(s.samples[i]));
    for (size_t i = 8000; i < 12000; ++i)
        during = std::max(during, std::fabs(s.samples[i]));
    // Exact equality works because a voice adds nothing before its first sample, and the mix is
    // filled with zeros.
    EXPECT_EQ(before, 0.0);
    EXPECT_GT(during, 0.4);
}

TEST(Synth, SameRecipeGivesSameSamplesAndSeedsChangeNoise)
{
    // Noise, a gliding lowpass, vibrato and two overlapping voices are combined, so state carried
    // over from one render to the next would show in any of them.
    const std::string recipe = "noise at 0 dur 0.3 amp 0.5 lowpass 2000 to 300 seed 5\nsine at 0.1 dur 0.2 freq 300 "
                               "amp 0.3 vibrato 6 20\n";
    EXPECT_EQ(renderOk(recipe).samples, renderOk(recipe).samples);
    Sound a = renderOk("noise at 0 dur 0.1 amp 0.5 seed 1\n"), b = renderOk("noise at 0 dur 0.1 amp 0.5 seed 2\n");
    EXPECT_NE(a.samples, b.samples);
}

TEST(Synth, EnvelopeAndGainKeepSamplesInRange)
{
    // Both squares peak at 0.8, so together they reach 1.6 and with the gain 4.8, far past the
    // limit that clamping must hold.
    Sound loud = renderOk("gain 3\nsquare at 0 dur 0.2 freq 200 amp 1\nsquare at 0 dur 0.2 freq 300 amp 1\n");
    for (double v : loud.samples)
        ASSERT_LE(std::fabs(v), 1.0);
    Sound fade = renderOk("sine at 0 dur 1 freq 400 amp 0.8 attack 0.1 release 0.3\n");
    // Sample 10 is at 0.00125 s, where the 0.1 s attack has reached 0.0125; times amp 0.8 that is
    // at most 0.01.
    EXPECT_LT(std::fabs(fade.samples[10]), 0.1); // still rising
    EXPECT_LT(std::fabs(fade.samples.back()), 0.01); // released to silence
    Sound fixed = renderOk("length 2\nsine at 0 dur 0.1 freq 400 amp 0.5\n");
    // The voice fills 800 samples, and the length line pads them to two seconds.
    EXPECT_EQ(fixed.samples.size(), 16000u);
}

TEST(Synth, BadRecipesFailNamingTheLine)
{
    struct Case {
        const char* recipe;
        const char* expect;
    };
    const Case cases[] = {
        { "", "no voice" },
        { "# only a comment\n", "no voice" },
        { "bits 12\nsine at 0 dur 1 freq 1 amp 1\n", "line 1" },
        { "sine at 0 dur 1 freq 440 amp 1\nwobble 3\n", "line 2" },
        { "sine at 0 dur 0 freq 440 amp 1\n", "line 1" },
        { "sine at 0 dur 100 freq 440 amp 1\n", "line 1" },
        { "sine at 0 dur 1 freq amp 1\n", "line 1" },
        { "sine at 0 dur 1 freq 440 colour 3\n", "unknown word" },
        { "melody sine tempo 120 notes H4:1\n", "unknown note" },
        { "melody sine tempo 120 notes A4\n", "NAME:BEATS" },
        { "melody sine tempo 120 notes A4:0\n", "bad length" },
        { "melody kazoo notes A4:1\n", "needs a wave" },
        { "sine at 0 dur 1 freq 440 amp 1 #a comment\nsine at 0 dur 1 freq 440 amp 1#5\n", "line 2" },
        { "length -1\nsine at 0 dur 1 freq 1 amp 1\n", "length" },
    };
    for (const Case& c : cases) {
        Sound s;
        std::string error;
        EXPECT_FALSE(wavsynth::render(c.recipe, s, error)) << c.recipe;
        // A recipe refused for another reason would fail here, since the message has to hold the
        // expected words.
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.recipe << " gave: " << error;
    }
}
