#pragma once

#include "course/Vphob.h"
#include "game/Stroke.h"
#include "course/VpolyTerrain.h"
#include "runtime/Ref.h"

#include <cstdint>

// A stroke as the game plays it, for a player that wants to know where a
// shot ends before it swings: the game's own stroke rules (game/Stroke.h:
// the launch from club, swing power and aim, each frame of flight of the
// game's ball body with the cup, rest, water and out-of-bounds judgements)
// with the wind of the moment, over a copy of the hole's terrain, in frames
// of 16 ms after the strike's longer one. Nothing of the running game is
// touched: the model owns its terrain and its body.
class ShotModel {
public:
    struct Result {
        // At rest, holed, in the water or out of bounds; Flying for a ball
        // that never stops (the stroke would not end).
        stroke::Outcome outcome = stroke::Outcome::AtRest;
        int32_t x = 0, y = 0, z = 0; // where the ball ended (fixed point)
    };

    // What the game's ball carries from one stroke into the next: the body
    // keeps its ground contact (the first sub-step of a launch still feels
    // the old ground) and the rest detection its last distance to the flag,
    // so a prediction starts from the same.
    struct BallState {
        bool onGround = false;
        int32_t altitude = 0;
        int32_t friction = 0, restitution = 0;
        int32_t normal[3] = { 0, 0, 0 };
        int32_t tangent[3] = { 0, 0, 0 };
        int32_t lastFlagDistance = 0;
    };

    // The flag at (flagX, flagY, flagZ), fixed point.
    ShotModel(Ref<VpolyTerrain> terrain, int32_t flagX, int32_t flagY, int32_t flagZ);

    // Plays one stroke from (x, y, z). power is the swing meter's value
    // (0 .. 6553600), aim a heading (32768 per turn, 0 up the map), wind
    // speed and direction as the game keeps them (m_windSpeed, m_windDir).
    Result play(int32_t x, int32_t y, int32_t z, int32_t club, int32_t power, int32_t aim, int32_t windSpeed,
        int32_t windDir, const BallState& before);

    int32_t kindAt(int32_t x, int32_t z) { return m_terrain->pictureAt(x, z); }

private:
    Ref<VpolyTerrain> m_terrain;
    Ref<Vphob> m_ball;
    Ref<Vector> m_toFlag;
    int32_t m_flagX, m_flagY, m_flagZ;
};
