#pragma once

#include "platform/Platform.h"
#include "runtime/Files.h"

#include <atomic>
#include <cstdint>

// The most sample bytes a sound holds: over four minutes at the player's
// 16,000 bytes a second (the game's longest sound, the music, lasts under
// four seconds). A longer file plays its first part.
constexpr uint32_t kMaxSoundBytes = 1u << 22;

// One loaded sound: signed 16-bit little-endian mono samples, kept for the
// rest of the run under the full path it was loaded from.
struct Vsound {
    uint8_t* m_samples; // m_size bytes (malloc), null when empty
    WCHAR m_path[kPathCapacity];
    Vsound* m_nextSound; // fixed before the sound joins the list
    // Set by play (game thread), cleared by feed (audio thread) with the last
    // chunk; whoever sees it clear owns m_position.
    std::atomic<uint8_t> m_playing;
    int32_t m_position; // bytes already handed to the mixer
    int32_t m_size;

    // Reads a plain PCM WAV (data from byte 44): 8-bit samples are widened to
    // 16 bits; a header that claims more data than the file holds gets what
    // is there, and at most kMaxSoundBytes of samples are kept; a file
    // shorter than its header, or one that is not a regular file, stays empty
    // (silence).
    void load(const WCHAR* path);
};
