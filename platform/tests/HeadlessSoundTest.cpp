// The headless device's sound recording: kept only when a WAV file is asked
// for, time-aligned from the start of the run.

#include "platform/Device.h"
#include "platform/Profiles.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace {

// Plays 100 ms of a 4000-byte buffer of the sample value 1000, starting at
// 50 ms, then stops the stream; what the backend recorded.
std::vector<int16_t> recordedWith(const std::string& wavPath)
{
    device::StartOptions o;
    o.profile = device::findProfile("pocketpc");
    device::HeadlessOptions ho;
    ho.wavPath = wavPath;
    auto backend = std::make_unique<device::HeadlessBackend>(ho);
    device::HeadlessBackend* b = backend.get();
    device::start(o, std::move(backend));
    WAVEFORMATEX format { WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0 };
    HWAVEOUT out = nullptr;
    EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &format, 0, 0, 0), MMSYSERR_NOERROR);
    std::vector<int16_t> samples(2000, 1000);
    WAVEHDR header {};
    header.lpData = reinterpret_cast<char*>(samples.data());
    header.dwBufferLength = 4000;
    Sleep(50);
    EXPECT_EQ(waveOutPrepareHeader(out, &header, sizeof header), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(out, &header, sizeof header), MMSYSERR_NOERROR);
    Sleep(100); // unscheduled, a sleep only moves the virtual clock
    EXPECT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
    std::vector<int16_t> recorded = b->recording();
    waveOutUnprepareHeader(out, &header, sizeof header);
    waveOutClose(out);
    device::reset();
    return recorded;
}

} // namespace

TEST(HeadlessSound, OnlyARunAskedForAWavFileKeepsItsSound)
{
    EXPECT_TRUE(recordedWith("").empty()) << "no --wav: nothing kept";
    std::vector<int16_t> kept = recordedWith("/nowhere/sound.wav");
    ASSERT_EQ(kept.size(), 1200u) << "silence to 50 ms, then 100 ms played";
    EXPECT_EQ(kept[399], 0);
    EXPECT_EQ(kept[400], 1000);
    EXPECT_EQ(kept[1199], 1000);
}
