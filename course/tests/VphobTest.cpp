#include "course/Vphob.h"
#include "course/VpolyTerrain.h"
#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int32_t kOne = 32768;

// A flat terrain: an empty 512 x 512 map whose only region (index 0) has
// the given height byte and surface factors.
Ref<VpolyTerrain> flatTerrain(int32_t heightByte, int32_t friction, int32_t restitution)
{
    Ref<VpolyTerrain> t = create<VpolyTerrain>();
    t->init(512, 512, 64, 4);
    t->endEdges();
    t->setColorEntry(0, heightByte);
    t->setSurface(0, friction, restitution);
    t->makeHeightMap();
    return t;
}

struct BodyState {
    int32_t px, py, pz, vx, vy, vz;
    bool operator==(const BodyState&) const = default;
};

BodyState stateOf(Vphob& b)
{
    return { b.m_position->m_x, b.m_position->m_y, b.m_position->m_z, b.m_velocity->m_x, b.m_velocity->m_y,
        b.m_velocity->m_z };
}

Ref<Vphob> launched()
{
    Ref<Vphob> b = create<Vphob>();
    b->setPosition(100 * kOne, 40 * kOne, 300 * kOne);
    b->setVelocity(20 * kOne, 15 * kOne, -30 * kOne);
    return b;
}

TEST(VphobTest, LongStepsAreCutIntoSubStepsOf512)
{
    Ref<Vphob> whole = launched();
    Ref<Vphob> split = launched();
    Ref<Vphob> even = launched();
    whole->step(1000);
    split->step(512);
    split->step(488);
    even->step(500);
    even->step(500);
    EXPECT_EQ(stateOf(*whole), stateOf(*split));
    EXPECT_NE(stateOf(*whole), stateOf(*even));
}

TEST(VphobTest, ABodyAboveTheGroundIsLeftAlone)
{
    Ref<Vphob> b = create<Vphob>();
    b->setTerrain(flatTerrain(16, 0x4000, 0)); // ground at 2.0
    b->setPosition(50 * kOne, 5 * kOne, 60 * kOne);
    b->setVelocity(kOne, 2 * kOne, 3 * kOne);
    EXPECT_FALSE(b->touchGround());
    EXPECT_EQ(b->m_altitude, 3 * kOne);
    EXPECT_EQ(stateOf(*b), (BodyState { 50 * kOne, 5 * kOne, 60 * kOne, kOne, 2 * kOne, 3 * kOne }));
    EXPECT_EQ(b->m_friction, 0);
}

TEST(VphobTest, ContactPutsTheBodyOnTheGroundWithTheSurfaceFactors)
{
    Ref<Vphob> b = create<Vphob>();
    b->setTerrain(flatTerrain(16, 0x4CCC, 0x1000));
    b->setPosition(50 * kOne, kOne, 60 * kOne);
    b->setVelocity(kOne, 0, 0);
    EXPECT_TRUE(b->touchGround());
    EXPECT_EQ(b->m_position->m_y, 2 * kOne);
    EXPECT_EQ(b->m_altitude, 0);
    EXPECT_EQ(b->m_friction, 0x4CCC);
    EXPECT_EQ(b->m_restitution, 0x1000);
    EXPECT_EQ(b->m_normal->m_y, kOne);
    EXPECT_EQ(b->m_tangent->m_x, -kOne); // against the sliding direction
}

TEST(VphobTest, RestingOnFlatGroundStays)
{
    Ref<Vphob> b = create<Vphob>();
    b->setTerrain(flatTerrain(8, 0x4CCC, 0));
    b->setPosition(200 * kOne, kOne, 200 * kOne);
    for (int frame = 0; frame < 120; ++frame)
        b->step(512);
    EXPECT_EQ(stateOf(*b), (BodyState { 200 * kOne, kOne, 200 * kOne, 0, 0, 0 }));
}

TEST(VphobTest, WaterStopsTheBodyDead)
{
    Ref<Vphob> b = create<Vphob>();
    b->setTerrain(flatTerrain(0, kOne, 0)); // factor 1.0, no restitution
    b->setPosition(200 * kOne, kOne / 4, 200 * kOne);
    b->setVelocity(30 * kOne, -5 * kOne, 10 * kOne);
    int frames = 0;
    do
        b->step(512);
    while (!b->m_onGround && ++frames < 100);
    ASSERT_TRUE(b->m_onGround);
    EXPECT_EQ(b->m_velocity->m_x, 0);
    EXPECT_EQ(b->m_velocity->m_y, 0);
    EXPECT_EQ(b->m_velocity->m_z, 0);
}

