// holeplay: finds a way round every hole with the game's ball physics. From
// the tee, each stroke tries a coarse grid of club, power and aim (toward the
// cup, and from the tee also toward the first aiming point) and keeps the
// shot that leaves the ball best placed; on and around the green it searches
// putts finely. A hole that cannot be finished within par + 3 is broken.
//   holeplay --data DIR [--course N] [--hole N] [--verbose]

#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "game/Courses.h"
#include "hostio/CommandLine.h"
#include "runtime/Files.h"
#include "tools/holecheck/HoleMap.h"
#include "tools/holeplay/ShotSimulator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Shot {
    int club, power;
    int32_t aim;
    ShotSimulator::Result result;
    double score;
};

// An angle in the game's unit (32768 per turn; 0 toward -z, 8192 toward +x)
// from (x, z) toward (tx, tz), whole pixels or fixed point alike.
int32_t angleTo(double x, double z, double tx, double tz)
{
    double a = std::atan2(tx - x, -(tz - z));
    return int32_t(std::lround(a / (2 * M_PI) * 32768)) & 0x7FFF;
}

// How good a resting place is: the distance left to the cup, plus a little
// for the harder lies.
double placeScore(ShotSimulator& sim, const ShotSimulator::Result& r, int cupX, int cupZ)
{
    double d = std::hypot(r.x / 32768.0 - cupX, r.z / 32768.0 - cupZ);
    int kind = sim.kindAt(r.x, r.z);
    double lie = 0;
    switch (kind) {
    case 4:
        lie = -4;
        break;
    case 2:
        lie = 0;
        break;
    case 6:
        lie = 18;
        break;
    case 1:
        lie = 6;
        break;
    default:
        lie = 9;
        break;
    }
    return d + lie;
}

struct HoleResult {
    int strokes = 0;
    bool holed = false;
    bool greenFromTee = false; // some tee shot came to rest on the green (or holed)
    std::string log;
};

HoleResult playHole(Ref<VpolyTerrain> terrain, int course, int hole, int limit, bool verbose)
{
    const HolePositions& row = holePositions(course, hole);
    ShotSimulator sim(terrain, row.cupX, row.cupZ);
    HoleResult out;
    int32_t x = row.teeX << 15, z = row.teeZ << 15;
    bool fromTee = true;
    while (out.strokes < limit) {
        double bx = x / 32768.0, bz = z / 32768.0;
        double dist = std::hypot(bx - row.cupX, bz - row.cupZ);
        int lie = sim.kindAt(x, z);
        std::vector<int32_t> targets = { angleTo(bx, bz, row.cupX, row.cupZ) };
        if (fromTee && std::hypot(row.aimX - row.cupX, row.aimZ - row.cupZ) > 1)
            targets.push_back(angleTo(bx, bz, row.aimX, row.aimZ));
        Shot best { -1, 0, 0, {}, 1e18 };
        auto consider = [&](int club, int power, int32_t aim) {
            ShotSimulator::Result r = sim.play(x, z, club, power, aim);
            double score;
            if (r.outcome == ShotSimulator::Outcome::Holed)
                score = -1000;
            else if (r.outcome != ShotSimulator::Outcome::Rest)
                score = 1e9 + dist; // a penalty stroke and the same lie again
            else
                score = placeScore(sim, r, row.cupX, row.cupZ);
            if (fromTee
                && (r.outcome == ShotSimulator::Outcome::Holed
                    || (r.outcome == ShotSimulator::Outcome::Rest && sim.kindAt(r.x, r.z) == 4)))
                out.greenFromTee = true;
            if (score < best.score)
                best = { club, power, aim, r, score };
        };
        // Putts (and chips along the ground) near the cup: every power, the
        // aim in the steps a pen drag turns it (64 units).
        if (dist < 28 && (lie == 4 || lie == 2)) {
            int32_t a0 = targets[0];
            for (int da = -256; da <= 256 && best.score > -1000; da += 64)
                for (int power = 2; power <= 199 && best.score > -1000; ++power)
                    consider(ShotSimulator::kPutter, power, (a0 + da) & 0x7FFF);
        }
        // Full and part shots: every club, a coarse grid of power (values the
        // swing meter can stop at) and aim (steps of the aiming keys and pen).
        if (best.score > -1000) {
            static const int aims[] = { 0, -128, 128, -192, 192, -384, 384, -704, 704 };
            for (int32_t target : targets)
                for (int club = 0; club < ShotSimulator::kPutter; ++club)
                    for (int power = 198; power >= 24; power -= (club == 9 ? 9 : 18))
                        for (int da : aims)
                            consider(club, power, (target + da) & 0x7FFF);
        }
        // The putter from further out, too.
        if (best.score > -1000 && dist < 60) {
            for (int da = -320; da <= 320; da += 64)
                for (int power = 10; power <= 199; power += 10)
                    consider(ShotSimulator::kPutter, power, (targets[0] + da) & 0x7FFF);
        }
        ++out.strokes;
        const char* what = "rest";
        switch (best.result.outcome) {
        case ShotSimulator::Outcome::Holed:
            what = "holed";
            break;
        case ShotSimulator::Outcome::Water:
            what = "water";
            break;
        case ShotSimulator::Outcome::OutOfBounds:
            what = "out";
            break;
        default:
            break;
        }
        char buf[160];
        // The club as the HUD names it, without its carry: "1W", "PT".
        std::string club = clubs::label(best.club)->skipKeyPrefix()->chars();
        club = club.substr(0, club.find('-'));
        std::snprintf(buf, sizeof buf, " %s@%d %s(%.0f,%.0f k%d)", club.c_str(), best.power,
            what, best.result.x / 32768.0, best.result.z / 32768.0, sim.kindAt(best.result.x, best.result.z));
        if (verbose)
            out.log += buf;
        if (best.result.outcome == ShotSimulator::Outcome::Holed) {
            out.holed = true;
            break;
        }
        if (best.result.outcome == ShotSimulator::Outcome::Rest) {
            x = best.result.x;
            z = best.result.z;
            fromTee = false;
        } else {
            ++out.strokes; // the penalty; the ball is played again from the same place
        }
    }
    return out;
}

