#include "course/Vphob.h"

#include "course/VpolyTerrain.h"
#include "runtime/Fixed.h"

using fx::fmul;

int32_t Vphob::g = -359834;

Vphob::Vphob()
{
    m_accel = create<Vector>();
    m_normal = create<Vector>();
    m_tangent = create<Vector>();
    m_force = create<Vector>();
    m_position = create<Vector>();
    m_work1 = create<Vector>();
    m_work2 = create<Vector>();
    m_velocity = create<Vector>();
    m_wind = create<Vector>();
    m_drag = 1;
}

int32_t Vphob::groundHeight(int32_t x, int32_t z)
{
    // Without a terrain the body moves over flat ground at height 0.
    return m_terrain ? m_terrain->heightAt(x, z) : 0;
}

bool Vphob::touchGround()
{
    Vector& p = *m_position;
    int32_t g0 = groundHeight(p.m_x, p.m_z);
    m_altitude = p.m_y - g0;
    if (m_altitude >= 0)
        return false;
    m_altitude = 0;
    p.m_y = g0;

    int32_t region = m_terrain ? m_terrain->regionAt(p.m_x, p.m_z) : 0;
    m_friction = 0;
    m_restitution = 0;
    if (m_terrain) {
        if (region >= 0 && region < m_terrain->m_surface.length())
            m_friction = m_terrain->m_surface[region];
        if (region >= 0 && region < m_terrain->m_surface2.length())
            m_restitution = m_terrain->m_surface2[region];
    }

    // Two slope vectors along +x and -z; their cross product is the normal.
    m_work1->setXYZ(fx::kOne, groundHeight(p.m_x + fx::kOne, p.m_z) - g0, 0);
    m_work2->setXYZ(0, groundHeight(p.m_x, p.m_z - fx::kOne) - g0, -fx::kOne);
    m_normal->cross(m_work1, m_work2);
    m_normal->normalize();

    // The velocity's part along the ground, pointing backwards.
    m_tangent->cross(m_normal, m_velocity);
    m_tangent->cross(m_tangent, m_normal);
    m_tangent->negate();
    m_tangent->normalize();
    return true;
}

void Vphob::applyForces()
{
    if (m_drag != 0) {
        m_force->set(m_velocity);
        if (m_altitude > fx::kOne)
            m_force->subtract(m_wind);
        m_force->negate();
        int32_t s = m_velocity->fastLength() >> 15; // whole units
        m_force->scale(m_drag * s * s);
        m_force->addXYZ(0, g, 0);
    } else {
        m_force->setXYZ(0, g, 0);
    }
    if (m_onGround) {
        // The ground's support cancels the force into it; friction acts
        // against the sliding direction in proportion to the support.
        Vector& w = *m_work1;
        w.set(m_force);
        w.negate();
        int32_t n = w.dot(m_normal);
        w.set(m_normal);
        w.scale(n);
        w.addScaled(m_tangent, fmul(m_friction, w.length()));
        m_force->add(m_work1);
    }
    m_accel->set(m_force);
}

Ref<Vector> Vphob::getPosition() { return m_position; }

void Vphob::setTerrain(Ref<VpolyTerrain> terrain) { m_terrain = terrain; }

void Vphob::setPosition(int32_t x, int32_t y, int32_t z) { m_position->setXYZ(x, y, z); }

void Vphob::setVelocity(int32_t x, int32_t y, int32_t z) { m_velocity->setXYZ(x, y, z); }

void Vphob::step(int32_t time)
{
    while (time != 0) {
        int32_t h = time < 512 ? time : 512;
        time -= h;
        applyForces();
        m_velocity->addScaled(m_accel, h);
        m_position->addScaled(m_velocity, h);
        m_onGround = touchGround();
        if (!m_onGround)
            continue;
        if (m_friction == fx::kOne && m_restitution == 0) {
            // Factor 1.0 without restitution stops the body dead: water.
            m_velocity->setXYZ(0, 0, 0);
            continue;
        }
        int32_t vn = m_velocity->dot(m_normal);
        if (vn >= 0)
            continue;
        // The normal component is removed, and reflected by the restitution:
        // velocity -= normal scaled by k (scaling rounds down, so this is not
        // the same as adding the normal scaled by -k).
        int32_t k = fmul(m_restitution + fx::kOne, vn);
        m_work2->set(m_normal);
        m_work2->scale(k);
        m_velocity->subtract(m_work2);
        int32_t vt = m_velocity->dot(m_tangent);
        if (vt != 0) {
            int32_t magnitude = vt < g + (g >> 3) ? -vt : -k;
            m_velocity->addScaled(m_tangent, fmul(m_friction, magnitude));
        }
    }
}
