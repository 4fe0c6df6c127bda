#include "game/tests/FrameLog.h"

#include "game/tests/TestData.h"
#include "sprites/Vmenu.h"

#include <string>

namespace {

bool onScreen(const Vsprite* s) { return s && s->m_parent; }

// The autoplayer's hash of a frame's pixels, continuing from h.
uint64_t hashPixels(uint64_t h, const IntArray& pixels)
{
    h ^= 0x9E3779B97F4A7C15ull;
    for (int32_t i = 0; i < pixels.length(); ++i)
        h = (h ^ uint32_t(pixels[i])) * 0x100000001B3ull;
    return h;
}

bool menuShown(Golf& g)
{
    for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
        if (dynamic_cast<Vmenu*>(c) && c != g.m_playKeys.get() && c != g.m_mapKeys.get())
            return true;
    return false;
}

bool topScoresShown(Golf& g)
{
    for (Vsprite* c = g.m_firstChild.get(); c; c = c->m_next.get())
        if (c->m_firstChild && shownText(c->m_firstChild.get()) == "Top Scores")
            return true;
    return false;
}

} // namespace

extern "C" __attribute__((noinline)) void frameProfileMark()
{
    // Kept as a call of its own: the counter sees its address run.
    asm volatile("" ::: "memory");
}

FrameLog::FrameLog(std::FILE* out)
    : m_out(out)
{
}

const char* FrameLog::kind(Golf& g, bool aimMoved, bool holeChanged)
{
    if (holeChanged)
        return "hole-setup";
    switch (g.m_state) {
    case Golf::kStateTitle:
        return menuShown(g) ? "menus" : "title";
    case Golf::kStateNewView:
    case Golf::kStateStartHole:
        return "hole-setup";
    case Golf::kStateAiming:
        if (onScreen(g.m_clubMenu.get()))
            return "menus";
        return aimMoved ? "aiming-turn" : "aiming-idle";
    case Golf::kStateSwingMeter:
        return "swing-meter";
    case Golf::kStateSwing:
    case Golf::kStatePutt:
        return "swing";
    case Golf::kStateFlight:
        return "flight-view";
    case Golf::kStateFlightMap:
        return "flight-map";
    case Golf::kStateMap:
        return "map";
    case Golf::kStateWater:
        return "water";
    case Golf::kStateFreeLook:
        return "free-look";
    case Golf::kStateHoleResult:
        return topScoresShown(g) ? "top-scores" : "result";
    default:
        return "other";
    }
}

void FrameLog::observe(Golf& g, uint64_t now)
{
    if (m_markPending && now > m_noticedAt) {
        m_markPending = false;
        frameProfileMark();
    }
    if (g.m_mainMenu && g.m_resultPanel && g.m_frameTick != m_chainTick) {
        m_chainTick = g.m_frameTick;
        ++m_chainFrames;
        m_chainHash = hashPixels(m_chainHash, g.m_pixels);
    }
    if (g.m_frameTick == m_lastTick)
        return;
    m_lastTick = g.m_frameTick;
    if (m_frames > 0)
        write(now - m_pending.time);
    bool aimMoved = g.m_aimAngle != m_aimAngle || g.m_eyeHeight != m_eyeHeight;
    // The hole is set up in the pass after one that ended in state 1 or 2,
    // or in the pass that left the result for the next hole.
    auto settingUp = [](int32_t state) { return state == Golf::kStateNewView || state == Golf::kStateStartHole; };
    bool holeChanged = settingUp(g.m_state) || settingUp(m_state)
        || (m_state == Golf::kStateHoleResult && g.m_state != Golf::kStateHoleResult);
    ++m_frames;
    m_pending.time = now;
    m_pending.state = g.m_state;
    m_pending.hash = hashPixels(0, g.m_pixels);
    // The first pass shows the title while the game loads its pictures,
    // and ends with the main menu up.
    m_pending.kind = m_frames == 1 ? "title" : kind(g, aimMoved, holeChanged);
    m_pending.turnedWhileAiming = aimMoved && m_state == Golf::kStateAiming && g.m_state == Golf::kStateAiming;
    m_aimAngle = g.m_aimAngle;
    m_eyeHeight = g.m_eyeHeight;
    m_state = g.m_state;
    m_noticedAt = now;
    m_markPending = true;
}

void FrameLog::write(uint64_t waitMs)
{
    // A wipe draws one strip a pass and waits kStripMs: its frames are the
    // view's redraw, after a turn of the aim or for a new view.
    constexpr uint64_t kStripMs = 10;
    const std::string kind = m_pending.kind;
    bool aiming = kind == "aiming-idle" || kind == "aiming-turn";
    if (waitMs != kStripMs) {
        m_wipeKind = nullptr;
    } else if (!m_wipeKind) {
        m_wipeKind = m_pending.turnedWhileAiming ? "aiming-turn" : "view-wipe";
    }
    if (aiming && m_wipeKind)
        m_pending.kind = m_wipeKind;
    std::fprintf(m_out, "%llu %llu %s %d %016llx\n", static_cast<unsigned long long>(m_frames),
        static_cast<unsigned long long>(m_pending.time), m_pending.kind, int(m_pending.state),
        static_cast<unsigned long long>(m_pending.hash));
}

void FrameLog::finish()
{
    if (m_frames > 0)
        write(0);
    std::fprintf(m_out, "frames %llu hash %016llx\n", static_cast<unsigned long long>(m_chainFrames),
        static_cast<unsigned long long>(m_chainHash));
    std::fflush(m_out);
}
