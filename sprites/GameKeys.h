#pragma once

#include <cstdint>

// The game key codes: what the window thread puts into the viewport's key
// queue (Viewport::keyDown) and what the game and its menus read back with
// nextKey. Codes 1 to 7 are the device's keys after translation; every other
// code is a character of the phone keypad or keyboard, as itself.
namespace gamekey {

constexpr int32_t kNone = 0; // nextKey with an empty queue
constexpr int32_t kLeft = 1;
constexpr int32_t kRight = 2;
constexpr int32_t kUp = 3;
constexpr int32_t kDown = 4;
// The select key (action button, Enter); a pen touch arrives as this key too,
// with the position in the viewport's pen words.
constexpr int32_t kSelect = 5;
constexpr int32_t kSoftKey2 = 6;
constexpr int32_t kBack = 7;

// Characters the game reads.
constexpr int32_t kEnter = 10;
constexpr int32_t kSpace = ' ';
constexpr int32_t kHash = '#';
constexpr int32_t kStar = '*';
constexpr int32_t kPlus = '+';
constexpr int32_t kMinus = '-';
constexpr int32_t kDigit0 = '0';
constexpr int32_t kDigit9 = '9';

// The direction keys 1 to 4.
constexpr bool isDirection(int32_t key) { return key >= kLeft && key <= kDown; }
// The keys that confirm: select, Enter, space and the keypad's "5".
constexpr bool isSelect(int32_t key) { return key == kSelect || key == kEnter || key == kSpace || key == '5'; }

} // namespace gamekey
