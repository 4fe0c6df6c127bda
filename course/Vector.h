#pragma once

#include "runtime/Ref.h"
#include "sprites/V.h"

#include <cstdint>

// A counted three-component fixed-point vector (15 fraction bits) with the
// arithmetic the ball physics needs. Products use the shared fixed-point
// multiply, so every operation is integer only.
class Vector : public V {
public:
    Vector() = default;
    Vector(int32_t x, int32_t y, int32_t z);

    virtual void addXYZ(int32_t dx, int32_t dy, int32_t dz);
    virtual void add(Ref<Vector> v);
    // this = a x b (a or b may be this).
    virtual void cross(Ref<Vector> a, Ref<Vector> b);
    // Every component c becomes (c << 15) / s. A zero divisor leaves the
    // vector unchanged.
    virtual void divide(int32_t s);
    virtual int32_t dot(Ref<Vector> v);
    // fsqrt((x² + y² + z²) >> 15), the sum in 64 bits.
    virtual int32_t length();
    // largest + 11/32 middle + 1/4 smallest of the absolute values.
    virtual int32_t fastLength();
    // this += v * s per component.
    virtual void addScaled(Ref<Vector> v, int32_t s);
    // Every component c becomes fmul(s, c).
    virtual void scale(int32_t s);
    virtual void negate();
    // Scales to length 1.0; a vector shorter than 2/32768 becomes zero.
    virtual void normalize();
    virtual void discard(Ref<Vector> v);
    virtual void set(Ref<Vector> v);
    virtual void subtract(Ref<Vector> v);

    void setXYZ(int32_t x, int32_t y, int32_t z)
    {
        m_x = x;
        m_y = y;
        m_z = z;
    }

    int32_t m_x;
    int32_t m_y;
    int32_t m_z;
};
