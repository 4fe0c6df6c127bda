// The club table: carries, launch angles and labels.

#include "game/Clubs.h"

#include "runtime/Assert.h"

namespace {

// Carries must keep falling from the driver to the wedge, because pickClubForDistance stops at the
// first one below the distance. A carry is yards times 32766: 250 gives 8191500.
constexpr clubs::ClubRow kRows[clubs::kCount] = {
    { 8191500, 1092 },
    { 7536180, 1365 },
    { 6553200, 1456 },
    { 6061710, 1820 },
    { 5570220, 2184 },
    { 5078730, 2548 },
    { 4587240, 2912 },
    { 4095750, 3276 },
    { 3604260, 3640 },
    { 1965960, 5461 },
    { 1092200, 0 },
};

// Must stay in the order of kRows: clubMenu takes the selected item's index as the club.
const Ref<String> kLabels[clubs::kCount] = { str("1 1W-250"), str("2 3W-230"), str("3 3i-200"), str("4 4i-185"),
    str("5 5i-170"), str("6 6i-155"), str("7 7i-140"), str("8 8i-125"), str("9 9i-110"), str("# PW-60"),
    str("* PT-100") };

} // namespace

namespace clubs {

const ClubRow& row(int32_t club)
{
    VERIFY(club >= 0 && club < kCount);
    return kRows[club];
}

Ref<String> label(int32_t club)
{
    VERIFY(club >= 0 && club < kCount);
    return kLabels[club];
}

} // namespace clubs
