/*
 * Supplies what the shell needs from a game, here for the demonstration: a new test scene as the
 * viewport, and a list of its keys that gains two pen entries on a touch screen.
 */
#include "shell/GameFactory.h"
#include "shell/Input.h"
#include "shell/tests/demo/DemoViewport.h"
#include "sprites/GameKeys.h"

// The demonstration program's game: the test scene.
Ref<Viewport> createGame() { return create<DemoViewport>(); }

// Its keys for the host program's help.
std::vector<ProgramKey> programKeys(bool touchScreen, bool motoQ)
{
    ProgramKey move { "the test scene", "moves the cursor box (every key beeps and shows its echo)", {}, {}, nullptr };
    for (int32_t key : { gamekey::kLeft, gamekey::kRight, gamekey::kUp, gamekey::kDown }) {
        std::vector<WPARAM> codes;
        std::string characters;
        deviceKeysOf(key, motoQ, codes, characters);
        move.virtualKeys.insert(move.virtualKeys.end(), codes.begin(), codes.end());
    }
    // The list takes a copy of move, so the codes of all four directions must be gathered before
    // this point.
    std::vector<ProgramKey> keys { move };
    if (touchScreen) {
        keys.push_back({ "the test scene", "moves the cursor box", {}, {}, "drag" });
        keys.push_back({ "the test scene", "a red mark where it touched", {}, {}, "tap" });
    }
    return keys;
}
