// Golf: the ball in flight, from the strike to rest, the cup, the water or out of bounds.

#include "game/Golf.h"

#include "game/Pictures.h"
#include "game/Stroke.h"

#include "runtime/Fixed.h"

namespace {
constexpr int32_t kWindToBall = 196836; // wind strength to ball speed, about 6.0
constexpr int32_t kTrailClearance = 10922; // a third of a map pixel above the ground
constexpr int32_t kTrailOpacity = 0x4000;
constexpr int32_t kOffMap = -1000; // whole pixels, far outside the course view
} // namespace

void Golf::hitBall()
{
    m_state = kStateFlight;
    playSound(str("hit"));
    int32_t w = fx::fmul(m_windSpeed, kWindToBall);
    m_ball->m_wind->setXYZ(fx::fmul(w, fx::fsin(m_windDir)), 0, -fx::fmul(w, fx::fcos(m_windDir)));
    m_stillFrames = 0;
    m_holeStrokes += 1;
    stroke::Velocity v = stroke::launch(m_club, m_power, m_aimAngle);
    int32_t x = m_ballSprite->m_worldX, y = m_ballSprite->m_worldY, z = m_ballSprite->m_worldZ;
    m_ball->setPosition(x, y, z);
    m_lastLie->setXYZ(x, y, z);
    m_ball->setVelocity(v.x, v.y, v.z);
}

bool Golf::moveBall()
{
    // The ball sprite still shows the previous frame: the start of the path
    // the cup test follows and the place of this frame's trail mark.
    int32_t prevX = m_ballSprite->m_worldX, prevY = m_ballSprite->m_worldY, prevZ = m_ballSprite->m_worldZ;
    stroke::Frame f = stroke::flyFrame(*m_ball, m_frameTime, prevX, prevZ, m_flag->m_worldX, m_flag->m_worldY,
        m_flag->m_worldZ, *m_toFlag, { m_lastFlagDistance, m_stillFrames });
    if (f.outcome == stroke::Outcome::OutOfBounds) {
        ballOutOfBounds();
        return true;
    }
    leaveTrailMark(f.y - f.ground, prevX, prevY, prevZ);
    m_ballSprite->setWorld(f.x, f.y, f.z);
    m_ballShadow->setWorld(f.x, f.ground, f.z);
    m_mapBall->setPositionFixed(f.x, f.z);
    m_mapShadow->setPositionFixed(f.x, f.z + (f.y - f.ground) / 2);
    switch (f.outcome) {
    case stroke::Outcome::Holed:
        ballHoled();
        return false;
    case stroke::Outcome::InWater:
        ballInWater();
        return true;
    case stroke::Outcome::AtRest:
        return false; // the state machine sets the next shot up here
    default:
        return true;
    }
}

void Golf::leaveTrailMark(int32_t altitude, int32_t x, int32_t y, int32_t z)
{
    Ref<Vsprite>& mark = m_marks[m_markIndex];
    m_markIndex = (m_markIndex + 1) % m_marks.length();
    if (altitude <= kTrailClearance) {
        // Rolling: no marks along the ground.
        if (mark)
            mark->removeFromParent();
        return;
    }
    if (!mark) {
        mark = create<Vsprite>();
        mark->setPicture(m_pictures, pictures::kBall);
        mark->setOpacity(kTrailOpacity);
        mark->setScale(m_ballSprite->m_scale);
        mark->setMinScale(m_ballSprite->m_minScale / 2);
    }
    mark->setWorld(x, y, z);
    if (!mark->hasParent())
        m_terrainView->add(mark);
}

void Golf::ballOutOfBounds()
{
    m_holeStrokes += 1;
    if (m_state == kStateFlight)
        enterMapState(kStateMap);
    showMessage(str("Out of bounds"));
    returnBallToLastLie();
    setUpShotAtPin();
    m_state = kStateMap;
}

void Golf::ballInWater()
{
    playSound(str("water"));
    m_holeStrokes += 1;
    if (m_state == kStateFlight) {
        // The map shows the ball's marker where it went in (state 5 sinks it).
        setUpShotAtPin();
        enterMapState(kStateWater);
    }
    returnBallToLastLie();
    // From the tee the shot is aimed down the hole again, as at its start.
    const HolePositions& hole = holeRow();
    if ((m_lastLie->m_x >> 15) == hole.teeX && (m_lastLie->m_z >> 15) == hole.teeZ)
        setUpShot(hole.aimX << 15, hole.aimZ << 15);
    else
        setUpShotAtPin();
    m_state = kStateWater;
}

void Golf::returnBallToLastLie()
{
    int32_t x = m_lastLie->m_x, y = m_lastLie->m_y, z = m_lastLie->m_z;
    m_ballSprite->setWorld(x, y, z);
    // Its shadow comes along, so that none is left where the ball was lost;
    // the map's shadow marker waits off the map until the next flight.
    m_ballShadow->setWorld(x, y, z);
    m_mapShadow->setPosition(kOffMap, kOffMap);
}

void Golf::ballHoled()
{
    playSound(str("incup"));
    m_ball->setVelocity(0, 0, 0);
    Ref<Vsprite> gone[] = { m_ballSprite, m_ballShadow, m_aimMark, m_mapBall, m_mapShadow };
    for (Ref<Vsprite>& s : gone)
        s->removeFromParent();
    holeFinished();
}
