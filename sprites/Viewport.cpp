/*
 * Collects redraw rectangles from a sprite tree, redraws them into its own pixel buffer and passes
 * them on to a display or to the parent sprite. A frame starts in render, where the layout pass
 * reports changes through update; the merged rectangles are then drawn, presented and cleared. The
 * wipes run the same pass, but once anything is recorded they redraw the full area strip by strip.
 * The game thread meets the window thread in the key state and in the published buffer pointer,
 * which has to be withdrawn before the buffer is replaced.
 */
#include "sprites/Viewport.h"

#include "runtime/Assert.h"
#include "runtime/Clock.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <algorithm>

namespace {
// One slot stays empty so that equal head and tail can mean an empty ring; 10 slots therefore hold
// at most 9 keys.
constexpr int32_t kQueueLength = 10;
// Keys 0 to 57 (up to the digit 9) have a held bit; larger keys are never held.
constexpr int32_t kLastHeldKey = gamekey::kDigit9;
constexpr int32_t kMaxRectEntries = 64; // 16 rectangles of 4 words
} // namespace

Viewport::Viewport()
{
    m_keyQueue = allocByte(kQueueLength);
    m_updateRects = allocInt(kMaxRectEntries);
}

Viewport::~Viewport() = default;

void Viewport::draw(
    IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_pixels.isNull() || left >= right || top >= bottom)
        return;
    VERIFY(left >= m_left && top >= m_top && right - m_left <= m_width && bottom - m_top <= m_height);
    const int32_t* own = m_pixels.data();
    int32_t* target = pixels.data();
    for (int32_t y = top; y < bottom; ++y)
        std::copy_n(own + (y - m_top) * m_width + (left - m_left), right - left, target + y * stride + left);
}

void Viewport::update(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_parent) {
        m_parent->update(left, top, right, bottom);
        return;
    }
    left = std::max(left, m_left);
    right = std::min(right, m_right);
    top = std::max(top, m_top);
    bottom = std::min(bottom, m_bottom);
    if (left >= right || top >= bottom)
        return;
    int32_t* rects = m_updateRects.data();
    int32_t i = 0;
    while (i < m_updateCount) {
        int32_t l = rects[i], t = rects[i + 1], r = rects[i + 2], b = rects[i + 3];
        // Horizontally they must share a column; vertically touching is enough.
        bool overlap = std::max(left, l) < std::min(right, r) && std::max(top, t) <= std::min(bottom, b);
        if (!overlap) {
            i += 4;
            continue;
        }
        // The rectangle as grown so far lies inside a recorded one, so the list already covers it
        // and everything merged into it.
        if (l <= left && right <= r && t <= top && bottom <= b)
            return;
        // Takes the overlapping entry out of the list and grows the new rectangle over it: (0, 0,
        // 10, 10) and (5, 5, 20, 20) become (0, 0, 20, 20). The larger rectangle may now meet
        // entries already passed, so the search starts again at 0. It ends because each merge
        // shortens the list.
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
        std::copy(rects + i + 4, rects + m_updateCount, rects + i);
        m_updateCount -= 4;
        i = 0;
    }
    if (m_updateCount <= kMaxRectEntries - 4) {
        rects[m_updateCount] = left;
        rects[m_updateCount + 1] = top;
        rects[m_updateCount + 2] = right;
        rects[m_updateCount + 3] = bottom;
        m_updateCount += 4;
    }
}

// The display gets the rectangle in this viewport's own coordinates. The parent gets it shifted by
// the position, so (0, 0, 10, 10) in a viewport at (30, 40) is reported as (30, 40, 40, 50).
void Viewport::present(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_display)
        m_display->repaint(left, top, right, bottom);
    else if (m_parent)
        m_parent->update(left + m_left, top + m_top, right + m_left, bottom + m_top);
}

void Viewport::render()
{
    if (!isActive())
        return;
    renderChangeDetect(0, 0, fx::kOne);
    int32_t count = m_updateCount;
    const int32_t* rects = m_updateRects.data();
    for (int32_t i = 0; i < count; i += 4) {
        int32_t l = rects[i], t = rects[i + 1], r = rects[i + 2], b = rects[i + 3];
        if (l >= r || t >= b)
            continue;
        Vsprite::draw(m_pixels, m_width, m_height, l, t, r, b);
        present(l, t, r, b);
    }
    m_updateCount = 0;
}

void Viewport::setSize(int32_t width, int32_t height)
{
    if (width == m_width && height == m_height)
        return;
    // The old buffer is withdrawn and released before the new one takes its place, and
    // publishBuffer copies m_width and m_height, so both must be set before it runs.
    freeBuffer();
    m_pixels = allocInt(width * height);
    m_width = width;
    m_height = height;
    publishBuffer();
    setBounds(0, 0, width, height);
    m_updateCount = 0;
    update(0, 0, width, height);
}

void Viewport::freeBuffer()
{
    withdrawBuffer();
    m_pixels = IntArray();
}

// The hand-shake with a paint on the window thread. All four operations are
// sequentially consistent: either the paint counts itself in before the
// buffer is withdrawn (and withdrawBuffer waits for it), or it finds the
// buffer already withdrawn.
void Viewport::publishBuffer()
{
    // The size is written before the pointer, so a paint that sees the new pointer also sees the
    // size that belongs to it.
    m_shownWidth = m_width;
    m_shownHeight = m_height;
    m_shownPixels.store(m_pixels.data());
}

