#pragma once

#include "game/Golf.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Watches the real program's frames from the headless scheduler's probe and
// writes one line per frame: its number (from 1), the virtual time its pass
// ran at, what the player sees (kind(), below), the game's state at the end
// of the pass and a hash of the frame's pixels:
//     12 1010 menus 9 7f3a0c55e1d2b946
// A frame is a pass of the game thread that ends with a wait of the frame
// clock (Viewport::m_frameTick moves). After each frame, at the first stop
// at which the clock has moved on (before anything runs at the new time),
// it calls frameProfileMark(): the instructions between two such calls are
// the frame's pass, its paint and whatever else ran until then.
//
// A redraw of the perspective view is wiped in, a strip of columns a pass
// with a shorter wait: those aiming frames are "aiming-turn" when the wipe
// began with a turn of the aim while aiming, else "view-wipe" (the view at a
// new lie or hole). A line is written when the next frame begins, once its
// wait is known.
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

    // What the frame shows, one word: "title" (the log gives it to the first
    // frame, which loads the game behind the title), "menus" (the main and course
    // menus, the club menu), "hole-setup" (the hole changed, or is being
    // set up), "aiming-idle", "aiming-turn" (the aim or the camera moved),
    // "swing-meter", "swing" (the golfer's swing or putt), "flight-view" (in
    // the perspective view), "flight-map", "map", "water", "free-look",
    // "result" and "top-scores"; the log turns aiming frames of a wipe into
    // "aiming-turn" or "view-wipe" (above).
    static const char* kind(Golf& game, bool aimMoved, bool holeChanged);

private:
    // Writes the frame in m_pending, whose pass ended with a wait of waitMs.
    void write(uint64_t waitMs);

    struct Frame {
        uint64_t time = 0;
        int32_t state = 0;
        uint64_t hash = 0;
        const char* kind = "";
        bool turnedWhileAiming = false; // the aim or camera moved from an aiming frame
    };

    std::FILE* m_out;
    Frame m_pending;
    const char* m_wipeKind = nullptr; // while a wipe runs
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