TEST(VphobTest, ABounceOnASlopeTakesTheImpulsesOfTheContact)
{
    // Ground rising toward +x and +z, so the normal has three uneven
    // components and the products of the impulses do not come out even.
    Ref<VpolyTerrain> t = flatTerrain(0, 0x4CCC, 0x2000);
    for (int32_t j = 0; j < VpolyTerrain::kGridSize; ++j)
        for (int32_t i = 0; i < VpolyTerrain::kGridSize; ++i)
            t->m_grid[j * VpolyTerrain::kGridSize + i] = uint8_t((i + 2 * j) & 0xFF);
    struct Case {
        int32_t vx, vy, vz; // fast length below 1.0: no drag
    } cases[] = { { 9000, -20000, 5000 }, { -12345, -20000, -7777 }, { 3000, -22000, 14000 } };
    for (const Case& c : cases) {
        Ref<Vphob> b = create<Vphob>();
        b->setTerrain(t);
        int32_t x = 100 * kOne + 9876, z = 41 * kOne + 5432;
        b->setPosition(x, t->heightAt(x, z) + 100, z);
        b->setVelocity(c.vx, c.vy, c.vz);
        b->step(512);
        ASSERT_TRUE(b->m_onGround);
        ASSERT_NE(b->m_normal->m_x, 0);
        ASSERT_NE(b->m_normal->m_z, 0);
        {
            // The unit normal across the slopes toward +x and -z, and the
            // unit tangent against the velocity's part along the ground.
            const Vector& p = *b->m_position;
            double g0 = t->heightAt(p.m_x, p.m_z);
            double sx = (t->heightAt(p.m_x + kOne, p.m_z) - g0) / kOne,
                   sz = (t->heightAt(p.m_x, p.m_z - kOne) - g0) / kOne;
            double n[3] = { -sx, 1, sz }, nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            EXPECT_NEAR(b->m_normal->m_x, n[0] / nl * kOne, 8);
            EXPECT_NEAR(b->m_normal->m_y, n[1] / nl * kOne, 8);
            EXPECT_NEAR(b->m_normal->m_z, n[2] / nl * kOne, 8);
            double v[3] = { double(c.vx), double(c.vy + ((int64_t(Vphob::g) * 512) >> 15)), double(c.vz) };
            double vn = (v[0] * n[0] + v[1] * n[1] + v[2] * n[2]) / nl;
            double tg[3], tl = 0;
            for (int a = 0; a < 3; ++a) {
                tg[a] = -(v[a] - vn * n[a] / nl);
                tl += tg[a] * tg[a];
            }
            tl = std::sqrt(tl);
            EXPECT_NEAR(b->m_tangent->m_x, tg[0] / tl * kOne, 64);
            EXPECT_NEAR(b->m_tangent->m_y, tg[1] / tl * kOne, 64);
            EXPECT_NEAR(b->m_tangent->m_z, tg[2] / tl * kOne, 64);
        }
        // The velocity at the contact: gravity only, then the impulses of
        // the contact's normal and tangent.
        const Vector& n = *b->m_normal;
        const Vector& tg = *b->m_tangent;
        auto mul = [](int32_t a, int32_t m) { return int32_t((int64_t(a) * m) >> 15); };
        int32_t v[3] = { c.vx, c.vy + mul(Vphob::g, 512), c.vz };
        int32_t nn[3] = { n.m_x, n.m_y, n.m_z }, tt[3] = { tg.m_x, tg.m_y, tg.m_z };
        int32_t vn = mul(v[0], nn[0]) + mul(v[1], nn[1]) + mul(v[2], nn[2]);
        ASSERT_LT(vn, 0);
        int32_t k = mul(0x2000 + kOne, vn);
        for (int a = 0; a < 3; ++a)
            v[a] -= mul(k, nn[a]);
        int32_t vt = mul(v[0], tt[0]) + mul(v[1], tt[1]) + mul(v[2], tt[2]);
        if (vt != 0) {
            int32_t magnitude = vt < Vphob::g + (Vphob::g >> 3) ? -vt : -k;
            for (int a = 0; a < 3; ++a)
                v[a] += mul(tt[a], mul(0x4CCC, magnitude));
        }
        EXPECT_EQ(b->m_velocity->m_x, v[0]) << c.vx;
        EXPECT_EQ(b->m_velocity->m_y, v[1]) << c.vx;
        EXPECT_EQ(b->m_velocity->m_z, v[2]) << c.vx;
    }
}

