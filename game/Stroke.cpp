// The rules of a stroke: the launch and the judgement of each frame of flight.

#include "game/Stroke.h"

#include "game/Clubs.h"

#include "course/GroundKinds.h"
#include "course/VpolyTerrain.h"
#include "runtime/Fixed.h"

#include <cstdlib>

using fx::fmul;

namespace stroke {

namespace {
constexpr int32_t kRangeShare = 29491; // 0.9: the carry in still air
constexpr int32_t kPuttFactor = 12;
constexpr int32_t kPowerSteps = 200; // power >> 15 runs 0..200
} // namespace

Velocity launch(int32_t club, int32_t power, int32_t aim)
{
    const clubs::ClubRow& row = clubs::row(club);
    int32_t p = int32_t((int64_t(row.carry) * (power >> 15)) / kPowerSteps);
    int32_t h = 0, vertical = 0;
    if (row.launch == 0) {
        h = fx::fsqrt(int64_t(kPuttFactor) * p);
    } else {
        int32_t range = fmul(p, kRangeShare);
        int64_t sine = fx::fsin(2 * row.launch);
        // Every club's angle is below 45 degrees, so the sine is positive;
        // a zero is kept from the division all the same.
        int32_t v = fx::fsqrt((int64_t(range) * -kGravity) / (sine > 0 ? sine : 1));
        vertical = fmul(fx::fsin(row.launch), v);
        h = fmul(fx::fcos(row.launch), v);
    }
    return { fmul(fx::fsin(aim), h), vertical, fmul(-fx::fcos(aim), h) };
}

int32_t flightTime(int32_t frameMs)
{
    if (frameMs < 1 || frameMs > kLongestFrameMs)
        frameMs = kLongestFrameMs;
    return frameMs * kTimePerMs;
}

int32_t segmentDistance(int32_t px, int32_t pz, int32_t ax, int32_t az, int32_t bx, int32_t bz)
{
    int32_t dx = bx - ax, dz = bz - az;
    int32_t l = fmul(dx, dx) + fmul(dz, dz);
    if (l == 0)
        return kFar;
    int32_t u = int32_t((int64_t(1) << 30) / l);
    int32_t t = fmul(u, fmul(px - ax, dx) + fmul(pz - az, dz));
    if (t < 0 || t > fx::kOne)
        return kFar;
    int32_t cx = ax + fmul(t, dx) - px, cz = az + fmul(t, dz) - pz;
    return fmul(cx, cx) + fmul(cz, cz);
}

Frame flyFrame(Vphob& ball, int32_t frameMs, int32_t prevX, int32_t prevZ, int32_t flagX, int32_t flagY,
    int32_t flagZ, Vector& toFlag, RestWatch rest)
{
    ball.step(flightTime(frameMs));
    const Vector& p = *ball.m_position;
    Frame f { Outcome::Flying, p.m_x, p.m_y, p.m_z, 0, 0 };
    if ((f.x | f.z) & kOutsideMap) {
        f.outcome = Outcome::OutOfBounds;
        return f;
    }
    VpolyTerrain* terrain = ball.m_terrain.get();
    f.ground = terrain ? terrain->heightAt(f.x, f.z) : 0;

    toFlag.setXYZ(flagX - f.x, flagY - f.y, flagZ - f.z);
    int32_t d = toFlag.fastLength();
    f.flagDistance = d;
    bool atCup = d < kNearCup && (d < kInCup || segmentDistance(flagX, flagZ, prevX, prevZ, f.x, f.z) < kInCup);
    if (atCup && ball.m_velocity->fastLength() < kDropSpeed) {
        f.outcome = Outcome::Holed;
        return f;
    }

    // A ball on the ground that has slowed to a creep, once seen still, stays
    // still: friction can leave a ball that has all but stopped rocking to
    // and fro and drifting by a few units a frame, a little more than the
    // flag-distance rule allows, and it would never come to rest.
    const Vector& v = *ball.m_velocity;
    bool creeping = ball.m_altitude == 0 && ball.m_velocity->fastLength() < kCreepSpeed;
    bool moved = std::abs(d - rest.lastFlagDistance) >= kStillChange;
    bool resting = false;
    if (moved && !(creeping && rest.stillFrames > 0)) {
        rest.stillFrames = 0;
        rest.lastFlagDistance = d;
    } else {
        resting = ++rest.stillFrames >= kStillFrames;
    }
    bool stopped = ball.m_onGround && v.m_x == 0 && v.m_y == 0 && v.m_z == 0;
    if (stopped || resting) {
        int32_t kind = terrain ? terrain->pictureAt(f.x, f.z) : 0;
        if (kind == kWaterKind)
            f.outcome = Outcome::InWater;
        else if (resting)
            f.outcome = Outcome::AtRest;
    }
    return f;
}

} // namespace stroke
