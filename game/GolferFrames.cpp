// Golf: the golfer's swing and putt pictures, loaded, thinned and played.

#include "game/Golf.h"

#include "game/Pictures.h"

namespace {
constexpr int32_t kFrameShowMs = 96;
constexpr int32_t kFramesWhileFlying = 6;

// The golfer pictures released when memory is short: every second picture
// of each golfer's swing and putt, so the animations run on half their frames.
struct Range {
    int32_t first, last;
};
constexpr Range kThinned[] = { { 33, 48 }, { 50, 54 }, { 56, 71 }, { 73, 77 } };
} // namespace

void Golf::prepareGolferFrames(int32_t first, int32_t last)
{
    if (m_golferLoaded)
        return;
    if (m_pictures->loadRange(first, last))
        return;
    // Loading had to evict pictures: thin the animations out once for the run.
    m_golferLoaded = 1;
    for (const Range& r : kThinned)
        m_pictures->freeAlternate(r.first, r.last);
}

void Golf::playGolferFrame(int32_t picture)
{
    if (!isActive() || (m_state != kStateFlight && m_state != kStateSwing && m_state != kStatePutt))
        return;
    // A released picture leaves the previous one on the screen.
    if (m_pictures->getPicture(picture)) {
        m_golfer->releasePicture();
        m_golfer->setPicture(m_pictures, picture);
    }
    if (m_ball->m_velocity->length() == 0) {
        render();
        waitFrame(kFrameShowMs);
        return;
    }
    // The ball is already flying (after the strike): it moves on while the
    // follow-through plays.
    uint32_t start = m_frameTick;
    for (int32_t i = 0; i < kFramesWhileFlying && int32_t(m_frameTick - start) < kFrameShowMs; ++i) {
        if (m_state == kStateFlight)
            moveBall();
        render();
        waitFrame(kFrameMs);
    }
}
