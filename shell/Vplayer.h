#pragma once

#include "platform/Platform.h"
#include "shell/Vsound.h"

#include <atomic>
#include <cstdint>

// The sound player: one wave-out stream at 8000 samples per second, mono,
// 16-bit, fed from two alternating 4000-byte buffers into which every playing
// sound is mixed. play runs on the game thread, feed also on the audio
// thread (the buffer-done callback), close on the main thread at exit.
class Vplayer {
public:
    static constexpr int kBufferBytes = 4000;
    static constexpr int kStallLimit = 5;

    Vplayer();
    // Starts the sound at this path (loaded on first use); a sound that is
    // already playing is left alone. Five calls in a row that find the play
    // position unchanged close the player first.
    void play(const WCHAR* path);
    // Fills a free buffer with the playing sounds and queues it.
    void feed();
    // Stops output, releases the stream and forgets every loaded sound.
    void close();
    // The wave-out callback: WOM_DONE refills.
    static void CALLBACK callback(HWAVEOUT device, UINT message, uintptr_t instance, uintptr_t param1, uintptr_t param2);

    uint8_t m_enabled;
    std::atomic<Vsound*> m_sounds; // newest first
    std::atomic<HWAVEOUT> m_device;
    // Re-entry guard of feed: whoever raises it from 0 fills; close holds it
    // while it tears the stream down.
    std::atomic<int32_t> m_busy;
    uint32_t m_lastPosition;
    int32_t m_stalls;
    WAVEHDR m_buffers[2];

private:
    Vsound* find(const WCHAR* path);
};

// The one player of the program.
Vplayer& soundPlayer();
