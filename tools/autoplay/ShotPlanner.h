#pragma once

#include "tools/autoplay/ShotModel.h"

#include <cstdint>
#include <vector>

// Chooses a stroke the way a careful player would who knows the game's ball
// physics: it tries clubs, powers and aims the player can actually reach (the
// aim turns in steps of 128 heading units from where the game set it up; the
// meter stops at the powers its frames pass) on the shot model and keeps the
// shot that leaves the fewest strokes to go by a simple estimate.
class ShotPlanner {
public:
    // The aiming keys turn the aim by this many heading units.
    static constexpr int32_t kAimStep = 128;
    static constexpr int32_t kFullPower = 6553600;

    struct Situation {
        int32_t x, y, z; // the ball (fixed point)
        int32_t aim; // the aim as the game set it up (heading)
        int32_t windSpeed, windDir;
        ShotModel::BallState ball;
        // From the tee the line of play may bend: the hole's first aiming
        // point is tried as well as the pin (fixed point).
        bool fromTee = false;
        int32_t aimPointX = 0, aimPointZ = 0;
    };

    struct Plan {
        int32_t club = 0;
        int32_t power = 0; // the meter's value, 0 .. kFullPower
        int32_t aim = 0;
        ShotModel::Result predicted;
        double value = 1e18; // estimated strokes to go after the shot (lower is better)
    };

    // The pin at (pinX, pinZ), fixed point.
    ShotPlanner(ShotModel& model, int32_t pinX, int32_t pinZ);

    // The best club, aim and power for the situation.
    Plan plan(const Situation& s);
    // A shot that ends as `wanted` (the water, out of bounds), tried all
    // round the ball; found false when there is none.
    Plan detour(const Situation& s, stroke::Outcome wanted, bool& found);
    // For a club and aim already set: the best of the given meter values,
    // or with `wanted` the first that ends so (the best when none does).
    Plan choosePower(const Situation& s, int32_t club, int32_t aim, const std::vector<int32_t>& powers,
        const stroke::Outcome* wanted = nullptr);

    // Estimated strokes to hole out from a resting place.
    double strokesFrom(int32_t x, int32_t z);
    // The value of a shot's outcome from the situation it was played in.
    double valueOf(const ShotModel::Result& r, const Situation& s);

private:
    void consider(Plan& best, const Situation& s, int32_t club, int32_t power, int32_t aim);
    // The club at every aim given and the powers from fromUnits (1/200 of
    // the meter) to full in steps, until a shot holes out.
    void search(Plan& best, const Situation& s, int32_t club, int32_t fromUnits, int32_t stepUnits,
        const std::vector<int32_t>& aims);
    // The lattice aims and the powers near the best so far.
    void refine(Plan& best, const Situation& s, int32_t aimSteps, int32_t powerUnits);
    // Lattice aims from s.aim near the heading toward (x, z): spread steps
    // either side.
    std::vector<int32_t> aimsToward(const Situation& s, int32_t x, int32_t z, int32_t spread, int32_t stride);

    ShotModel& m_model;
    int32_t m_pinX, m_pinZ;
};
