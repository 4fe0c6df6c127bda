#include "tools/autoplay/ShotModel.h"

#include "course/GroundKinds.h"
#include "game/Clubs.h"
#include "runtime/Fixed.h"

#include <cstdlib>

using fx::fmul;

namespace {

constexpr int32_t kGravity = 359834;
constexpr int32_t kWindFactor = 196836;
constexpr int32_t kRangeFactor = 29491; // 0.9
constexpr int32_t kCupReach = 21844; // 0.667
constexpr int32_t kCupDrop = 911;
constexpr int32_t kCupSpeed = 364000;
constexpr int32_t kStillDistance = 910;
constexpr int32_t kStillFrames = 30;
constexpr int32_t kFrameMs = 16;
// The first frame of a flight follows the golfer picture of the strike,
// which stays up for 96 ms; the flight counts a frame that long as 60 ms.
constexpr int32_t kFirstFrameMs = 60;
constexpr int32_t kTimePerMs = 32;
constexpr int32_t kLongestFlight = 6000; // frames: a ball still creeping then counts as at rest

// Squared distance from P to the segment A-B in the ground plane, or
// 0x7FFFFFFF when the closest point lies outside the segment.
int32_t segmentDistance(int32_t px, int32_t pz, int32_t ax, int32_t az, int32_t bx, int32_t bz)
{
    int32_t dx = bx - ax, dz = bz - az;
    int32_t l = fmul(dx, dx) + fmul(dz, dz);
    if (l == 0)
        return 0x7FFFFFFF;
    int32_t u = int32_t((int64_t(1) << 30) / l);
    int32_t t = fmul(u, fmul(px - ax, dx) + fmul(pz - az, dz));
    if (t < 0 || t > fx::kOne)
        return 0x7FFFFFFF;
    int32_t cx = ax + fmul(t, dx) - px, cz = az + fmul(t, dz) - pz;
    return fmul(cx, cx) + fmul(cz, cz);
}

} // namespace

ShotModel::ShotModel(Ref<VpolyTerrain> terrain, int32_t flagX, int32_t flagY, int32_t flagZ)
    : m_terrain(terrain)
    , m_flagX(flagX)
    , m_flagY(flagY)
    , m_flagZ(flagZ)
{
    m_ball = create<Vphob>();
    m_ball->setTerrain(terrain);
}

ShotModel::Result ShotModel::play(int32_t x, int32_t y, int32_t z, int32_t club, int32_t power, int32_t aim,
    int32_t windSpeed, int32_t windDir, const BallState& before)
{
    // The launch.
    const clubs::ClubRow& row = clubs::row(club);
    int32_t p = int32_t((int64_t(row.carry) * (power >> 15)) / 200);
    int32_t h = 0, vertical = 0;
    if (row.launch == 0) {
        h = fx::fsqrt(int64_t(12) * p);
    } else {
        int32_t range = fmul(p, kRangeFactor);
        int64_t s2 = fx::fsin(2 * row.launch);
        int32_t v = fx::fsqrt((int64_t(range) * kGravity) / (s2 != 0 ? s2 : 1));
        vertical = fmul(fx::fsin(row.launch), v);
        h = fmul(fx::fcos(row.launch), v);
    }
    Vphob& ball = *m_ball;
    int32_t w = fmul(windSpeed, kWindFactor);
    ball.m_wind->setXYZ(fmul(w, fx::fsin(windDir)), 0, -fmul(w, fx::fcos(windDir)));
    ball.setPosition(x, y, z);
    ball.setVelocity(fmul(fx::fsin(aim), h), vertical, fmul(-fx::fcos(aim), h));
    ball.m_onGround = before.onGround ? 1 : 0;
    ball.m_altitude = before.altitude;
    ball.m_friction = before.friction;
    ball.m_restitution = before.restitution;
    ball.m_normal->setXYZ(before.normal[0], before.normal[1], before.normal[2]);
    ball.m_tangent->setXYZ(before.tangent[0], before.tangent[1], before.tangent[2]);

    Result r;
    int32_t prevX = x, prevZ = z;
    int32_t lastFlagDistance = before.lastFlagDistance, still = 0;
    for (int32_t frame = 1; frame <= kLongestFlight; ++frame) {
        ball.step((frame == 1 ? kFirstFrameMs : kFrameMs) * kTimePerMs);
        Vector& pos = *ball.m_position;
        r.x = pos.m_x;
        r.y = pos.m_y;
        r.z = pos.m_z;
        r.frames = frame;
        if ((pos.m_x | pos.m_z) & int32_t(0xFF000000)) {
            r.outcome = Outcome::OutOfBounds;
            return r;
        }
        Vector toFlag(m_flagX - pos.m_x, m_flagY - pos.m_y, m_flagZ - pos.m_z);
        int32_t d = toFlag.fastLength();
        bool atCup = d < kCupReach
            && (d < kCupDrop || segmentDistance(m_flagX, m_flagZ, prevX, prevZ, pos.m_x, pos.m_z) < kCupDrop);
        prevX = pos.m_x;
        prevZ = pos.m_z;
        if (atCup && ball.m_velocity->fastLength() < kCupSpeed) {
            r.outcome = Outcome::Holed;
            return r;
        }
        bool resting = false;
        if (std::abs(d - lastFlagDistance) < kStillDistance) {
            resting = ++still >= kStillFrames;
        } else {
            still = 0;
            lastFlagDistance = d;
        }
        Vector& v = *ball.m_velocity;
        bool stopped = ball.m_onGround && v.m_x == 0 && v.m_y == 0 && v.m_z == 0;
        if (stopped || resting) {
            if (kindAt(pos.m_x, pos.m_z) == kWaterKind) {
                r.outcome = Outcome::Water;
                return r;
            }
            if (resting)
                return r;
        }
    }
    return r;
}
