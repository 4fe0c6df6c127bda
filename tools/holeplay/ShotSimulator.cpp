/*
 * Plays one stroke at a time by stepping a ball over the terrain in fixed frames until the stroke
 * code reports an end. The constructor fixes the flag's place, and every call to play reuses the
 * same ball.
 */
#include "tools/holeplay/ShotSimulator.h"

#include "game/Stroke.h"

namespace {
constexpr int32_t kFrameMs = 16;
// 4000 frames of 16 ms are 64 seconds.
constexpr int kLongestFlight = 4000; // frames: a minute
} // namespace

ShotSimulator::ShotSimulator(Ref<VpolyTerrain> terrain, int cupX, int cupZ)
    : m_terrain(terrain)
{
    m_ball = create<Vphob>();
    m_ball->setTerrain(terrain);
    m_toFlag = create<Vector>();
    // Set on the class, so it holds for every Vphob, not just this ball.
    Vphob::g = stroke::kGravity;
    // Whole map pixels to units of 1/32768: 75 becomes 2457600.
    m_flagX = cupX << 15;
    m_flagZ = cupZ << 15;
    m_flagY = terrain->heightAt(m_flagX, m_flagZ);
}

int ShotSimulator::kindAt(int32_t x, int32_t z) { return m_terrain->pictureAt(x, z); }

ShotSimulator::Result ShotSimulator::play(int32_t x, int32_t z, int club, int power, int32_t aim)
{
    Result r;
    stroke::Velocity v = stroke::launch(club, power << 15, aim);
    int32_t y = m_terrain->heightAt(x, z);
    m_ball->setPosition(x, y, z);
    m_ball->setVelocity(v.x, v.y, v.z);
    // Clears what an earlier shot may have left on the reused ball.
    m_ball->m_wind->setXYZ(0, 0, 0);
    m_ball->m_onGround = 0;
    m_ball->m_altitude = 0;

    int32_t prevX = x, prevZ = z;
    int32_t stillFrames = 0;
    bool landed = false;
    for (int frame = 1; frame <= kLongestFlight; ++frame) {
        stroke::Frame f = stroke::flyFrame(*m_ball, kFrameMs, prevX, prevZ, m_flagX, m_flagY, m_flagZ, *m_toFlag,
            { m_lastFlagDistance, stillFrames });
        r.x = f.x;
        r.y = f.y;
        r.z = f.z;
        r.frames = frame;
        prevX = f.x;
        prevZ = f.z;
        // Only the first touch is kept, taken at the frame's end; later bounces don't move it.
        if (!landed && m_ball->m_onGround) {
            landed = true;
            r.landX = f.x;
            r.landZ = f.z;
        }
        switch (f.outcome) {
        case stroke::Outcome::OutOfBounds:
            r.outcome = Outcome::OutOfBounds;
            return r;
        case stroke::Outcome::Holed:
            r.outcome = Outcome::Holed;
            return r;
        case stroke::Outcome::InWater:
            r.outcome = Outcome::Water;
            return r;
        // The outcome keeps the value Result starts with.
        case stroke::Outcome::AtRest:
            return r;
        default:
            break;
        }
    }
    return r; // a ball still creeping after a minute counts as at rest
}
