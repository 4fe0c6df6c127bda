#pragma once

#include "game/Pictures.h"

#include <cstdint>

// The key bars of the aiming screen and of the overhead map. On a Pocket PC
// whose screen is large enough a bar is a row of icons, each answering the
// key it carries; elsewhere it is a list of labels, each the keypad key the
// player presses, a blank and what the key does.
namespace keybars {

struct IconItem {
    int32_t key;
    int32_t picture;
};
struct TextItem {
    const char* label; // "1 Club": its first character is the key
    int32_t picture; // -1: none
};

constexpr IconItem kAimingIcons[] = { { '9', pictures::kKeyMenu }, { '1', pictures::kKeyClub },
    { '7', pictures::kKeyMap }, { '4', pictures::kArrowLeft }, { '6', pictures::kArrowRight },
    { '5', pictures::kKeySwing } };
constexpr TextItem kAimingTexts[] = { { "1 Club", -1 }, { "4 Left", pictures::kArrowLeft }, { "5 Swing", -1 },
    { "6 Right", pictures::kArrowRight }, { "7 Above", -1 }, { "9 Back", -1 } };
constexpr IconItem kMapIcons[] = { { '9', pictures::kKeyMenu }, { '2', pictures::kArrowUp },
    { '1', pictures::kKeyZoomIn }, { '8', pictures::kArrowDown }, { '3', pictures::kKeyZoomOut },
    { '4', pictures::kArrowLeft }, { '6', pictures::kArrowRight } };
constexpr TextItem kMapTexts[] = { { "1 In", -1 }, { "3 Out", -1 }, { "2 Up", pictures::kArrowUp },
    { "8 Down", pictures::kArrowDown }, { "4 Left", pictures::kArrowLeft }, { "6 Right", pictures::kArrowRight },
    { "9 Back", -1 } };

} // namespace keybars
