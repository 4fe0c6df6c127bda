#pragma once

#include "game/Pictures.h"

#include <cstddef>
#include <cstdint>

// The keys of the aiming screen and of the overhead map, and the key bars
// that show them. The screens' key handlers (Golf::aimShot, Golf::viewMap and
// the code around them) and the bars (Golf::init) read these names, so each
// key is written here once.
//
// A key bar is an icon bar on a Pocket PC (each icon a picture and the key
// it stands for) and a text list elsewhere, whose every label starts with
// its key: the menu answers that character when the item is chosen. The two
// forms list their items in their own orders.
namespace screenkeys {

struct IconItem {
    int32_t key;
    int32_t picture;
};
struct TextItem {
    int32_t key;
    const char* label; // starts with the key
    int32_t picture; // shown beside the label; -1: none
};

// The aiming screen (state 6).
namespace aiming {
constexpr int32_t kClub = '1'; // the club menu
constexpr int32_t kCameraUp = '2';
constexpr int32_t kFreeLook = '3'; // not on the bar: a key of this game's own
constexpr int32_t kLeft = '4'; // turn the aim
constexpr int32_t kSwing = '5';
constexpr int32_t kRight = '6';
constexpr int32_t kMap = '7'; // the overhead map, also while the ball flies
constexpr int32_t kCameraDown = '8';
constexpr int32_t kMenu = '9'; // back to the main menu
constexpr int32_t kKeyHelp = '0'; // the full bar again, or folded away

constexpr IconItem kIcons[] = { { kMenu, pictures::kKeyMenu }, { kClub, pictures::kKeyClub },
    { kMap, pictures::kKeyMap }, { kLeft, pictures::kArrowLeft }, { kRight, pictures::kArrowRight },
    { kSwing, pictures::kKeySwing } };
constexpr TextItem kTexts[] = { { kClub, "1 Club", -1 }, { kLeft, "4 Left", pictures::kArrowLeft },
    { kSwing, "5 Swing", -1 }, { kRight, "6 Right", pictures::kArrowRight }, { kMap, "7 Above", -1 },
    { kMenu, "9 Back", -1 } };
} // namespace aiming

// The overhead map (state 4).
namespace map {
constexpr int32_t kZoomIn = '1';
constexpr int32_t kUp = '2'; // scroll
constexpr int32_t kZoomOut = '3';
constexpr int32_t kLeft = '4';
constexpr int32_t kRight = '6';
constexpr int32_t kToggle = '7'; // the aiming screen's map key closes the map again
constexpr int32_t kDown = '8';
constexpr int32_t kBack = '9'; // back to the aiming screen
constexpr int32_t kKeyHelp = '0'; // the full bar again, or folded away

constexpr IconItem kIcons[] = { { kBack, pictures::kKeyMenu }, { kUp, pictures::kArrowUp },
    { kZoomIn, pictures::kKeyZoomIn }, { kDown, pictures::kArrowDown }, { kZoomOut, pictures::kKeyZoomOut },
    { kLeft, pictures::kArrowLeft }, { kRight, pictures::kArrowRight } };
constexpr TextItem kTexts[] = { { kZoomIn, "1 In", -1 }, { kZoomOut, "3 Out", -1 },
    { kUp, "2 Up", pictures::kArrowUp }, { kDown, "8 Down", pictures::kArrowDown },
    { kLeft, "4 Left", pictures::kArrowLeft }, { kRight, "6 Right", pictures::kArrowRight },
    { kBack, "9 Back", -1 } };
} // namespace map

template<size_t N>
constexpr bool labelsStartWithTheirKeys(const TextItem (&items)[N])
{
    for (const TextItem& item : items) {
        if (item.label[0] != item.key)
            return false;
    }
    return true;
}
static_assert(labelsStartWithTheirKeys(aiming::kTexts) && labelsStartWithTheirKeys(map::kTexts));

} // namespace screenkeys
