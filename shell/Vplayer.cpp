/*
 * Mixes the playing sounds into whichever wave-out buffer is free and queues it. play opens the
 * stream when there is none, finds or loads the sound, rewinds it and calls feed; after that each
 * finished buffer calls feed again through callback, until no sound is left to mix and nothing
 * more is queued. m_busy keeps a fill and the teardown apart, while m_playing passes a sound's
 * position between play and feed.
 */
#include "shell/Vplayer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

bool samePath(const WCHAR* a, const WCHAR* b)
{
    for (; *a == *b; ++a, ++b)
        if (!*a)
            return true;
    return false;
}

// The device marks a buffer done on its audio thread while play and close
// look at the flag on theirs.
inline DWORD flagsOf(WAVEHDR& b) { return std::atomic_ref<DWORD>(b.dwFlags).load(std::memory_order_acquire); }
inline void setFlags(WAVEHDR& b, DWORD v) { std::atomic_ref<DWORD>(b.dwFlags).store(v, std::memory_order_release); }

inline int32_t sampleAt(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
inline void storeSample(uint8_t* p, int32_t s)
{
    p[0] = uint8_t(s);
    p[1] = uint8_t(s >> 8);
}

} // namespace

Vplayer& soundPlayer()
{
    static Vplayer player;
    return player;
}

Vplayer::Vplayer()
    : m_enabled(1)
    , m_sounds(nullptr)
    , m_device(nullptr)
    , m_busy(0)
    , m_lastPosition(0)
    , m_stalls(0)
    , m_buffers {}
{
}

void CALLBACK Vplayer::callback(HWAVEOUT, UINT message, uintptr_t, uintptr_t, uintptr_t)
{
    if (message == WOM_DONE)
        soundPlayer().feed();
}

Vsound* Vplayer::find(const WCHAR* path)
{
    for (Vsound* s = m_sounds.load(std::memory_order_acquire); s; s = s->m_nextSound)
        if (samePath(s->m_path, path))
            return s;
    return nullptr;
}

void Vplayer::play(const WCHAR* path)
{
    uint32_t position = 0;
    if (HWAVEOUT device = m_device.load()) {
        MMTIME t {};
        t.wType = TIME_BYTES;
        waveOutGetPosition(device, &t, sizeof t);
        position = t.u.cb;
    }
    // Without a stream the position counts as 0, which is also the initial m_lastPosition, so the
    // very first call already raises m_stalls to 1.
    if (position == m_lastPosition) {
        if (++m_stalls >= kStallLimit)
            close();
    } else {
        m_lastPosition = position;
        m_stalls = 0;
    }
    // Also reached right after the close above, so the fifth stalled call reopens the stream and
    // loads its sound afresh.
    if (!m_device.load()) {
        if (!m_enabled)
            return;
        // 8000 samples of 2 bytes make 16000 bytes a second, so one 4000-byte buffer lasts a
        // quarter of a second.
        WAVEFORMATEX format { WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0 };
        HWAVEOUT device = nullptr;
        if (waveOutOpen(
                &device, WAVE_MAPPER, &format, reinterpret_cast<uintptr_t>(&Vplayer::callback), 0, CALLBACK_FUNCTION)
            != MMSYSERR_NOERROR) {
            m_enabled = 0; // no sound for the rest of the run
            return;
        }
        for (WAVEHDR& b : m_buffers) {
            b = WAVEHDR {};
            b.dwBufferLength = kBufferBytes;
            b.lpData = static_cast<char*>(std::calloc(kBufferBytes, 1));
            waveOutPrepareHeader(device, &b, sizeof b);
            setFlags(b, flagsOf(b) | WHDR_DONE); // free for filling
        }
        // Published last: feed returns while this is null and so cannot meet a half-prepared
        // buffer.
        m_device.store(device);
    }
    Vsound* sound = find(path);
    if (!sound) {
        sound = new Vsound {};
        sound->load(path);
        sound->m_nextSound = m_sounds.load(std::memory_order_relaxed);
        m_sounds.store(sound, std::memory_order_release);
    }
    if (sound->m_playing.load(std::memory_order_acquire))
        return;
    sound->m_position = 0;
    sound->m_playing.store(1, std::memory_order_release);
    // Two calls can fill both buffers, so that one waits in the queue while the other plays. For a
    // lone sound of 4000 bytes or less the second call finds nothing playing and queues nothing.
    feed();
    feed();
}

