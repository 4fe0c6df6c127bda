// ballfly: flies a ball with the game's physical body over a hole file (or
// flat ground) and prints its path and where it came to rest.

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/Vphob.h"
#include "course/VpolyTerrain.h"
#include "course/Vswf.h"
#include "game/Clubs.h"
#include "game/Stroke.h"
#include "hostio/CommandLine.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Positions, velocities and wind are fixed point with 15 fraction bits, so 1.5 on the command line
// becomes 49152.
constexpr int32_t kOne = 32768;

const char kUsage[] = "usage: ballfly --from X Y Z --velocity VX VY VZ [options]\n"
                      "Flies a ball from a start point (map pixels; Y is the height above the ground)\n"
                      "with a launch velocity (map pixels per 32768 time units) and prints its path.\n"
                      "  --data DIR --hole NAME [--course C]  fly over a hole file (default: flat ground)\n"
                      "  --wind WX WZ        wind velocity\n"
                      "  --frame MS          frame length in ms (default 16; 32 time units per ms)\n"
                      "  --every N           print every Nth frame (default 4)\n"
                      "  --frames N          stop after N frames (default 2000)\n"
                      "The ball rests when its distance from the start changes by less than 910 units\n"
                      "for 30 frames, as the game decides; it stops dead in water.\n";

double fixedToDouble(int32_t v) { return v / 32768.0; }
// Rounds to the nearest unit instead of cutting off. The result must fit 32 bits, so the value has
// to stay below 65536 in magnitude.
int32_t fixedOf(double value) { return int32_t(std::lround(value * kOne)); }

// What the command line asks for.
struct Options {
    std::string data = ".", hole;
    int32_t course = 0, frameMs = 16, every = 4, maxFrames = 2000;
    // The middle number of from is a height above the ground; flyBall adds the terrain's height to
    // it. The wind has only x and z.
    int32_t from[3] = { 256 * kOne, 0, 256 * kOne }, velocity[3] = { 0, 0, 0 }, wind[2] = { 0, 0 };
    // Kept apart from the zero default, so that an explicit --velocity 0 0 0 is accepted while
    // leaving the option out is a usage error.
    bool haveVelocity = false;
};

// Reads the options; -1 when the work may start, else the exit status.
int parseOptions(int argc, char** argv, Options& o)
{
    hostio::CommandLine args("ballfly", kUsage, argc, argv);
    while (args.next()) {
        if (args.option("--data")) {
            o.data = args.text();
        } else if (args.option("--hole")) {
            o.hole = args.text();
        } else if (args.option("--course")) {
            o.course = args.integer();
        } else if (args.option("--from", 3)) {
            for (int32_t& v : o.from)
                v = fixedOf(args.number());
        } else if (args.option("--velocity", 3)) {
            o.haveVelocity = true;
            for (int32_t& v : o.velocity)
                v = fixedOf(args.number());
        } else if (args.option("--wind", 2)) {
            for (int32_t& v : o.wind)
                v = fixedOf(args.number());
        } else if (args.option("--frame")) {
            o.frameMs = args.integer();
        } else if (args.option("--every")) {
            // At least 1, because fly takes the frame number modulo this value and zero would
            // divide by zero.
            o.every = std::max(1, args.integer());
        } else if (args.option("--frames")) {
            o.maxFrames = args.integer();
        } else {
            args.unknown();
        }
    }
    // A stop reported by the parser goes first; otherwise the check below could replace its status
    // with a usage error.
    if (args.stopped())
        return args.status();
    if (!o.haveVelocity || o.frameMs < 1 || o.frameMs > stroke::kLongestFrameMs)
        return args.usageError();
    return -1;
}

// The hole's terrain with the course's ground kinds, or null for flat
// ground; status: the exit status when the hole cannot be read, else -1.
Ref<VpolyTerrain> loadTerrain(const Options& o, int& status)
{
    // A null result has two meanings, told apart by status: -1 means flat ground was asked for, 2
    // that the folder was refused. The caller must look at status before the pointer.
    status = -1;
    if (o.hole.empty())
        return nullptr;
    if (!setProgramDirectory(o.data.c_str())) {
        std::fprintf(stderr, "ballfly: data directory path too long\n");
        status = 2;
        return nullptr;
    }
    Ref<VpolyTerrain> terrain = create<VpolyTerrain>();
    Ref<Vswf> reader = create<Vswf>();
    loadHoleShapes(*reader, terrain, String::copyOf(o.hole.c_str(), int32_t(o.hole.size())));
    applyGroundKinds(*terrain, o.course, Ref<Vilib>(), 0);
    terrain->makeHeightMap();
    return terrain;
}

