#include "tools/autoplay/ShotPlanner.h"

#include "course/GroundKinds.h"
#include "game/Clubs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOne = 32768.0;
constexpr double kNever = 1e9;
// Meter values are steps of 1/200 of the full meter (what the launch reads).
constexpr int32_t kPowerUnit = ShotPlanner::kFullPower / 200;

// The heading (32768 per turn, 0 toward -z) from one point to another.
int32_t headingTo(int32_t fromX, int32_t fromZ, int32_t toX, int32_t toZ)
{
    double a = std::atan2(double(toX - fromX), -double(toZ - fromZ));
    return int32_t(std::lround(a / (2 * M_PI) * 32768)) & 0x7FFF;
}

// The signed difference a - b of two headings, -16384 .. 16383.
int32_t headingDiff(int32_t a, int32_t b) { return ((a - b + 16384) & 0x7FFF) - 16384; }

double distance(int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    return std::hypot((x1 - x0) / kOne, (z1 - z0) / kOne);
}

} // namespace

ShotPlanner::ShotPlanner(ShotModel& model, int32_t pinX, int32_t pinZ)
    : m_model(model)
    , m_pinX(pinX)
    , m_pinZ(pinZ)
{
}

double ShotPlanner::strokesFrom(int32_t x, int32_t z)
{
    double d = distance(x, z, m_pinX, m_pinZ);
    int32_t kind = m_model.kindAt(x, z);
    // The putting surface near the pin (a hole file holds three holes: a
    // green elsewhere is another hole's).
    if (kind == kGreenKind && d < 45)
        return 1 + d / 30; // one putt close in, two from far
    if (d < 60)
        return 2.1 + d / 100; // a chip or a putt from the fringe, then a putt
    return 2.3 + d / 200; // an approach first
}

double ShotPlanner::valueOf(const ShotModel::Result& r, const Situation& s)
{
    switch (r.outcome) {
    case stroke::Outcome::Holed:
        return 0;
    case stroke::Outcome::Flying:
        return kNever; // a ball that never comes to rest ends the game's play
    case stroke::Outcome::InWater:
    case stroke::Outcome::OutOfBounds:
        // A penalty stroke and the same shot again, and a margin: a plan that
        // only just avoids the hazard is still better than one in it.
        return 1.5 + strokesFrom(s.x, s.z);
    default:
        return strokesFrom(r.x, r.z);
    }
}

void ShotPlanner::consider(Plan& best, const Situation& s, int32_t club, int32_t power, int32_t aim)
{
    ShotModel::Result r = m_model.play(s.x, s.y, s.z, club, power, aim, s.windSpeed, s.windDir, s.ball);
    double v = valueOf(r, s);
    if (v < best.value) {
        best.club = club;
        best.power = power;
        best.aim = aim;
        best.predicted = r;
        best.value = v;
    }
}

std::vector<int32_t> ShotPlanner::aimsToward(const Situation& s, int32_t x, int32_t z, int32_t spread, int32_t stride)
{
    int32_t target = headingTo(s.x, s.z, x, z);
    int32_t k0 = int32_t(std::lround(headingDiff(target, s.aim) / double(kAimStep)));
    std::vector<int32_t> aims;
    for (int32_t k = k0 - spread; k <= k0 + spread; k += stride)
        aims.push_back((s.aim + k * kAimStep) & 0x7FFF);
    return aims;
}

void ShotPlanner::search(Plan& best, const Situation& s, int32_t club, int32_t fromUnits, int32_t stepUnits,
    const std::vector<int32_t>& aims)
{
    // Putts from the gentlest up (of two that drop, the slower one does so
    // more surely), other clubs from full power down.
    bool putt = club == clubs::kPutter;
    for (int32_t n = 0; fromUnits + n * stepUnits <= 200 && best.value > 0; ++n) {
        int32_t units = putt ? fromUnits + n * stepUnits : 200 - n * stepUnits;
        for (size_t i = 0; i < aims.size() && best.value > 0; ++i)
            consider(best, s, club, units * kPowerUnit, aims[i]);
    }
}

void ShotPlanner::refine(Plan& best, const Situation& s, int32_t aimSteps, int32_t powerUnits)
{
    Plan around = best;
    int32_t u0 = around.power / kPowerUnit;
    for (int32_t da = -aimSteps; da <= aimSteps && best.value > 0; ++da)
        for (int32_t u = std::max(u0 - powerUnits, 1); u <= std::min(u0 + powerUnits, 200) && best.value > 0; ++u)
            consider(best, s, around.club, u * kPowerUnit, (around.aim + da * kAimStep) & 0x7FFF);
}

ShotPlanner::Plan ShotPlanner::plan(const Situation& s)
{
    Plan best;
    double d = distance(s.x, s.z, m_pinX, m_pinZ);
    // Putts first when the pin is near: a full swing has to do better than
    // the putter to be chosen. A holed shot ends every search.
    if (d < 70) {
        search(best, s, clubs::kPutter, 1, d < 35 ? 5 : 10, aimsToward(s, m_pinX, m_pinZ, 6, 1));
        refine(best, s, 1, 8);
    }
    // Full and part shots, coarsely, toward the pin and from the tee toward
    // the aiming point too: the irons and woods from half power up (a
    // shorter shot is a shorter club's), the wedge at every power.
    std::vector<int32_t> aims = aimsToward(s, m_pinX, m_pinZ, 8, 2);
    if (s.fromTee) {
        std::vector<int32_t> more = aimsToward(s, s.aimPointX, s.aimPointZ, 8, 2);
        aims.insert(aims.end(), more.begin(), more.end());
    }
    Plan putt = best;
    for (int32_t club = 0; club <= clubs::kNineIron; ++club)
        search(best, s, club, 100, 12, aims);
    search(best, s, clubs::kPitchingWedge, 8, 12, aims);
    if (best.club != putt.club || best.value < putt.value)
        refine(best, s, 2, 12);
    return best;
}

ShotPlanner::Plan ShotPlanner::detour(const Situation& s, stroke::Outcome wanted, bool& found)
{
    found = false;
    Plan p;
    for (int32_t units = 200; units >= 20 && !found; units -= 20)
        for (int32_t club = 0; club < clubs::kPutter && !found; ++club)
            for (int32_t k = 0; k < 32768 / kAimStep && !found; ++k) {
                int32_t aim = (s.aim + k * kAimStep) & 0x7FFF;
                ShotModel::Result r = m_model.play(s.x, s.y, s.z, club, units * kPowerUnit, aim, s.windSpeed,
                    s.windDir, s.ball);
                if (r.outcome == wanted) {
                    found = true;
                    p = { club, units * kPowerUnit, aim, r, valueOf(r, s) };
                }
            }
    return found ? p : plan(s);
}

ShotPlanner::Plan ShotPlanner::choosePower(const Situation& s, int32_t club, int32_t aim,
    const std::vector<int32_t>& powers, const stroke::Outcome* wanted)
{
    Plan best;
    for (int32_t power : powers) {
        if (wanted) {
            ShotModel::Result r = m_model.play(s.x, s.y, s.z, club, power, aim, s.windSpeed, s.windDir, s.ball);
            if (r.outcome == *wanted)
                return { club, power, aim, r, valueOf(r, s) };
        }
        consider(best, s, club, power, aim);
    }
    return best;
}
