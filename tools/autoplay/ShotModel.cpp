#include "tools/autoplay/ShotModel.h"

#include "runtime/Fixed.h"

using fx::fmul;

namespace {

constexpr int32_t kWindToBall = 196836; // the game's wind strength to ball speed, about 6.0
constexpr int32_t kFrameMs = 16;
// The first frame of a flight follows the golfer picture of the strike,
// which stays up for 96 ms: a frame that long counts as the longest.
constexpr int32_t kFirstFrameMs = 96;
// A ball still moving after this many frames (a minute and a half) is taken
// never to stop; the game's rest rule ends every stroke long before.
constexpr int32_t kLongestFlight = 6000;

} // namespace

ShotModel::ShotModel(Ref<VpolyTerrain> terrain, int32_t flagX, int32_t flagY, int32_t flagZ)
    : m_terrain(terrain)
    , m_flagX(flagX)
    , m_flagY(flagY)
    , m_flagZ(flagZ)
{
    m_ball = create<Vphob>();
    m_ball->setTerrain(terrain);
    m_toFlag = create<Vector>();
}

ShotModel::Result ShotModel::play(int32_t x, int32_t y, int32_t z, int32_t club, int32_t power, int32_t aim,
    int32_t windSpeed, int32_t windDir, const BallState& before)
{
    Vphob& ball = *m_ball;
    int32_t w = fmul(windSpeed, kWindToBall);
    ball.m_wind->setXYZ(fmul(w, fx::fsin(windDir)), 0, -fmul(w, fx::fcos(windDir)));
    stroke::Velocity v = stroke::launch(club, power, aim);
    ball.setPosition(x, y, z);
    ball.setVelocity(v.x, v.y, v.z);
    ball.m_onGround = before.onGround ? 1 : 0;
    ball.m_altitude = before.altitude;
    ball.m_friction = before.friction;
    ball.m_restitution = before.restitution;
    ball.m_normal->setXYZ(before.normal[0], before.normal[1], before.normal[2]);
    ball.m_tangent->setXYZ(before.tangent[0], before.tangent[1], before.tangent[2]);

    Result r;
    int32_t prevX = x, prevZ = z;
    int32_t lastFlagDistance = before.lastFlagDistance, stillFrames = 0;
    for (int32_t frame = 1; frame <= kLongestFlight; ++frame) {
        stroke::Frame f = stroke::flyFrame(ball, frame == 1 ? kFirstFrameMs : kFrameMs, prevX, prevZ, m_flagX, m_flagY,
            m_flagZ, *m_toFlag, { lastFlagDistance, stillFrames });
        r.x = prevX = f.x;
        r.y = f.y;
        r.z = prevZ = f.z;
        if (f.outcome != stroke::Outcome::Flying) {
            r.outcome = f.outcome;
            return r;
        }
    }
    r.outcome = stroke::Outcome::Flying;
    return r;
}
