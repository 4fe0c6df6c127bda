#pragma once

#include "game/Golf.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Watches the real program's frames from the headless scheduler's probe and
// writes one line per frame: its number (from 1), the virtual time the pass
// ended at, what the player sees (kind(), below), the game's state and a
// hash of the frame's pixels:
//     12 1010 menus 9 7f3a0c55e1d2b946
// A frame is a pass of the game thread that ended with a wait of the frame
// clock (Viewport::m_frameTick moved). After each frame, at the first stop
// at which the clock has moved on (before anything runs at the new time),
// it calls frameProfileMark(): the instructions between two such calls are
// the frame's pass, its paint and whatever else ran until then.
//
// The last line, "frames N hash H", counts the frames once the game's menus
// and result panel exist and hashes them in a chain as the autoplayer does
// (tools/autoplay), so a replay of a recorded play can be held to it.
class FrameLog {
public:
    // Writes to out, which must outlive the object.
    explicit FrameLog(std::FILE* out);

    // The probe: called at every stop with the virtual time.
    void observe(Golf& game, uint64_t now);
    // Writes the closing line; called once, when the program ends.
    void finish();

    // What the frame shows, one word: "title", "menus" (the main and course
    // menus, the club menu), "hole-setup" (the hole changed, or is being
    // set up), "aiming-idle", "aiming-turn" (the
    // aim or the camera moved), "swing-meter", "swing" (the golfer's swing
    // or putt), "flight-view" (in the perspective view), "flight-map",
    // "map", "water", "free-look", "result" and "top-scores".
    static const char* kind(Golf& game, bool aimMoved, bool holeChanged);

private:
    std::FILE* m_out;
    uint32_t m_lastTick = 0;
    uint64_t m_frames = 0;
    uint64_t m_noticedAt = 0;
    bool m_markPending = false;
    int32_t m_aimAngle = 0;
    int32_t m_eyeHeight = 0;
    int32_t m_state = -1; // at the end of the last frame
    // The autoplayer's count and chain of frame hashes.
    uint32_t m_chainTick = 0;
    uint64_t m_chainFrames = 0;
    uint64_t m_chainHash = 0;
};

// The end of a frame, for an instruction counter watching the program (an
// emulator's plugin that knows this function's address). Does nothing.
extern "C" void frameProfileMark();
