// Golf: the overhead map's key loop, its zoom and its scrolling.

#include "game/Golf.h"

#include "game/KeyBars.h"

#include "course/HoleFile.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <algorithm>

namespace keys = keybars::map;

namespace {
constexpr int32_t kFitMargin = 0x100000; // 32 map pixels round ball and pin
constexpr int32_t kMaxFitScale = 0x10000; // 2.0
constexpr int32_t kMaxZoom = 0x40000; // 8.0
constexpr int32_t kMinZoom = 0x1000; // 0.125
constexpr int32_t kZoomIn = 0xC000; // x 1.5
constexpr int32_t kZoomOut = 0x5555; // x 2/3
constexpr int32_t kScrollStep = 0x100000; // 32 pixels

// One axis of clampView: p the view's position, c the course's size and s
// the screen's, all fixed-point pixels.
int32_t clampAxis(int32_t p, int32_t c, int32_t s)
{
    // When a course wider than the screen leaves a gap at the near edge, it is pulled back to 0:
    // with c = 400 and s = 240, p = 30 becomes 0.
    if (p > 0 && p + c > s)
        p = 0;
    // The same at the far edge: p = -200 would end at 200, so p becomes -160 and the course ends
    // exactly at 240.
    if (p + c < s && p < 0)
        p = s - c;
    // This has to follow the first test, which may just have set p to 0: with c = 100 and s = 240,
    // p = 180 becomes 0 there and 70 here, the centred place.
    if (p >= 0 && p + c < s)
        p = (s - c) / 2;
    return p;
}
} // namespace

void Golf::viewMap()
{
    updateWind();
    // One call works off the queued keys and returns. A kNone read while keys are still queued
    // does not end the loop; that pass only applies the drag.
    for (int32_t k = nextKey(); k != gamekey::kNone || hasKeys(); k = nextKey()) {
        int32_t penX = m_penX.load(), penY = m_penY.load();
        bool tap = k == gamekey::kSelect && penX > 0;
        // A tap on the folded bar becomes the key-help key, which the switch below answers by
        // opening the full bar. The pen is zeroed so that the same tap is not read again.
        if (m_mapKeys->m_iconSize != 0 && m_keyBarShown && tap && m_mapKeys->hasParent()
            && m_mapKeys->hitTest(penX, penY, 0)) {
            m_mapKeys->selectByTag(keys::kBack);
            m_penX = 0;
            m_penY = 0;
            k = keys::kKeyHelp;
        }
        // Here 0 means that the full bar is open and any other value that it is folded away.
        if (!m_keyBarShown) {
            if (!m_mapKeys->hasParent()) {
                m_mapKeys->selectByTag(keys::kBack);
                openScreen(m_mapKeys);
            }
            if (tap && m_hud->hitTest(penX, penY, 0))
                k = keys::kKeyHelp;
            k = menuKey(m_mapKeys, k);
            // k stays kBack, so the switch below still leaves the map.
            if (k == keys::kBack) {
                closeScreen(m_mapKeys);
            } else if (k == gamekey::kSoftKey2 || k == keys::kKeyHelp) {
                collapseKeyBar(m_mapKeys);
                // Without this the key would go on to the switch, which would open the bar just
                // folded.
                k = gamekey::kNone;
            }
        }
        scrollByDrag();
        if (k == gamekey::kNone)
            continue;
        if (k == gamekey::kSoftKey2 && !m_keyBarShown)
            k = gamekey::kBack;
        int32_t scale = m_courseView->m_scale;
        switch (k) {
        case gamekey::kLeft:
        case keys::kLeft:
            // The course picture moves right, which brings what lies to its left into sight.
            moveCourseView(kScrollStep, 0);
            break;
        case gamekey::kRight:
        case keys::kRight:
            moveCourseView(-kScrollStep, 0);
            break;
        case gamekey::kUp:
        case keys::kUp:
            moveCourseView(0, kScrollStep);
            break;
        case gamekey::kDown:
        case keys::kDown:
            moveCourseView(0, -kScrollStep);
            break;
        case gamekey::kPlus:
        case keys::kZoomIn:
            // The limit is compared with the scale before the step; zoomBy itself applies only a
            // lower bound.
            if (scale < kMaxZoom)
                zoomBy(kZoomIn);
            break;
        case gamekey::kMinus:
        case keys::kZoomOut:
            if (scale > kMinZoom)
                zoomBy(kZoomOut);
            break;
        case gamekey::kSoftKey2:
        case keys::kKeyHelp:
            m_keyBarShown = 0;
            openScreen(m_mapKeys);
            break;
        case gamekey::kBack:
        case keys::kToggle:
        case keys::kBack:
            if (m_message) {
                m_message->removeFromParent();
                m_message = nullptr;
            }
            m_state = kStateAiming;
            showCourse();
            // showCourse has flushed the key queue, so nothing is left here for the loop to read.
            return;
        default:
            break;
        }
    }
    // Applies a drag that came without any key.
    scrollByDrag();
}

