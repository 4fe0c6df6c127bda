// Golf: the pictures the coming scenes show, decoded ahead between frames.

#include "game/Golf.h"

#include "game/Pictures.h"

#include "sprites/Vpicture.h"

#include <algorithm>

// A JPEG picture of the library takes about 1 M ARM instructions to decode
// (the golfer's 68 x 114): the first swing, decoding its sixteen at once,
// would take 16 M, well beyond a frame. Decoded one a frame in the frames
// before, where a frame does a fraction of that, they cost no frame more
// than the largest of them.

void Golf::decodeAhead(int32_t first, int32_t last)
{
    if (first > last)
        return;
    if (m_aheadCount == kAheadRanges) {
        // Full: the oldest range is dropped (its pictures decode when shown).
        std::copy(m_ahead + 1, m_ahead + kAheadRanges, m_ahead);
        m_aheadCount -= 1;
    }
    m_ahead[m_aheadCount++] = { first, last };
}

void Golf::decodeGolferAhead()
{
    int32_t b = m_golferBase;
    decodeAhead(b + pictures::kSwingFirst, b + pictures::kSwingLast);
    decodeAhead(b + pictures::kPuttFirst, b + pictures::kPuttLast);
}

bool Golf::decodeNextAhead()
{
    // The first picture of the oldest range that is not decoded yet.
    while (m_aheadCount > 0) {
        PictureRange& r = m_ahead[0];
        int32_t n = r.first++;
        if (r.first > r.last) {
            std::copy(m_ahead + 1, m_ahead + m_aheadCount, m_ahead);
            m_aheadCount -= 1;
        }
        Ref<Vpicture> p = m_pictures->getPicture(n);
        if (p && p->m_pixels.isNull()) {
            m_pictures->loadPicture(n);
            return true;
        }
    }
    return false;
}

void Golf::decodeAllAhead()
{
    while (decodeNextAhead()) {
    }
}

uint32_t Golf::waitFrame(int32_t ms)
{
    if (m_aheadPaused)
        m_aheadPaused = 0;
    else if (isActive() && m_pictures)
        decodeNextAhead();
    return Viewport::waitFrame(ms);
}
