// Golf: choosing the club, by the shot's length and lie or from the club menu.

#include "game/Golf.h"

#include "game/Clubs.h"
#include "game/Pictures.h"

#include "course/GroundKinds.h"

namespace {
constexpr int32_t kShortPutt = 109220; // 10 feet
} // namespace

void Golf::selectClub(int32_t index)
{
    m_club = index;
    m_hudClub->setText(clubs::label(index)->skipKeyPrefix());
    if (m_golfer)
        m_golfer->setPicture(m_pictures, golferPicture());
}

void Golf::pickClubForDistance(int32_t d)
{
    if (d >= clubs::row(clubs::kPitchingWedge).carry) {
        // The shortest club from the driver to the 9-iron whose carry still
        // reaches d; the 9-iron when every one carries further.
        int32_t club = clubs::kNineIron;
        // For 150 yards d is 4914900: club 5 (5078730) still reaches, club 6 (4587240) is the
        // first too short, so club 5 is taken.
        for (int32_t i = 0; i <= clubs::kNineIron; ++i) {
            if (clubs::row(i).carry < d) {
                club = i == 0 ? 0 : i - 1;
                break;
            }
        }
        selectClub(club);
        return;
    }
    int32_t kind = m_terrain ? m_terrain->pictureAt(m_ballSprite->m_worldX, m_ballSprite->m_worldZ) : 0;
    if (kind == kGreenKind)
        selectClub(clubs::kPutter);
    else if (kind == kFairwayKind)
        selectClub(d < kShortPutt ? clubs::kPutter : clubs::kPitchingWedge);
    else
        selectClub(clubs::kPitchingWedge);
}

void Golf::clubMenu()
{
    m_clubMenu->selectIndex(m_club);
    openScreen(m_clubMenu);
    while (isActive()) {
        // checkResize takes the menu off the screen, so it has to be opened again.
        if (checkResize())
            openScreen(m_clubMenu);
        render();
        waitFrame(kFrameMs);
        int32_t a = menuKey(m_clubMenu, nextKey());
        if (a == 0)
            continue;
        // '0' leaves the menu with the club unchanged.
        if (a != '0')
            selectClub(m_clubMenu->getSelectedIndex());
        break;
    }
    closeScreen(m_clubMenu);
}