TEST(VphobTest, ForcesOfDragWindGroundSupportAndFriction)
{
    auto mul = [](int32_t a, int32_t m) { return int32_t((int64_t(a) * m) >> 15); };
    Ref<Vphob> b = create<Vphob>();
    b->setVelocity(3 * kOne + 5, 0, -kOne / 3); // fast length 3.x: drag factor 3 * 3 = 9
    b->m_wind->setXYZ(kOne, 0, kOne / 2);
    struct Case {
        int32_t altitude;
        bool windy;
    } cases[] = { { kOne + 1, true }, { kOne, false }, { 0, false } };
    for (const Case& c : cases) {
        b->m_altitude = c.altitude;
        b->m_onGround = 0;
        b->applyForces();
        // Drag against the velocity through the air: scaled by the plain
        // integer 9, as a fixed-point factor of 9/32768.
        int32_t ax = -(3 * kOne + 5) + (c.windy ? kOne : 0), az = kOne / 3 + (c.windy ? kOne / 2 : 0);
        EXPECT_EQ(b->m_accel->m_x, mul(9, ax)) << c.altitude;
        EXPECT_EQ(b->m_accel->m_y, Vphob::g) << c.altitude;
        EXPECT_EQ(b->m_accel->m_z, mul(9, az)) << c.altitude;
    }
    // A stronger drag factor counts as a plain integer too.
    b->m_drag = 4;
    b->m_altitude = 0;
    b->applyForces();
    EXPECT_EQ(b->m_accel->m_x, mul(36, -(3 * kOne + 5)));
    // On flat ground, sliding toward +x: the support cancels gravity and the
    // friction (factor 0.5 of the support) acts toward -x.
    b->m_drag = 0;
    b->m_onGround = 1;
    b->m_normal->setXYZ(0, kOne, 0);
    b->m_tangent->setXYZ(-kOne, 0, 0);
    b->m_friction = 0x4000;
    b->applyForces();
    Ref<Vector> support = create<Vector>(0, -Vphob::g, 0);
    EXPECT_EQ(b->m_accel->m_x, mul(-kOne, mul(0x4000, support->length())));
    EXPECT_EQ(b->m_accel->m_y, 0);
    EXPECT_EQ(b->m_accel->m_z, 0);
}

TEST(VphobTest, ARollingBallComesToRestOnRough)
{
    // A fast ball loses most of its speed at the first contacts; a slow one
    // then creeps back and forth by less than the game's rest threshold
    // (910 units over 30 frames).
    Ref<Vphob> b = create<Vphob>();
    b->setTerrain(flatTerrain(0, 0x4CCC, 0));
    b->setPosition(100 * kOne, 0, 256 * kOne);
    b->setVelocity(20 * kOne, 0, 0);
    int32_t x30[30];
    int frame = 0;
    for (; frame < 600; ++frame) {
        b->step(512);
        x30[frame % 30] = b->m_position->m_x;
        if (frame >= 30 && std::abs(b->m_position->m_x - x30[(frame + 1) % 30]) < 910)
            break;
    }
    EXPECT_LT(frame, 600);
    EXPECT_GT(b->m_position->m_x, 102 * kOne);
    EXPECT_LT(std::abs(b->m_velocity->m_x), kOne / 8);
    EXPECT_EQ(b->m_position->m_z, 256 * kOne);
}

// The same forces integrated in floating point: gravity, and drag against the
// velocity scaled by the whole part of its fast length squared.
struct FloatBall {
    double px, py, pz, vx, vy, vz;
    void step(double h)
    {
        double a = std::fabs(vx), b = std::fabs(vy), c = std::fabs(vz);
        if (a < b)
            std::swap(a, b);
        if (b < c)
            std::swap(b, c);
        if (a < b)
            std::swap(a, b);
        double s = std::floor(a + b * 11 / 32 + c / 4);
        double k = s * s / 32768.0;
        double ax = -vx * k, ay = -vy * k - 359834.0 / 32768.0, az = -vz * k;
        vx += ax * h / 32768;
        vy += ay * h / 32768;
        vz += az * h / 32768;
        px += vx * h / 32768;
        py += vy * h / 32768;
        pz += vz * h / 32768;
    }
};

TEST(VphobTest, FlightMatchesAFloatingPointIntegration)
{
    // A drive: 250 yards of carry at the driver's launch angle, as a shot
    // launches it, over flat ground at height 0.
    struct Launch {
        double carryYards;
        int32_t angle;
    } launches[] = { { 250, 1092 }, { 140, 2912 }, { 60, 5461 } };
    double worst = 0;
    for (const Launch& l : launches) {
        double p = l.carryYards * 32766 / 32768.0;
        double r = 0.9 * p;
        double a = l.angle * 2 * M_PI / 32768.0;
        double v = std::sqrt(r * 359834.0 / 32768.0 / std::sin(2 * a));
        int32_t vy = int32_t(std::lround(v * std::sin(a) * 32768));
        int32_t vx = int32_t(std::lround(v * std::cos(a) * 32768));
        Ref<Vphob> b = create<Vphob>();
        b->setPosition(10 * kOne, 0, 256 * kOne);
        b->setVelocity(vx, vy, 0);
        FloatBall f { 10, 0, 256, vx / 32768.0, vy / 32768.0, 0 };
        int frames = 0;
        do {
            b->step(512);
            f.step(512);
            ++frames;
        } while (b->m_position->m_y > 0 && frames < 1000);
        // Where each crossed the ground: the fixed body stops at height 0, the
        // floating one is compared at the same frame.
        double dx = b->m_position->m_x / 32768.0 - f.px;
        worst = std::max(worst, std::fabs(dx));
        EXPECT_GT(b->m_position->m_x / 32768.0 - 10, 0.6 * l.carryYards) << l.carryYards;
    }
    // Measured: the fixed-point flight lands within a fraction of a map pixel
    // (a yard) of the floating-point one.
    EXPECT_LT(worst, 0.5);
    RecordProperty("worst_landing_difference_pixels", std::to_string(worst));
}

} // namespace
