#include "tools/holecheck/HoleChecks.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "tools/coursec/CourseCompiler.h"
#include "tools/coursec/CourseSource.h"
#include "tools/holecheck/HoleMap.h"
#include "tools/holeplay/ShotSimulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Hole 1 of course 0 has its tee at (89, 436) and its cup at (75, 76); the
// fixtures draw small maps around those points.
class HoleFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("holecheck_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Compiles the shapes into c0_holes_1-3 and loads it as the game does.
    HoleMap load(const std::string& shapes)
    {
        CourseSource src = readCourseSourceText("course 0\nfile holes_1-3\n" + shapes, "test");
        CompiledFile f = compileFile(src, src.files[0]);
        std::ofstream(dir / f.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        EXPECT_TRUE(setProgramDirectory(dir.string().c_str()));
        return loadHoleMap(0, 0);
    }

    Problems check(const std::string& shapes)
    {
        HoleMap map = load(shapes);
        Problems p;
        checkHole(0, 0, *map.terrain, p);
        return p;
    }

    std::filesystem::path dir;
};

const std::string kGoodHole = "background base 12\n"
                              "band fairway 12 89,446,14 80,250,30 75,80,30\n"
                              "ellipse green 16 75,76 14,12 0\n";

TEST_F(HoleFile, ASoundHolePasses)
{
    Problems p = check(kGoodHole);
    EXPECT_EQ(p.errors, 0) << p.text;
    EXPECT_EQ(p.warnings, 0) << p.text;
}

TEST_F(HoleFile, BrokenHolesAreFound)
{
    struct Case {
        std::string extra;
        const char* finding;
    };
    const Case cases[] = {
        { "ellipse water 4 89,436 8,8 0\n", "tee in the water" },
        { "ellipse rough 20 75,76 20,20 0 layer 9\n", "cup on rough" },
        { "ellipse bunker 10 79,76 3,3 0 layer 9\n", "putting surface reaches only" },
        { "poly water 4 0,200 200,200 200,300 0,300\n", "% water" },
    };
    for (const Case& c : cases) {
        Problems p = check(kGoodHole + c.extra);
        EXPECT_GE(p.errors, 1) << c.extra;
        EXPECT_NE(p.text.find(c.finding), std::string::npos) << c.extra << " gave:" << p.text;
    }
}

TEST_F(HoleFile, AnEmptyMapHasNoCrossingsAndTheCupOffTheGreen)
{
    HoleMap map = load("");
    Problems p;
    EXPECT_EQ(countCrossings(*map.terrain, p), 0);
    EXPECT_EQ(p.errors, 0);
    checkHole(0, 0, *map.terrain, p);
    EXPECT_NE(p.text.find("cup on park"), std::string::npos) << p.text;
}

// The ball's flight against a floating-point model of the same launch and
// drag over flat ground, up to the first touch of the ground. The launch
// takes the game's own sine (a parabola per quarter turn), as the shot does.
double modelCarry(int club, int power)
{
    const double g = 359834.0 / 32768;
    auto sine = [](int32_t angle) { return fx::fsin(angle) / 32768.0; };
    int32_t a = ShotSimulator::launch(club);
    double carry = ShotSimulator::carry(club) / 32768.0 * power / 200;
    double v = std::sqrt(0.9 * carry * g / sine(2 * a));
    double vx = sine(a + 8192) * v, vy = sine(a) * v, x = 0, y = 0;
    const double h = 512.0 / 32768;
    while (true) {
        double ax = std::fabs(vx), ay = std::fabs(vy);
        double fast = std::max(ax, ay) + std::min(ax, ay) * 11 / 32;
        double s = std::floor(fast);
        double k = s * s / 32768;
        vx += -vx * k * h;
        vy += (-vy * k - g) * h;
        double nx = x + vx * h, ny = y + vy * h;
        if (ny < 0)
            return x + (nx - x) * (y / (y - ny));
        x = nx;
        y = ny;
    }
}

TEST_F(HoleFile, ShotsFlyAsTheModelAndEndAsTheRulesSay)
{
    HoleMap map = load("background base 12\n"
                       "poly fairway 12 20,20 500,20 500,500 20,500\n"
                       "ellipse water 12 420,100 30,30 0\n"
                       "ellipse green 12 75,76 14,12 0\n");
    ShotSimulator sim(map.terrain, 75, 76);
    // Carries: the ball first touches the ground where the model's lands
    // (within the 16 ms a frame flies), and rolls on from there.
    for (int club : { 0, 2, 4, 6, 8, 9 }) {
        for (int power : { 60, 150, 198 }) {
            int32_t x0 = 100 << 15, z0 = 480 << 15;
            ShotSimulator::Result r = sim.play(x0, z0, club, power, 0);
            double landed = (z0 - r.landZ) / 32768.0, rest = (z0 - r.z) / 32768.0;
            EXPECT_NEAR(landed, modelCarry(club, power), 1.5) << "club " << club << " power " << power;
            EXPECT_EQ(r.outcome, ShotSimulator::Outcome::Rest) << "club " << club;
            EXPECT_GE(rest, landed) << "club " << club;
            EXPECT_NEAR((r.x - x0) / 32768.0, 0, 0.05) << "a shot straight up the map stays on its line";
        }
    }
    // Into the pond: some short iron from 100 yards finds the water.
    bool wet = false;
    for (int power = 30; power <= 198 && !wet; power += 6)
        wet = sim.play(420 << 15, 200 << 15, 7, power, 0).outcome == ShotSimulator::Outcome::Water;
    EXPECT_TRUE(wet);
    // Off the map: out of bounds.
    EXPECT_EQ(sim.play(490 << 15, 400 << 15, 0, 198, 8192).outcome, ShotSimulator::Outcome::OutOfBounds);
    // A putt from 6 yards straight at the cup drops at some power; one aimed
    // 3 degrees wide passes a third of a yard off and drops at none.
    int32_t px = 75 << 15, pz = 82 << 15;
    int holedStraight = 0, holedWide = 0;
    for (int power = 1; power <= 199; ++power) {
        holedStraight += sim.play(px, pz, ShotSimulator::kPutter, power, 0).outcome == ShotSimulator::Outcome::Holed;
        holedWide += sim.play(px, pz, ShotSimulator::kPutter, power, 273).outcome == ShotSimulator::Outcome::Holed;
    }
    EXPECT_GT(holedStraight, 0);
    EXPECT_EQ(holedWide, 0);
}

} // namespace
