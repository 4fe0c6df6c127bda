// WAV sounds through the shell's sound player on the headless device: the
// input is the sound "fuzz.wav", played as the game plays sounds (by name,
// through the display object) over a loud tone so the two are mixed, played
// again while it plays, then drained buffer by buffer as the device's audio
// thread would, and the player closed.

#include "fuzz/FuzzFiles.h"
#include "platform/Device.h"
#include "platform/Profiles.h"
#include "platform/WaveOut.h"
#include "platform/WideText.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Resources.h"
#include "shell/Vplayer.h"
#include "shell/Vscreen.h"

#include <cstdlib>
#include <vector>

namespace {

// A 16-bit tone near full scale, so that mixing has to handle overflow.
std::vector<uint8_t> toneWav()
{
    constexpr uint32_t kSamples = 5000;
    std::vector<uint8_t> f(44, 0);
    const char riff[] = "RIFF\0\0\0\0WAVEfmt ";
    std::copy(riff, riff + 16, f.begin());
    f[16] = 16, f[20] = 1, f[22] = 1, f[24] = 0x40, f[25] = 0x1F, f[32] = 2, f[34] = 16;
    const char chunk[] = "data";
    std::copy(chunk, chunk + 4, f.begin() + 36);
    for (int i = 0; i < 4; ++i)
        f[40 + i] = uint8_t((kSamples * 2) >> (8 * i));
    for (uint32_t i = 0; i < kSamples; ++i) {
        int16_t v = int16_t(i % 3 == 0 ? -31000 : 30500);
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return f;
}

Vscreen& startDevice()
{
    static Ref<Vscreen> screen;
    if (screen)
        return *screen;
    static const device::Profile profile = *device::findProfile("pocketpc");
    device::StartOptions options;
    options.profile = &profile;
    options.resources = &g_programResources;
    options.modulePath = device::widen(fuzz::programDirectory() + "fernhill.exe");
    options.soundAvailable = true;
    device::start(options, std::make_unique<device::HeadlessBackend>(device::HeadlessOptions {}));
    std::vector<uint8_t> tone = toneWav();
    fuzz::writeProgramFile("tone.wav", tone.data(), tone.size());
    screen = create<Vscreen>();
    return *screen;
}

// Plays what is queued to its end, handing finished buffers back.
void drain()
{
    std::vector<uint8_t> out(Vplayer::kBufferBytes);
    for (int i = 0; i < 10000 && device::audioHeadBytes() > 0; ++i) {
        std::vector<WAVEHDR*> done;
        device::audioConsume(out.data(), std::min(out.size(), device::audioHeadBytes()), done);
        device::audioNotifyDone(done);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vscreen& screen = startDevice();
    fuzz::writeProgramFile("fuzz.wav", data, size);
    screen.playWave(str("tone"));
    screen.playWave(str("fuzz"));
    screen.playWave(str("fuzz"));
    drain();
    // Once more from the start, now that it is loaded.
    screen.playWave(str("fuzz"));
    drain();
    if (device::audioQueuedBytes() != 0)
        std::abort(); // the player must stop feeding when its sounds end
    soundPlayer().close();
    return 0;
}
