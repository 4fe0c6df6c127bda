#pragma once

#include "course/Vphob.h"
#include "course/VpolyTerrain.h"
#include "game/Clubs.h"
#include "runtime/Ref.h"

#include <cstdint>

// One stroke played the way the game plays it, with the game's own stroke
// code (game/Stroke.h: the launch from the club table, the flight of the
// game's ball body, the cup, rest, water and out-of-bounds rules): the ball
// flies frame by frame (16 ms frames, no wind) to its outcome.
class ShotSimulator {
public:
    enum class Outcome { Rest, Holed, Water, OutOfBounds };

    struct Result {
        Outcome outcome = Outcome::Rest;
        int32_t x = 0, y = 0, z = 0; // where the ball ended (fixed point)
        int32_t landX = 0, landZ = 0; // where it first touched the ground
        int frames = 0;
    };

    // The game's club table (game/Clubs.h): carry (fixed point, 32766 per
    // yard) and launch angle.
    static constexpr int kClubs = clubs::kCount;
    static constexpr int kPutter = clubs::kPutter;
    static int32_t carry(int club) { return clubs::row(club).carry; }
    static int32_t launch(int club) { return clubs::row(club).launch; }

    ShotSimulator(Ref<VpolyTerrain> terrain, int cupX, int cupZ);

    // Plays one shot from (x, z) on the ground. power is the swing meter's
    // value >> 15 (0..200); aim an angle (32768 per turn, 0 up the map).
    Result play(int32_t x, int32_t z, int club, int power, int32_t aim);

    int32_t groundHeight(int32_t x, int32_t z) { return m_terrain->heightAt(x, z); }
    int kindAt(int32_t x, int32_t z);

private:
    Ref<VpolyTerrain> m_terrain;
    Ref<Vphob> m_ball;
    Ref<Vector> m_toFlag;
    int32_t m_flagX, m_flagY, m_flagZ;
    // Like the game's, the rest watch's distance outlives a stroke.
    int32_t m_lastFlagDistance = 0;
};
