/*
 * Checks how the sound player loads WAV files, mixes them into two buffers of 4000 bytes and keeps
 * its output stream going. A test writes small files into the program directory, plays them by
 * name and then lets the emulated device consume bytes, which hands finished buffers back and so
 * triggers the refills. What was heard is compared sample by sample. The player is one shared
 * object reached through soundPlayer(), with its list of loaded sounds, so a test that runs
 * several cases closes it in between.
 */
#include "shell/Vplayer.h"
#include "shell/Vscreen.h"
#include "shell/WinMain.h"
#include "shell/tests/ShellFixture.h"

#include "platform/Resources.h"
#include "platform/WaveOut.h"
#include "platform/WideText.h"

#include <cstring>

namespace {

// Builds the 44 bytes before the samples: PCM, one channel, 8000 samples a second. The size is the
// caller's claim and need not match what follows, which the tests of damaged files use. The total
// size and the byte rate stay 0, so loading must work without them.
std::vector<uint8_t> wavHeader(uint32_t dataBytes, int bits)
{
    std::vector<uint8_t> h(44, 0);
    std::memcpy(h.data(), "RIFF", 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    h[16] = 16;
    h[20] = 1;
    h[22] = 1;
    h[24] = 0x40, h[25] = 0x1F; // 8000
    h[32] = uint8_t(bits / 8);
    h[34] = uint8_t(bits);
    std::memcpy(h.data() + 36, "data", 4);
    // Low byte first: 9000 is 0x2328 and is stored as 0x28, 0x23, 0, 0.
    for (int i = 0; i < 4; ++i)
        h[40 + i] = uint8_t(dataBytes >> (8 * i));
    return h;
}

// A 16-bit sound of n samples, all of value v.
std::vector<uint8_t> constantWav(int samples, int16_t v)
{
    std::vector<uint8_t> f = wavHeader(uint32_t(samples * 2), 16);
    for (int i = 0; i < samples; ++i) {
        f.push_back(uint8_t(v));
        // Samples are stored low byte first, so 30000, which is 0x7530, becomes 0x30, 0x75.
        f.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return f;
}

int16_t sampleOf(const std::vector<uint8_t>& bytes, size_t i)
{
    // Joins two bytes, low one first, and takes the result as signed: 0x00, 0x80 gives -32768.
    return int16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

} // namespace

class SoundTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as it prepares the device and the program directory
        // that the start-up uses.
        ShellTest::SetUp();
        startShell("pocketpc");
    }
    // Must be spelled exactly as the player builds its path, because loaded() compares the whole
    // string.
    std::u16string path(const std::string& name) { return device::widen(m_dir + "/" + name + ".wav"); }
    void play(const std::string& name)
    {
        g_display->playWave(Ref<String>(String::copyOf(name.c_str(), int32_t(name.size()))));
    }
    // The device plays n bytes: what the speaker gets. Finished buffers go
    // back to the player as the device's audio thread would hand them.
    std::vector<uint8_t> playDevice(size_t n)
    {
        std::vector<uint8_t> out(n);
        for (size_t at = 0; at < n;) {
            // A step ends at the latest where the first queued buffer ends. The finished buffer is
            // then handed back before the next step, so that a refill can queue more data in time
            // for the same call.
            size_t step = std::min(n - at, device::audioHeadBytes());
            if (step == 0)
                break; // nothing queued: silence
            std::vector<WAVEHDR*> done;
            device::audioConsume(out.data() + at, step, done);
            device::audioNotifyDone(done);
            at += step;
        }
        return out;
    }
    // Finds the player's entry by its full path; null means that the sound is not in the list.
    Vsound* loaded(const std::string& name)
    {
        std::u16string p = path(name);
        for (Vsound* s = soundPlayer().m_sounds.load(); s; s = s->m_nextSound)
            if (p == s->m_path)
                return s;
        return nullptr;
    }
};

TEST_F(SoundTest, EightBitSamplesAreWidenedToSixteen)
{
    std::vector<uint8_t> f = wavHeader(3, 8);
    f.insert(f.end(), { 0x80, 0xFF, 0x00 });
    writeProgramFile("eight.wav", f);
    // A sound outside the player's list, so the test has to free its samples itself.
    Vsound s {};
    s.load(path("eight").c_str());
    ASSERT_EQ(s.m_size, 6);
    std::vector<uint8_t> bytes(s.m_samples, s.m_samples + 6);
    // 8-bit samples are unsigned with 0x80 as silence: 0xFF - 0x80 = 0x7F becomes 0x7F00, and 0x00
    // becomes -128 * 256 = -32768. Three bytes of file thus make six bytes of sound.
    EXPECT_EQ(sampleOf(bytes, 0), 0);
    EXPECT_EQ(sampleOf(bytes, 1), 0x7F00);
    EXPECT_EQ(sampleOf(bytes, 2), -32768);
    std::free(s.m_samples);
}

TEST_F(SoundTest, DamagedFilesGiveWhatIsThereOrSilence)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        // The size in bytes after loading, with 8-bit data already widened.
        int32_t size;
    } cases[] = {
        { "claims-more",
            [] {
                // The header claims 100000 bytes but 10 are there, and those 10 count.
                auto f = wavHeader(100000, 16);
                f.resize(44 + 10, 7);
                return f;
            }(),
            10 },
        { "claims-more-8bit",
            [] {
                // Doubling this claim would overflow 32 bits; the result must follow from the 5
                // bytes present, which widen to 10.
                auto f = wavHeader(0xFFFFFFF0u, 8);
                f.resize(44 + 5, 0x90);
                return f;
            }(),
            10 },
        { "short-header", std::vector<uint8_t>(30, 1), 0 },
        { "odd-bytes",
            [] {
                // Five bytes hold two whole samples; the odd byte is dropped.
                auto f = wavHeader(5, 16);
                f.resize(44 + 5, 1);
                return f;
            }(),
            4 },
        // Longer than a sound can sensibly be: the first part plays.
        { "beyond-the-limit",
            [] {
                auto f = wavHeader(kMaxSoundBytes + 4000, 16);
                f.resize(44 + kMaxSoundBytes + 4000, 1);
                return f;
            }(),
            int32_t(kMaxSoundBytes) },
        { "beyond-the-limit-8bit",
            [] {
                // The file's data is below the limit, but widened it would be 8000 bytes above it,
                // so the limit has to hold for the widened size.
                auto f = wavHeader(kMaxSoundBytes / 2 + 4000, 8);
                f.resize(44 + kMaxSoundBytes / 2 + 4000, 0x90);
                return f;
            }(),
            int32_t(kMaxSoundBytes) },
    };
    for (const Case& c : cases) {
        writeProgramFile(std::string(c.name) + ".wav", c.file);
        Vsound s {};
        s.load(path(c.name).c_str());
        EXPECT_EQ(s.m_size, c.size) << c.name;
        std::free(s.m_samples);
    }
    Vsound missing {};
    missing.load(path("nowhere").c_str());
    EXPECT_EQ(missing.m_size, 0);
    EXPECT_EQ(missing.m_samples, nullptr);
}

