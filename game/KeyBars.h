#pragma once

#include "game/Pictures.h"

#include <cstddef>
#include <cstdint>

// The keys of the aiming screen and of the overhead map, and their key bars.
// The screens' key handlers (Golf::aimShot, Golf::viewMap and the code
// around them), the bars (Golf::init) and the program's help read these
// names, so each key is written here once.
//
// On a Pocket PC whose screen is large enough a bar is a row of icons, each
// answering the key it carries; elsewhere it is a list of labels, each the
// keypad key the player presses, a blank and what the key does. The two
// forms list their items in their own orders.
namespace keybars {

struct IconItem {
    int32_t key;
    int32_t picture;
};
struct TextItem {
    int32_t key;
    const char* label; // "1 Club": its first character is the key
    int32_t picture; // -1: none
};

// The aiming screen (state 6).
namespace aiming {
constexpr int32_t kClub = '1'; // the club menu
constexpr int32_t kCameraUp = '2';
constexpr int32_t kFreeLook = '3'; // not on the bar: a key of this game's own
constexpr int32_t kLeft = '4'; // turns the aim
constexpr int32_t kSwing = '5';
constexpr int32_t kRight = '6';
constexpr int32_t kMap = '7'; // the overhead map, also while the ball flies
constexpr int32_t kCameraDown = '8';
constexpr int32_t kMenu = '9'; // back to the main menu
constexpr int32_t kKeyHelp = '0'; // the full bar again, or folded away
} // namespace aiming

// The overhead map (state 4).
namespace map {
constexpr int32_t kZoomIn = '1';
constexpr int32_t kUp = '2'; // scrolls
constexpr int32_t kZoomOut = '3';
constexpr int32_t kLeft = '4';
constexpr int32_t kRight = '6';
constexpr int32_t kToggle = '7'; // the aiming screen's map key closes the map again
constexpr int32_t kDown = '8';
constexpr int32_t kBack = '9'; // back to the aiming screen
constexpr int32_t kKeyHelp = '0'; // the full bar again, or folded away
} // namespace map

constexpr IconItem kAimingIcons[] = { { aiming::kMenu, pictures::kKeyMenu }, { aiming::kClub, pictures::kKeyClub },
    { aiming::kMap, pictures::kKeyMap }, { aiming::kLeft, pictures::kArrowLeft },
    { aiming::kRight, pictures::kArrowRight }, { aiming::kSwing, pictures::kKeySwing } };
constexpr TextItem kAimingTexts[] = { { aiming::kClub, "1 Club", -1 },
    { aiming::kLeft, "4 Left", pictures::kArrowLeft }, { aiming::kSwing, "5 Swing", -1 },
    { aiming::kRight, "6 Right", pictures::kArrowRight }, { aiming::kMap, "7 Above", -1 },
    { aiming::kMenu, "9 Back", -1 } };
constexpr IconItem kMapIcons[] = { { map::kBack, pictures::kKeyMenu }, { map::kUp, pictures::kArrowUp },
    { map::kZoomIn, pictures::kKeyZoomIn }, { map::kDown, pictures::kArrowDown },
    { map::kZoomOut, pictures::kKeyZoomOut }, { map::kLeft, pictures::kArrowLeft },
    { map::kRight, pictures::kArrowRight } };
constexpr TextItem kMapTexts[] = { { map::kZoomIn, "1 In", -1 }, { map::kZoomOut, "3 Out", -1 },
    { map::kUp, "2 Up", pictures::kArrowUp }, { map::kDown, "8 Down", pictures::kArrowDown },
    { map::kLeft, "4 Left", pictures::kArrowLeft }, { map::kRight, "6 Right", pictures::kArrowRight },
    { map::kBack, "9 Back", -1 } };

template<size_t N>
constexpr bool labelsStartWithTheirKeys(const TextItem (&items)[N])
{
    for (const TextItem& item : items) {
        if (item.label[0] != item.key)
            return false;
    }
    return true;
}
static_assert(labelsStartWithTheirKeys(kAimingTexts) && labelsStartWithTheirKeys(kMapTexts));

} // namespace keybars