// Steps the ball frame by frame, printing every o.every-th frame, until it
// leaves the map, comes to rest as the game decides or the frames run out.
// The outcome; frame: the last frame stepped.
const char* fly(Vphob& ball, VpolyTerrain* terrain, const Options& o, int& frame)
{
    std::printf("frame      x         y         z   altitude  speed\n");
    // lastDistance is a reference that moves only when the ball has gone far enough from it, not
    // on every frame. With the limit at 910 and the reference at 10000, distances of 10500 and
    // 10909 both count as still, while 10910 becomes the new reference and restarts the count.
    // Slow creeping therefore adds up instead of passing for rest.
    int32_t lastDistance = 0, stillFrames = 0;
    for (frame = 0; frame < o.maxFrames; ++frame) {
        ball.step(o.frameMs * stroke::kTimePerMs);
        Vector& p = *ball.m_position;
        // ORing the coordinates lets one test find a forbidden bit in either. It comes before the
        // printing and the terrain lookup, so a position off the map reaches neither.
        if ((p.m_x | p.m_z) & stroke::kOutsideMap)
            return "out of bounds";
        if (frame % o.every == 0)
            std::printf("%5d %9.2f %9.2f %9.2f %9.2f %7.2f\n", frame, fixedToDouble(p.m_x), fixedToDouble(p.m_y),
                fixedToDouble(p.m_z), fixedToDouble(ball.m_altitude), fixedToDouble(ball.m_velocity->fastLength()));
        int32_t dx = p.m_x - o.from[0], dz = p.m_z - o.from[2];
        // Measured over the ground only; height plays no part. Doubles are needed because two map
        // pixels are already 65536 units, whose square does not fit 32 bits.
        int32_t d = int32_t(std::lround(std::hypot(double(dx), double(dz))));
        if (std::abs(d - lastDistance) < stroke::kStillChange) {
            if (++stillFrames >= stroke::kStillFrames)
                return "at rest";
        } else {
            stillFrames = 0;
            lastDistance = d;
        }
        // A ball on the ground with no velocity at all ends the flight at once, without waiting
        // for the still frames to add up. Flat ground has no terrain to ask, so there the answer
        // is always at rest.
        if (ball.m_onGround && ball.m_velocity->m_x == 0 && ball.m_velocity->m_y == 0 && ball.m_velocity->m_z == 0)
            return terrain && terrain->pictureAt(p.m_x, p.m_z) == kWaterKind ? "in water" : "at rest";
    }
    return "still moving";
}

// Flies the ball and prints its path and where it ended; the exit status.
int flyBall(const Options& o)
{
    Ref<Vphob> ball = create<Vphob>();
    int status = -1;
    Ref<VpolyTerrain> terrain = loadTerrain(o, status);
    if (status >= 0)
        return status;
    if (terrain)
        ball->setTerrain(terrain);
    // Turns the height above the ground into a map height: over ground at 278528 (8.5), a start
    // height of 1 gives 311296.
    int32_t ground = terrain ? terrain->heightAt(o.from[0], o.from[2]) : 0;
    ball->setPosition(o.from[0], ground + o.from[1], o.from[2]);
    ball->setVelocity(o.velocity[0], o.velocity[1], o.velocity[2]);
    ball->m_wind->setXYZ(o.wind[0], 0, o.wind[1]);

    int frame = 0;
    const char* outcome = fly(*ball, terrain.get(), o, frame);
    Vector& p = *ball->m_position;
    // Straight distance over the ground from start to end, roll included, in map pixels. The
    // factor 32768 below brings it back to fixed units before the division into yards.
    double carry = std::hypot(fixedToDouble(p.m_x - o.from[0]), fixedToDouble(p.m_z - o.from[2]));
    std::printf("%s after %d frames at %.2f %.2f %.2f, %.1f yards from the start", outcome, frame + 1,
        fixedToDouble(p.m_x), fixedToDouble(p.m_y), fixedToDouble(p.m_z), carry * 32768.0 / clubs::kUnitsPerYard);
    if (terrain)
        std::printf(", ground kind %d", int(terrain->pictureAt(p.m_x, p.m_z)));
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int status = parseOptions(argc, argv, options);
    // Zero is a finished run as well, so only a negative status lets the flight start.
    return status >= 0 ? status : flyBall(options);
}