void Viewport::withdrawBuffer()
{
    if (!m_shownPixels.load())
        return;
    // The pointer is cleared before the count is checked, so a paint arriving during the wait gets
    // null and does not touch the old buffer.
    m_shownPixels.store(nullptr);
    while (m_paintReaders.load() != 0)
        sleepMs(1);
}

const int32_t* Viewport::beginPaintRead(int32_t& width, int32_t& height)
{
    // Counting in comes before the load; the other way round, withdrawBuffer could find no reader
    // and let the buffer go just after its address was loaded here. The count rises even when the
    // result is null, so each call needs its endPaintRead.
    m_paintReaders.fetch_add(1);
    const int32_t* pixels = m_shownPixels.load();
    width = pixels ? m_shownWidth : 0;
    height = pixels ? m_shownHeight : 0;
    return pixels;
}

void Viewport::endPaintRead() { m_paintReaders.fetch_sub(1); }

void Viewport::setDisplay(Ref<Vdisplay> display)
{
    m_display = display;
    m_frameTick = tickCount();
}

bool Viewport::isActive() { return m_suspended == 0; }

bool Viewport::isKeyDown(int32_t key)
{
    if (key < 0 || key > kLastHeldKey)
        return false;
    // Key 57 is bit 25 (57 & 31) of word 1 (57 >> 5).
    return (m_keyBits[key >> 5].load(std::memory_order_acquire) >> (key & 31)) & 1;
}

void Viewport::keyDown(int32_t key)
{
    // The held bit is set first, so it also records a press that is not queued below.
    if (key >= 0 && key <= kLastHeldKey)
        m_keyBits[key >> 5].fetch_or(1u << (key & 31), std::memory_order_release);
    // A select press while a direction key (or key 0) is held is not queued.
    constexpr uint32_t kDirectionBits = (2u << gamekey::kDown) - 1; // keys 0 to 4
    if ((key & 0xFF) == gamekey::kSelect && (m_keyBits[0].load(std::memory_order_relaxed) & kDirectionBits))
        return;
    int32_t tail = m_keyTail.load(std::memory_order_relaxed);
    int32_t next = tail + 1 == kQueueLength ? 0 : tail + 1;
    // A full ring drops the new key, not the oldest, because the head belongs to the consumer.
    if (next == m_keyHead.load(std::memory_order_acquire))
        return; // full
    m_keyQueue[tail] = uint8_t(key & 0xFF);
    m_keyTail.store(next, std::memory_order_release);
}

int32_t Viewport::nextKey()
{
    int32_t head = m_keyHead.load(std::memory_order_relaxed);
    if (head == m_keyTail.load(std::memory_order_acquire))
        return gamekey::kNone;
    // A queued byte of 200 comes out as -56.
    int32_t key = int8_t(m_keyQueue[head]);
    m_keyHead.store(head + 1 == kQueueLength ? 0 : head + 1, std::memory_order_release);
    return key;
}

bool Viewport::isKeyOrHeld(int32_t a, int32_t b) { return a == b || isKeyDown(b); }

bool Viewport::hasKeys()
{
    return m_keyHead.load(std::memory_order_relaxed) != m_keyTail.load(std::memory_order_acquire);
}

void Viewport::keyUp(int32_t key)
{
    if (key >= 0 && key <= kLastHeldKey)
        m_keyBits[key >> 5].fetch_and(~(1u << (key & 31)), std::memory_order_release);
}

void Viewport::run() { }

bool Viewport::overlaps(Ref<Vsprite> s)
{
    return s->m_left < s->m_right && s->m_right > m_left && s->m_left < m_right && s->m_bottom > m_top
        && s->m_top < m_bottom;
}

uint32_t Viewport::waitFrame(int32_t ms)
{
    if (!isActive())
        return 0;
    // Unsigned sums and a signed difference keep the wait right when the tick counter wraps. With
    // a previous tick of 100, ms 10 and a present tick of 104, 6 ms remain; a late frame gives
    // zero or less and does not sleep.
    uint32_t target = m_frameTick + uint32_t(ms);
    uint32_t now = tickCount();
    int32_t remaining = int32_t(target - now);
    if (remaining > 0) {
        sleepMs(uint32_t(remaining));
        now = tickCount();
    }
    m_frameTime = int32_t(now - m_frameTick);
    // The next wait counts from the real wake-up, so lost time is not made up by shorter frames.
    m_frameTick = now;
    return now;
}

void Viewport::renderRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The wipes step in tens and may pass the edge: at a width of 96 the last strip, 90 to 100, is
    // cut to 90 to 96.
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    if (left < right && top < bottom) {
        Vsprite::draw(m_pixels, m_width, m_height, left, top, right, bottom);
        if (m_display)
            m_display->repaint(left, top, right, bottom);
    }
    waitFrame(10);
}

void Viewport::wipeColumns()
{
    renderChangeDetect(0, 0, fx::kOne);
    if (m_updateCount == 0)
        return;
    for (int32_t x = 0; x < m_width && isActive(); x += 10)
        renderRect(x, 0, x + 10, m_height);
    // A wipe stopped by suspension keeps its rectangles, so a later render can still redraw them.
    if (isActive())
        m_updateCount = 0;
}

void Viewport::wipeRows()
{
    renderChangeDetect(0, 0, fx::kOne);
    if (m_updateCount == 0)
        return;
    for (int32_t y = 0; y < m_height && isActive(); y += 10)
        renderRect(0, y, m_width, y + 10);
    if (isActive())
        m_updateCount = 0;
}
