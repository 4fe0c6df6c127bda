/*
 * Checks the in-place fixed-point arithmetic of Vector: lengths, normalizing, cross and dot
 * products, scaling and division. Inputs are raw integers in which 32768 stands for 1.0, and
 * results are read straight from the component fields. Several tests run a chain of calls on one
 * vector, so each expectation there depends on the calls before it.
 */
#include "course/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int32_t kOne = 32768;

Ref<Vector> vec(int32_t x, int32_t y, int32_t z) { return create<Vector>(x, y, z); }

TEST(VectorTest, FastLength)
{
    struct Case {
        int32_t x, y, z, length;
    } cases[] = {
        { 3 * kOne, 4 * kOne, 0, 164864 }, // 4 + 11/32 * 3 = 5.03125
        { 0, 0, 10 * kOne, 10 * kOne }, { 10 * kOne, 0, 0, 10 * kOne },
        { kOne, 2 * kOne, 10 * kOne, 358400 }, // 10 + 0.6875 + 0.25
        { -kOne, -2 * kOne, -10 * kOne, 358400 }, // signs do not matter
        { 2 * kOne, 10 * kOne, kOne, 358400 }, // nor the order
    };
    for (const Case& c : cases)
        EXPECT_EQ(vec(c.x, c.y, c.z)->fastLength(), c.length) << c.x << " " << c.y << " " << c.z;
}

TEST(VectorTest, ExactLengthFollowsTheRealLength)
{
    // The step of 245489 raw units, about 7.5, is no multiple of kOne, so the samples carry uneven
    // fractions. The squares are taken in double because they would overflow int32_t; the
    // tolerance is 4 raw units, not 4.0.
    for (int32_t x = -200 * kOne; x <= 200 * kOne; x += 7919 * 31) {
        Ref<Vector> v = vec(x, x / 3, -x / 2);
        double real = std::sqrt(double(x) * x + double(x / 3) * (x / 3) + double(x / 2) * (x / 2));
        EXPECT_NEAR(v->length(), real, 4.0);
    }
}

TEST(VectorTest, NormalizeAndItsZeroCase)
{
    Ref<Vector> v = vec(3 * kOne, 4 * kOne, 0);
    v->normalize();
    EXPECT_NEAR(v->m_x, 0.6 * kOne, 4);
    EXPECT_NEAR(v->m_y, 0.8 * kOne, 4);
    EXPECT_EQ(v->m_z, 0);
    // About 1.41 raw units long: the result is the zero vector, not a unit vector.
    Ref<Vector> tiny = vec(1, 1, 0); // shorter than 2/32768
    tiny->normalize();
    EXPECT_EQ(tiny->m_x, 0);
    EXPECT_EQ(tiny->m_y, 0);
    Ref<Vector> zero = vec(0, 0, 0);
    zero->normalize();
    EXPECT_EQ(zero->length(), 0);
}

TEST(VectorTest, CrossOfTheAxes)
{
    Ref<Vector> r = create<Vector>();
    r->cross(vec(kOne, 0, 0), vec(0, kOne, 0));
    EXPECT_EQ(r->m_z, kOne);
    // The slope vectors of flat ground give the up normal.
    r->cross(vec(kOne, 0, 0), vec(0, 0, -kOne));
    // The y term is az * bx - ax * bz = 0 - 1.0 * -1.0 = 1.0; swapping the operands would turn the
    // normal downward.
    EXPECT_EQ(r->m_x, 0);
    EXPECT_EQ(r->m_y, kOne);
    EXPECT_EQ(r->m_z, 0);
    // The result may be one of the operands.
    Ref<Vector> a = vec(0, kOne, 0);
    a->cross(a, vec(0, 0, kOne));
    EXPECT_EQ(a->m_x, kOne);
}

TEST(VectorTest, CrossOfUnevenVectorsRoundsLikeItsFormula)
{
    // Each product is a fixed-point multiply rounded down; the y component
    // multiplies the negated a.x, which rounds differently from negating the
    // product.
    auto mul = [](int32_t a, int32_t m) { return int32_t((int64_t(a) * m) >> 15); };
    struct Case {
        int32_t ax, ay, az, bx, by, bz;
    } cases[] = { { 12345, -6789, 1011, 3, 77777, -55555 }, { -1, 1, -1, 40001, -30003, 20002 },
        { 98765, 43210, -11111, -22222, 33333, 44444 } };
    for (const Case& c : cases) {
        Ref<Vector> r = create<Vector>();
        r->cross(vec(c.ax, c.ay, c.az), vec(c.bx, c.by, c.bz));
        EXPECT_EQ(r->m_x, mul(c.ay, c.bz) - mul(c.az, c.by));
        // In the second case mul(1, 20002) is 0, whereas -mul(-1, 20002) is 1, so y is -2 + 0 = -2
        // and not -1.
        EXPECT_EQ(r->m_y, mul(c.az, c.bx) + mul(-c.ax, c.bz));
        EXPECT_EQ(r->m_z, mul(c.ax, c.by) - mul(c.ay, c.bx));
    }
}

TEST(VectorTest, DivideByZeroLeavesTheVector)
{
    Ref<Vector> v = vec(5, -6, 7);
    v->divide(0);
    EXPECT_EQ(v->m_x, 5);
    EXPECT_EQ(v->m_y, -6);
    EXPECT_EQ(v->m_z, 7);
    v->setXYZ(kOne, -kOne, 3 * kOne);
    // The divisor is fixed-point too: 2 * kOne means 2.0 and halves each component.
    v->divide(2 * kOne);
    EXPECT_EQ(v->m_x, kOne / 2);
    EXPECT_EQ(v->m_y, -kOne / 2);
    EXPECT_EQ(v->m_z, 3 * kOne / 2);
}

TEST(VectorTest, ArithmeticHelpers)
{
    Ref<Vector> v = vec(kOne, 2 * kOne, 3 * kOne);
    EXPECT_EQ(v->dot(vec(kOne, kOne, kOne)), 6 * kOne);
    // Adds half of (2, 0, -2) to (1, 2, 3), which leaves (2, 2, 2) for the steps below.
    v->addScaled(vec(2 * kOne, 0, -2 * kOne), kOne / 2);
    EXPECT_EQ(v->m_x, 2 * kOne);
    EXPECT_EQ(v->m_z, 2 * kOne);
    v->subtract(vec(kOne, kOne, kOne));
    v->negate();
    EXPECT_EQ(v->m_x, -kOne);
    EXPECT_EQ(v->m_y, -kOne);
    v->scale(2 * kOne);
    EXPECT_EQ(v->m_x, -2 * kOne);
}

} // namespace