void Golf::scrollByDrag()
{
    // exchange reads and clears in one step, so pen movement added in between is not lost.
    int32_t dx = m_penDX.exchange(0), dy = m_penDY.exchange(0);
    if (dx != 0 || dy != 0)
        moveCourseView(dx << 15, dy << 15);
}

void Golf::moveCourseView(int32_t dx, int32_t dy)
{
    m_courseView->moveBy(dx, dy);
    clampView();
}

void Golf::enterMapState(int32_t state)
{
    m_state = state;
    m_mapBall->setPositionFixed(m_ballSprite->m_worldX, m_ballSprite->m_worldZ);
    m_terrainView->removeFromParent();
    add(m_courseView);
    zoomToFit();
    // The key bar belongs to kStateMap alone; with another state the course view appears without
    // it.
    if (!m_keyBarShown && state == kStateMap) {
        if (m_mapKeys->m_iconSize == 0)
            m_mapKeys->selectByTag(keys::kBack);
        openScreen(m_mapKeys);
    } else if (state == kStateMap && m_mapKeys->m_iconSize != 0 && !m_mapKeys->hasParent()) {
        addTail(m_mapKeys);
        collapseKeyBar(m_mapKeys);
    }
    waitFrame(0);
}

void Golf::closeCourseView()
{
    closeScreen(m_mapKeys);
    if (m_courseView)
        m_courseView->removeFromParent();
}

void Golf::zoomToFit()
{
    int32_t bx = m_ballSprite->m_worldX, bz = m_ballSprite->m_worldZ;
    int32_t px = m_flag->m_worldX, pz = m_flag->m_worldZ;
    // The margins make each side of the box at least 64 pixels, so the division below is never by
    // zero, even with the ball at the pin.
    int32_t left = std::min(bx, px) - kFitMargin, right = std::max(bx, px) + kFitMargin;
    int32_t top = std::min(bz, pz) - kFitMargin, bottom = std::max(bz, pz) + kFitMargin;
    int32_t boxWidth = right - left, boxHeight = bottom - top;
    // The longer side sets the scale: ball and pin 100 pixels apart in x and 20 in z give a box of
    // 164 x 84, and a 240-pixel-wide screen then gives 240 / 164, about 1.46.
    int64_t scale = boxWidth > boxHeight ? (int64_t(m_width) << 30) / boxWidth : (int64_t(m_height) << 30) / boxHeight;
    // The upper cap is applied last, so it wins if m_minMapScale is larger.
    scale = std::min<int64_t>(std::max<int64_t>(scale, m_minMapScale.load()), kMaxFitScale);
    int32_t middleX = left + boxWidth / 2, middleZ = top + boxHeight / 2;
    m_courseView->setPositionFixed(
        (m_width << 14) - fx::fmul(middleX, int32_t(scale)), (m_height << 14) - fx::fmul(middleZ, int32_t(scale)));
    m_courseView->setScale(int32_t(scale));
    clampView();
    wipeRows();
    flushKeys();
}

void Golf::zoomBy(int32_t factor)
{
    int32_t scale = m_courseView->m_scale;
    // The reciprocal in the same fixed-point format: a scale of 2.0 (0x10000) gives 0x4000, which
    // is 0.5.
    int32_t inverse = int32_t((int64_t(1) << 30) / scale);
    // The course point at the middle of the screen stays there.
    int32_t centreX = fx::fmul((m_width << 14) - m_courseView->m_x, inverse);
    int32_t centreY = fx::fmul((m_height << 14) - m_courseView->m_y, inverse);
    int32_t zoomed = std::max(fx::fmul(scale, factor), m_minMapScale.load());
    m_courseView->setScale(zoomed);
    m_courseView->setPositionFixed(
        (m_width << 14) - fx::fmul(centreX, zoomed), (m_height << 14) - fx::fmul(centreY, zoomed));
    clampView();
}

void Golf::clampView()
{
    // A whole number of pixels times a fixed-point scale is already fixed point, so it needs no
    // shift, unlike the screen's sides below.
    int32_t size = kMapSize * m_courseView->m_scale;
    m_courseView->setPositionFixed(
        clampAxis(m_courseView->m_x, size, m_width << 15), clampAxis(m_courseView->m_y, size, m_height << 15));
}
