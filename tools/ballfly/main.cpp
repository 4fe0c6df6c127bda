// ballfly: flies a ball with the game's physical body over a hole file (or
// flat ground) and prints its path and where it came to rest.

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/Vphob.h"
#include "course/VpolyTerrain.h"
#include "course/Vswf.h"
#include "hostio/CommandLine.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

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
int32_t fixedOf(double value) { return int32_t(std::lround(value * kOne)); }

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("ballfly", kUsage, argc, argv);
    std::string data = ".", hole;
    int32_t course = 0, frameMs = 16, every = 4, maxFrames = 2000;
    int32_t from[3] = { 256 * kOne, 0, 256 * kOne }, velocity[3] = { 0, 0, 0 }, wind[2] = { 0, 0 };
    bool haveVelocity = false;
    while (args.next()) {
        if (args.option("--data")) {
            data = args.text();
        } else if (args.option("--hole")) {
            hole = args.text();
        } else if (args.option("--course")) {
            course = args.integer();
        } else if (args.option("--from", 3)) {
            for (int32_t& v : from)
                v = fixedOf(args.number());
        } else if (args.option("--velocity", 3)) {
            haveVelocity = true;
            for (int32_t& v : velocity)
                v = fixedOf(args.number());
        } else if (args.option("--wind", 2)) {
            for (int32_t& v : wind)
                v = fixedOf(args.number());
        } else if (args.option("--frame")) {
            frameMs = args.integer();
        } else if (args.option("--every")) {
            every = std::max(1, args.integer());
        } else if (args.option("--frames")) {
            maxFrames = args.integer();
        } else {
            args.unknown();
        }
    }
    if (args.stopped())
        return args.status();
    if (!haveVelocity || frameMs < 1 || frameMs > 60)
        return args.usageError();

    Ref<Vphob> ball = create<Vphob>();
    Ref<VpolyTerrain> terrain;
    if (!hole.empty()) {
        if (!setProgramDirectory(data.c_str())) {
            std::fprintf(stderr, "ballfly: data directory path too long\n");
            return 2;
        }
        terrain = create<VpolyTerrain>();
        Ref<Vswf> reader = create<Vswf>();
        loadHoleShapes(*reader, terrain, String::copyOf(hole.c_str(), int32_t(hole.size())));
        applyGroundKinds(*terrain, course, Ref<Vilib>(), 0);
        terrain->makeHeightMap();
        ball->setTerrain(terrain);
    }
    int32_t ground = terrain ? terrain->heightAt(from[0], from[2]) : 0;
    ball->setPosition(from[0], ground + from[1], from[2]);
    ball->setVelocity(velocity[0], velocity[1], velocity[2]);
    ball->m_wind->setXYZ(wind[0], 0, wind[1]);

    std::printf("frame      x         y         z   altitude  speed\n");
    int32_t lastDistance = 0, stillFrames = 0;
    int frame = 0;
    const char* outcome = "still moving";
    for (; frame < maxFrames; ++frame) {
        ball->step(frameMs * 32);
        Vector& p = *ball->m_position;
        if ((p.m_x | p.m_z) & int32_t(0xFF000000)) {
            outcome = "out of bounds";
            break;
        }
        if (frame % every == 0)
            std::printf("%5d %9.2f %9.2f %9.2f %9.2f %7.2f\n", frame, fixedToDouble(p.m_x), fixedToDouble(p.m_y),
                fixedToDouble(p.m_z), fixedToDouble(ball->m_altitude), fixedToDouble(ball->m_velocity->fastLength()));
        int32_t dx = p.m_x - from[0], dz = p.m_z - from[2];
        int32_t d = int32_t(std::lround(std::hypot(double(dx), double(dz))));
        if (std::abs(d - lastDistance) < 910) {
            if (++stillFrames >= 30) {
                outcome = "at rest";
                break;
            }
        } else {
            stillFrames = 0;
            lastDistance = d;
        }
        if (ball->m_onGround && ball->m_velocity->m_x == 0 && ball->m_velocity->m_y == 0
            && ball->m_velocity->m_z == 0) {
            outcome = terrain && terrain->pictureAt(p.m_x, p.m_z) == kWaterKind ? "in water" : "at rest";
            break;
        }
    }
    Vector& p = *ball->m_position;
    double carry = std::hypot(fixedToDouble(p.m_x - from[0]), fixedToDouble(p.m_z - from[2]));
    std::printf("%s after %d frames at %.2f %.2f %.2f, %.1f yards from the start", outcome, frame + 1,
        fixedToDouble(p.m_x), fixedToDouble(p.m_y), fixedToDouble(p.m_z), carry * 32768.0 / 32766.0);
    if (terrain)
        std::printf(", ground kind %d", int(terrain->pictureAt(p.m_x, p.m_z)));
    std::printf("\n");
    return 0;
}