void Vplayer::feed()
{
    if (m_busy.fetch_add(1, std::memory_order_acquire) != 0) {
        m_busy.fetch_sub(1, std::memory_order_release);
        return; // a fill is already running
    }
    HWAVEOUT device = m_device.load();
    WAVEHDR* buffer = nullptr;
    for (WAVEHDR& b : m_buffers)
        if (!buffer && (flagsOf(b) & WHDR_DONE) && b.lpData)
            buffer = &b;
    if (!device || !buffer) {
        m_busy.fetch_sub(1, std::memory_order_release);
        return;
    }
    auto* out = reinterpret_cast<uint8_t*>(buffer->lpData);
    bool first = true;
    for (Vsound* s = m_sounds.load(std::memory_order_acquire); s; s = s->m_nextSound) {
        if (!s->m_playing.load(std::memory_order_acquire))
            continue;
        int32_t left = s->m_size - s->m_position;
        int32_t n = left < kBufferBytes ? left : kBufferBytes;
        const uint8_t* chunk = s->m_samples + s->m_position;
        s->m_position += n;
        if (first) {
            if (n > 0)
                std::memcpy(out, chunk, size_t(n));
            std::memset(out + n, 0, size_t(kBufferBytes - n));
            first = false;
        } else {
            // Add sample by sample; on overflow try half the new sample, else
            // keep what the buffer holds.
            for (int32_t i = 0; i + 1 < n; i += 2) {
                // With b at 30000, a c of 5000 sums to 35000, so 30000 + 2500 = 32500 is stored; a
                // c of 10000 fails both ways and 30000 stays.
                int32_t b = sampleAt(out + i), c = sampleAt(chunk + i);
                int32_t sum = b + c;
                if (sum >= -32768 && sum <= 32767) {
                    storeSample(out + i, sum);
                } else {
                    int32_t half = b + (c >> 1);
                    if (half >= -32768 && half <= 32766)
                        storeSample(out + i, half);
                }
            }
        }
        // left was taken before this chunk, so a sound with exactly 4000 bytes to go ends here and
        // not with an empty chunk next time.
        if (left <= kBufferBytes)
            s->m_playing.store(0, std::memory_order_release); // its last chunk
    }
    if (!first) {
        // Cleared before the write, because the device sets the flag again when the buffer is
        // done. A refused buffer gets it back at once, or feed would not pick it again.
        setFlags(*buffer, flagsOf(*buffer) & ~WHDR_DONE);
        if (waveOutWrite(device, buffer, sizeof *buffer) != MMSYSERR_NOERROR)
            setFlags(*buffer, flagsOf(*buffer) | WHDR_DONE);
    }
    m_busy.fetch_sub(1, std::memory_order_release);
}

void Vplayer::close()
{
    if (HWAVEOUT device = m_device.load()) {
        // Take the guard for ourselves: a fill running on the audio thread
        // finishes first, and none starts until the stream is gone.
        int32_t expected = 0;
        while (!m_busy.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
            // A failed exchange has stored the count it saw in expected; without the reset the
            // next try could succeed while a fill is running.
            expected = 0;
            Sleep(1);
        }
        waveOutReset(device);
        for (WAVEHDR& b : m_buffers) {
            for (int i = 0; i < 10 && !(flagsOf(b) & WHDR_DONE); ++i)
                Sleep(1);
            waveOutUnprepareHeader(device, &b, sizeof b);
            std::free(b.lpData);
            b = WAVEHDR {};
        }
        waveOutClose(device);
        m_device.store(nullptr);
        // Subtracts instead of storing 0, because a feed that was turned away may not yet have
        // taken back its own increment.
        m_busy.fetch_sub(1, std::memory_order_release);
    }
    Vsound* s = m_sounds.exchange(nullptr);
    while (s) {
        Vsound* next = s->m_nextSound;
        std::free(s->m_samples);
        delete s;
        s = next;
    }
    m_stalls = 0;
}
