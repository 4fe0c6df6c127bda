/*
 * Fixed-point vector arithmetic in which 32768 stands for 1.0. Operations work in place, and
 * several pass their results through setXYZ or addXYZ, whose arguments are complete before a
 * component changes, so a vector may be its own operand.
 */
#include "course/Vector.h"

#include "runtime/Fixed.h"

#include <algorithm>
#include <cstdlib>

using fx::fmul;

Vector::Vector(int32_t x, int32_t y, int32_t z) { setXYZ(x, y, z); }

void Vector::addXYZ(int32_t dx, int32_t dy, int32_t dz)
{
    m_x += dx;
    m_y += dy;
    m_z += dz;
}

void Vector::add(Ref<Vector> v) { addXYZ(v->m_x, v->m_y, v->m_z); }

void Vector::cross(Ref<Vector> a, Ref<Vector> b)
{
    int32_t x = fmul(a->m_y, b->m_z) - fmul(a->m_z, b->m_y);
    // Rounding down makes adding the negated product differ from subtracting it: for factors 1 and
    // 1 it gives -1, not 0.
    int32_t y = fmul(a->m_z, b->m_x) + fmul(-a->m_x, b->m_z);
    int32_t z = fmul(a->m_x, b->m_y) - fmul(a->m_y, b->m_x);
    setXYZ(x, y, z);
}

void Vector::divide(int32_t s)
{
    if (s == 0)
        return;
    // Division truncates toward zero, unlike scale: -1 divided by 2.0 gives 0, but scaled by 0.5
    // stays -1.
    m_x = int32_t((int64_t(m_x) << 15) / s);
    m_y = int32_t((int64_t(m_y) << 15) / s);
    m_z = int32_t((int64_t(m_z) << 15) / s);
}

int32_t Vector::dot(Ref<Vector> v) { return fmul(m_x, v->m_x) + fmul(m_y, v->m_y) + fmul(m_z, v->m_z); }

int32_t Vector::length()
{
    int64_t sum = int64_t(m_x) * m_x + int64_t(m_y) * m_y + int64_t(m_z) * m_z;
    return fx::fsqrt(sum >> 15);
}

int32_t Vector::fastLength()
{
    int64_t a = std::llabs(m_x), b = std::llabs(m_y), c = std::llabs(m_z);
    // Three swaps leave a >= b >= c. For (3.0, 4.0, 0) the result is 131072 + 33792 = 164864,
    // about 5.03.
    if (a < b)
        std::swap(a, b);
    if (b < c)
        std::swap(b, c);
    if (a < b)
        std::swap(a, b);
    return int32_t(a + ((b * 11) >> 5) + (c >> 2));
}

void Vector::addScaled(Ref<Vector> v, int32_t s) { addXYZ(fmul(v->m_x, s), fmul(v->m_y, s), fmul(v->m_z, s)); }

void Vector::scale(int32_t s) { setXYZ(fmul(s, m_x), fmul(s, m_y), fmul(s, m_z)); }

void Vector::negate() { setXYZ(-m_x, -m_y, -m_z); }

void Vector::normalize()
{
    int32_t l = length();
    if (l < 2) {
        setXYZ(0, 0, 0);
        return;
    }
    // The factor is 1 / length: a length of 65536 (2.0) gives 16384 (0.5). The test above keeps
    // zero out of the division.
    scale(int32_t((int64_t(1) << 30) / l));
}

void Vector::discard(Ref<Vector>) { }

void Vector::set(Ref<Vector> v) { setXYZ(v->m_x, v->m_y, v->m_z); }

void Vector::subtract(Ref<Vector> v) { addXYZ(-v->m_x, -v->m_y, -v->m_z); }
