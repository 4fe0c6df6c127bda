#include "tools/holeplay/ShotSimulator.h"

#include "runtime/Fixed.h"

#include <cstdlib>

using fx::fmul;

namespace {

// Squared distance from P to the segment A-B in the plane, or 0x7FFFFFFF when
// the closest point is not inside the segment (the cup's crossing test).
int32_t segmentDistance(int32_t px, int32_t pz, int32_t ax, int32_t az, int32_t bx, int32_t bz)
{
    int32_t dx = bx - ax, dz = bz - az;
    int32_t l = fmul(dx, dx) + fmul(dz, dz);
    if (l == 0)
        return 0x7FFFFFFF;
    int32_t u = int32_t((int64_t(1) << 30) / l);
    int32_t t = fmul(u, fmul(px - ax, dx) + fmul(pz - az, dz));
    if (t < 0 || t > 32768)
        return 0x7FFFFFFF;
    int32_t cx = ax + fmul(t, dx) - px, cz = az + fmul(t, dz) - pz;
    return fmul(cx, cx) + fmul(cz, cz);
}

int32_t fastLength3(int32_t x, int32_t y, int32_t z)
{
    Vector v(x, y, z);
    return v.fastLength();
}

} // namespace

ShotSimulator::ShotSimulator(Ref<VpolyTerrain> terrain, int cupX, int cupZ)
    : m_terrain(terrain)
{
    m_ball = create<Vphob>();
    m_ball->setTerrain(terrain);
    Vphob::g = -359834;
    m_flagX = cupX << 15;
    m_flagZ = cupZ << 15;
    m_flagY = terrain->heightAt(m_flagX, m_flagZ);
}

int ShotSimulator::kindAt(int32_t x, int32_t z) { return m_terrain->pictureAt(x, z); }

ShotSimulator::Result ShotSimulator::play(int32_t x, int32_t z, int club, int power, int32_t aim)
{
    Result r;
    // The launch.
    int32_t carry = ShotSimulator::carry(club), angle = launch(club);
    int32_t p = int32_t((int64_t(carry) * power) / 200);
    int32_t h = 0, vertical = 0;
    if (angle == 0) {
        h = fx::fsqrt(int64_t(12) * p);
    } else {
        int32_t range = fmul(p, 29491);
        int64_t s2 = fx::fsin(2 * angle);
        int32_t v = fx::fsqrt((int64_t(range) * 359834) / (s2 != 0 ? s2 : 1));
        vertical = fmul(fx::fsin(angle), v);
        h = fmul(fx::fcos(angle), v);
    }
    int32_t y = m_terrain->heightAt(x, z);
    m_ball->setPosition(x, y, z);
    m_ball->setVelocity(fmul(fx::fsin(aim), h), vertical, fmul(-fx::fcos(aim), h));
    m_ball->m_wind->setXYZ(0, 0, 0);
    m_ball->m_onGround = 0;
    m_ball->m_altitude = 0;

    int32_t prevX = x, prevZ = z;
    int still = 0;
    bool landed = false;
    for (int frame = 1; frame <= 4000; ++frame) {
        m_ball->step(16 * 32);
        Vector& pos = *m_ball->getPosition();
        r.x = pos.m_x;
        r.y = pos.m_y;
        r.z = pos.m_z;
        r.frames = frame;
        if (!landed && m_ball->m_onGround) {
            landed = true;
            r.landX = pos.m_x;
            r.landZ = pos.m_z;
        }
        if ((pos.m_x | pos.m_z) & int32_t(0xFF000000)) {
            r.outcome = Outcome::OutOfBounds;
            return r;
        }
        int32_t d = fastLength3(m_flagX - pos.m_x, m_flagY - pos.m_y, m_flagZ - pos.m_z);
        bool atCup = d < 21844 && (d < 911 || segmentDistance(m_flagX, m_flagZ, prevX, prevZ, pos.m_x, pos.m_z) < 911);
        prevX = pos.m_x;
        prevZ = pos.m_z;
        if (atCup && m_ball->m_velocity->fastLength() < 364000) {
            r.outcome = Outcome::Holed;
            return r;
        }
        bool resting = false;
        if (std::abs(d - m_lastFlagDistance) < 910) {
            resting = ++still >= 30;
        } else {
            still = 0;
            m_lastFlagDistance = d;
        }
        Vector& v = *m_ball->m_velocity;
        bool stopped = m_ball->m_onGround && v.m_x == 0 && v.m_y == 0 && v.m_z == 0;
        if (stopped || resting) {
            if (kindAt(pos.m_x, pos.m_z) == 3) {
                r.outcome = Outcome::Water;
                return r;
            }
            if (resting)
                return r;
        }
    }
    return r; // a ball still creeping after a minute counts as at rest
}
