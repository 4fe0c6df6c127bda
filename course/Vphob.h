#pragma once

#include "course/Vector.h"
#include "runtime/Ref.h"
#include "sprites/V.h"

#include <cstdint>

class VpolyTerrain;

// A physical body: a point mass that flies under gravity and air drag (with
// wind) and, on meeting the terrain, is held on the ground, loses the velocity
// component into it and is slowed by the surface. All values are fixed point
// in map pixels; time runs at 32 units per millisecond (32768 = 1.024 s).
class Vphob : public V {
public:
    Vphob();

    // Puts the body on the ground when it is below it; true on contact, and
    // then the surface factors, normal and tangent of the contact are set.
    virtual bool touchGround();
    // Sums gravity, drag (against the velocity through the wind while in the
    // air) and, on the ground, support and friction into m_accel.
    virtual void applyForces();
    // The position vector itself (shared, not a copy).
    virtual Ref<Vector> getPosition();
    virtual void setTerrain(Ref<VpolyTerrain> terrain);
    virtual void setPosition(int32_t x, int32_t y, int32_t z);
    virtual void setVelocity(int32_t x, int32_t y, int32_t z);
    // Advances by time units in sub-steps of at most 512.
    virtual void step(int32_t time);

    // Gravity shared by all bodies; hole loading sets it again each time.
    static int32_t g;

    Ref<Vector> m_accel;
    int32_t m_restitution;
    Ref<Vector> m_normal;
    Ref<Vector> m_tangent;
    int32_t m_drag;
    Ref<Vector> m_force;
    int32_t m_friction;
    Ref<VpolyTerrain> m_terrain;
    uint8_t m_onGround;
    int32_t m_altitude;
    Ref<Vector> m_position;
    Ref<Vector> m_work1;
    Ref<Vector> m_work2;
    Ref<Vector> m_velocity;
    Ref<Vector> m_wind;

private:
    int32_t groundHeight(int32_t x, int32_t z);
};