TEST_F(SoundTest, ASoundIsDeliveredInChunksOf4000BytesPaddedWithSilence)
{
    std::vector<uint8_t> f = wavHeader(9000, 16);
    // Each sample holds its own index, so a chunk that is lost, repeated or out of place shows in
    // the comparison.
    for (int i = 0; i < 4500; ++i) {
        f.push_back(uint8_t(i));
        f.push_back(uint8_t(i >> 8));
    }
    writeProgramFile("long.wav", f);
    play("long");
    EXPECT_EQ(device::counters().waveOutWrite.load(), 2) << "both buffers filled at once";
    // The third buffer is queued by the refill after the first finished.
    std::vector<uint8_t> heard = playDevice(12000);
    EXPECT_EQ(device::counters().waveOutWrite.load(), 3);
    EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 9000, f.begin() + 44));
    EXPECT_TRUE(std::all_of(heard.begin() + 9000, heard.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(device::audioQueuedBytes(), 0u);
    EXPECT_EQ(loaded("long")->m_playing.load(), 0);
}

TEST_F(SoundTest, MixingAddsAndFallsBackOnOverflow)
{
    // "buffer" is the sound copied into the buffer first (the newer one, the
    // list is newest first), "chunk" the one mixed into it.
    struct Case {
        // The plain sum is used if it fits in 16 bits. Otherwise half of chunk is added: 30000 +
        // 4000 is too large, so 30000 + 2000 = 32000. If that does not fit either, buffer stays as
        // it is: 30000 + 15000 is too large, so 30000 remains. The upper end is stricter than the
        // lower: 30000 + 2767 would be exactly 32767 and still falls back to 30000.
        int16_t buffer, chunk, expected;
    } cases[] = { { 30000, 30000, 30000 }, { 10000, 20000, 30000 }, { -30000, -30000, -30000 }, { 30000, 4000, 32000 },
        { -20000, -20000, -30000 }, { 30000, 5534, 30000 }, { 32000, -1, 31999 },
        // Half the new sample may reach -32768; the halving rounds down.
        { -30000, -5536, -32768 }, { -30000, -5537, -30000 } };
    int n = 0;
    for (const Case& c : cases) {
        std::string older = "older" + std::to_string(n), newer = "newer" + std::to_string(n);
        ++n;
        writeProgramFile(older + ".wav", constantWav(6000, c.chunk)); // three buffers long
        writeProgramFile(newer + ".wav", constantWav(100, c.buffer));
        play(older); // fills both buffers
        play(newer); // no buffer free: waits for the refill
        playDevice(4000); // the refill mixes the newer sound with the older's third chunk
        playDevice(4000);
        // The first two reads used up the older sound's own chunks, so this third buffer is the
        // mixed one.
        std::vector<uint8_t> heard = playDevice(4000);
        EXPECT_EQ(sampleOf(heard, 0), c.expected) << c.buffer << " + " << c.chunk;
        EXPECT_EQ(sampleOf(heard, 99), c.expected);
        EXPECT_EQ(sampleOf(heard, 100), c.chunk) << "after the newer sound ends only the older plays";
        // Lets the next case start with both buffers free and nothing left playing.
        soundPlayer().close();
    }
}

TEST_F(SoundTest, PlayingASoundThatPlaysDoesNothing)
{
    writeProgramFile("swing.wav", constantWav(6000, 1000));
    writeProgramFile("hit.wav", constantWav(6000, 2000));
    play("swing");
    int writes = device::counters().waveOutWrite;
    play("swing");
    EXPECT_EQ(device::counters().waveOutWrite.load(), writes);
    // Two buffers of 4000 bytes are filled ahead; the second call neither restarts the sound nor
    // moves it on.
    EXPECT_EQ(loaded("swing")->m_position, 8000);
    // "hit" joins in the next buffer, mixed with what is left of "swing".
    play("hit");
    std::vector<uint8_t> heard = playDevice(16000);
    EXPECT_EQ(sampleOf(heard, 0), 1000);
    // Sample 4000 opens the third buffer, the first one filled after "hit" was asked for: 1000 +
    // 2000 = 3000. "swing" has 2000 samples left there, so the sum ends at 5999.
    EXPECT_EQ(sampleOf(heard, 4000), 3000);
    EXPECT_EQ(sampleOf(heard, 5999), 3000);
    EXPECT_EQ(sampleOf(heard, 6000), 2000) << "swing has ended, hit goes on";
}

TEST_F(SoundTest, AFailedOpenIsNeverRetried)
{
    // The fixture has already started the shell with sound, so that is undone first. The base
    // SetUp is called by name to avoid starting it again.
    TearDown();
    ShellTest::SetUp();
    startDevice("pocketpc", false);
    static PlatformModule module;
    ASSERT_TRUE(startProgram(&module, SW_SHOW));
    writeProgramFile("hit.wav", constantWav(100, 5));
    // Eight calls go past the five that reopen a stalled stream, so that way must not lead to a
    // second open either. A silent player still reports success.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(g_display->playWave(str("hit")));
    EXPECT_EQ(device::counters().waveOutOpen.load(), 1);
    EXPECT_EQ(soundPlayer().m_enabled, 0);
}

TEST_F(SoundTest, FiveCallsWithTheStreamStandingStillCloseAndReopenIt)
{
    writeProgramFile("hit.wav", constantWav(100, 5));
    play("hit"); // opens; position 0 = the last position: stall 1
    // Nothing moves the virtual clock between the calls, so the stream position stays at 0 and the
    // count grows by one a call.
    for (int i = 2; i <= 4; ++i)
        play("hit");
    EXPECT_EQ(soundPlayer().m_stalls, 4);
    EXPECT_EQ(device::counters().waveOutOpen.load(), 1);
    Vsound* before = loaded("hit");
    play("hit"); // the fifth: closes, reopens, loads the sound again
    EXPECT_EQ(device::counters().waveOutOpen.load(), 2);
    EXPECT_EQ(soundPlayer().m_stalls, 0);
    EXPECT_NE(soundPlayer().m_device.load(), nullptr);
    EXPECT_NE(loaded("hit"), nullptr);
    (void)before;
    // Once the stream moves (5 ms of virtual time), the count starts again.
    Sleep(5);
    play("hit");
    EXPECT_EQ(soundPlayer().m_stalls, 0);
}

TEST_F(SoundTest, AMissingFilePlaysAsSilenceAndIsNotReloaded)
{
    play("nothing");
    // A failed load still makes an entry, of size 0, and later calls find that entry instead of
    // going to the file.
    Vsound* s = loaded("nothing");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_size, 0);
    // The file appears only now; the same entry with its size of 0 shows that it is not read.
    writeProgramFile("nothing.wav", constantWav(100, 9));
    play("nothing");
    EXPECT_EQ(loaded("nothing"), s);
    EXPECT_EQ(loaded("nothing")->m_size, 0);
    std::vector<uint8_t> heard = playDevice(8000);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(SoundTest, AFailedWriteLeavesTheBufferFreeForTheNextFill)
{
    writeProgramFile("hit.wav", constantWav(6000, 5));
    play("nothing"); // opens the stream; its silence takes the first buffer
    EXPECT_EQ(device::counters().waveOutWrite.load(), 1);
    Vplayer& player = soundPlayer();
    HWAVEOUT device = player.m_device.load();
    WAVEHDR& second = player.m_buffers[1];
    // The device refuses a buffer that is not prepared.
    ASSERT_EQ(waveOutUnprepareHeader(device, &second, sizeof second), MMSYSERR_NOERROR);
    play("hit");
    // The count covers accepted writes only, so it stays at the one for the silence.
    EXPECT_EQ(device::counters().waveOutWrite.load(), 1);
    EXPECT_TRUE(second.dwFlags & WHDR_DONE) << "still free after the failed writes";
    ASSERT_EQ(waveOutPrepareHeader(device, &second, sizeof second), MMSYSERR_NOERROR);
    // Called by hand because no buffer has finished that would trigger a refill.
    player.feed();
    EXPECT_EQ(device::counters().waveOutWrite.load(), 2) << "the next fill uses it";
    std::vector<uint8_t> heard = playDevice(8000);
    EXPECT_EQ(sampleOf(heard, 0), 0);
    // Sample 2000 is byte 4000, the start of the second buffer; before it lies the silence of the
    // missing file.
    EXPECT_EQ(sampleOf(heard, 2000), 5) << "the third chunk of hit";
}

TEST_F(SoundTest, AFillDoesNotStartWhileAnotherRuns)
{
    writeProgramFile("hit.wav", constantWav(6000, 5));
    soundPlayer().m_busy = 1; // a fill running on the audio thread
    play("hit");
    EXPECT_EQ(device::counters().waveOutWrite.load(), 0);
    // The fill that was turned away must leave the flag alone, as it belongs to the one that is
    // running.
    EXPECT_EQ(soundPlayer().m_busy.load(), 1);
    soundPlayer().m_busy = 0;
    soundPlayer().feed();
    // With the flag free again, one feed fills one buffer.
    EXPECT_EQ(device::counters().waveOutWrite.load(), 1);
}

TEST_F(SoundTest, NamesAreWidenedAndSuffixedInTheProgramDirectory)
{
    writeProgramFile("swing.wav", constantWav(10, 1));
    play("swing");
    Vsound* s = loaded("swing");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u16string(s->m_path), path("swing"));
    // A name that cannot fit the path buffer is not played.
    std::string longName(300, 'x');
    play(longName);
    // The newest sound heads the list, so an unchanged head shows that the long name added no
    // entry.
    EXPECT_EQ(soundPlayer().m_sounds.load(), s);
    // Bytes of 128 and above are sign-extended.
    play("caf\xE9");
    // 0xE9 is -23 as a signed byte and widens to 0xFFE9, not 0x00E9. No such file exists, but the
    // entry is made all the same, so its path can be read.
    std::u16string expected = device::widen(m_dir + "/") + u"caf" + char16_t(0xFFE9) + u".wav";
    EXPECT_EQ(std::u16string(soundPlayer().m_sounds.load()->m_path), expected);
}
