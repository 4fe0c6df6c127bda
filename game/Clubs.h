#pragma once

#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdint>

// The eleven clubs, indexed 0..10 by the game's m_club. Each has a label
// whose first character is the key that picks it in the club menu (the
// digits, "#" and "*" of a phone keypad; the heads-up display shows the label
// from its third character on), its carry and its launch angle.
//
//   index  label       carry (raw)  carry      launch (raw)
//   0      "1 1W-250"  8191500      250 yards  1092
//   1      "2 3W-230"  7536180      230 yards  1365
//   2      "3 3i-200"  6553200      200 yards  1456
//   3      "4 4i-185"  6061710      185 yards  1820
//   4      "5 5i-170"  5570220      170 yards  2184
//   5      "6 6i-155"  5078730      155 yards  2548
//   6      "7 7i-140"  4587240      140 yards  2912
//   7      "8 8i-125"  4095750      125 yards  3276
//   8      "9 9i-110"  3604260      110 yards  3640
//   9      "# PW-60"   1965960       60 yards  5461
//   10     "* PT-100"  1092200      100 feet   0
//
// Distances are fixed point in map pixels with 32766 units to the yard (not
// 32768) and 10922 to the foot; launch angles are in 1/32768 of a turn. The
// putter's launch angle 0 makes its shot a roll. The labels are made by static
// initialisers before the game object exists.
namespace clubs {

constexpr int32_t kCount = 11;
constexpr int32_t kNineIron = 8;
constexpr int32_t kPitchingWedge = 9;
constexpr int32_t kPutter = 10;

constexpr int32_t kUnitsPerYard = 32766;
constexpr int32_t kUnitsPerFoot = 10922;

struct ClubRow {
    int32_t carry; // fixed point, 32766 per yard
    int32_t launch; // angle, 1/32768 turn
};

// REQUIRES: 0 <= club < 11 for both.
const ClubRow& row(int32_t club);
Ref<String> label(int32_t club);

} // namespace clubs