const char kUsage[] = "usage: holeplay --data DIR [--course N] [--hole N] [--verbose]\n"
                      "  --data DIR   the program directory with the hole files\n"
                      "  --course N   only course N (0..2)\n"
                      "  --hole N     only hole N (1..18)\n"
                      "  --verbose    print every stroke\n";

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("holeplay", kUsage, argc, argv);
    std::string data;
    int onlyCourse = -1, onlyHole = -1;
    bool verbose = false;
    while (args.next()) {
        if (args.option("--data"))
            data = args.text();
        else if (args.option("--course"))
            onlyCourse = args.integer();
        else if (args.option("--hole"))
            onlyHole = args.integer();
        else if (args.option("--verbose", 0))
            verbose = true;
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    if (data.empty() || !setProgramDirectory(data.c_str()))
        return args.usageError();
    int broken = 0;
    for (int course = 0; course < kCourseCount; ++course) {
        if (onlyCourse >= 0 && course != onlyCourse)
            continue;
        int total = 0, par = 0;
        for (int f = 0; f < kHoleFilesPerCourse; ++f) {
            HoleMap map;
            for (int i = 0; i < kHolesPerFile; ++i) {
                int hole = f * kHolesPerFile + i;
                if (onlyHole > 0 && hole + 1 != onlyHole)
                    continue;
                if (!map.terrain)
                    map = loadHoleMap(course, f);
                if (!map.opened) {
                    std::printf("c%d hole %2d: file %s missing\n", course, hole + 1, holeFileName(course, f).c_str());
                    ++broken;
                    continue;
                }
                int limit = courses::par(hole) + 3;
                HoleResult r = playHole(map.terrain, course, hole, limit, verbose);
                total += r.strokes;
                par += courses::par(hole);
                // A par 3 whose green no tee shot can hold is broken too.
                bool reach = courses::par(hole) != 3 || r.greenFromTee;
                bool ok = r.holed && r.strokes <= limit && reach;
                std::printf("c%d hole %2d  par %d  %3.0f yd  %s in %d%s%s\n", course, hole + 1, courses::par(hole),
                    playLength(holePositions(course, hole)), r.holed ? "holed" : "NOT HOLED", r.strokes,
                    courses::par(hole) == 3 ? (reach ? "  green reached from the tee" : "  green NOT reachable") : "",
                    ok ? "" : "  BROKEN");
                if (verbose)
                    std::printf("   %s\n", r.log.c_str());
                broken += ok ? 0 : 1;
            }
        }
        if (onlyHole < 0)
            std::printf("c%d: %d strokes for par %d\n", course, total, par);
    }
    if (broken) {
        std::printf(
            "holeplay: %d hole(s) broken: not finished within par + 3, or a par 3 green out of reach\n", broken);
        return 1;
    }
    std::puts("holeplay: every hole finished within par + 3");
    return 0;
}
