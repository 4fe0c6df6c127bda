// Golf: the one-time set-up of every long-lived screen element.

#include "game/Golf.h"

#include "game/Clubs.h"
#include "game/KeyBars.h"
#include "game/Pictures.h"
#include "game/SaveBlock.h"

#include "course/HoleFile.h"
#include "sprites/GameKeys.h"

namespace {

constexpr int32_t kWhite = int32_t(0xFFFFFFFFu);
constexpr int32_t kLayoutMargin = 2;
constexpr int32_t kTextBarDim = 0x4000;
constexpr int32_t kAimingBarDim = 0x6000;
constexpr int32_t kMapBarDim = 0x7000;
constexpr int32_t kHudPosition = 2;
constexpr int32_t kAboutWidth = 200;
// Listed from the top of the meter down, as init places box i at i * kMeterBoxHeight.
constexpr int32_t kMeterBoxColors[Golf::kMeterBoxes]
    = { int32_t(0x80E0E0E0u), int32_t(0x80A0A0A0u), int32_t(0x80606060u), int32_t(0x80202020u) };

// Icon bars on a Pocket PC whose screen is at least 176 pixels each way:
// 72-pixel icons when both sides reach 294, else 48; text bars otherwise.
int32_t iconSizeFor(bool pocketPc, int32_t width, int32_t height)
{
    // Zero stands for text bars, both in makeKeyBar and wherever m_iconSize is tested later. A 240
    // by 320 screen gets 48, because its width is under 294.
    if (!pocketPc || width < 176 || height < 176)
        return 0;
    return width >= 294 && height >= 294 ? 72 : 48;
}

// Both sides have to pass a limit to get the larger font: 240 by 320 takes f13.bin, but 176 by 220
// stays with f10.bin because the width must exceed 176.
const char* fontFor(int32_t width, int32_t height)
{
    if (!(height > 160 && width > 176))
        return "f10.bin";
    if (width >= 320 && height >= 320)
        return "f16.bin";
    return "f13.bin";
}

// Builds a bar from one of two tables, depending on the icon size. The array sizes are template
// parameters, so tables of different lengths can be passed without a count. iconDim affects icon
// bars only.
template<size_t N, size_t M>
Ref<Vmenu> makeKeyBar(
    int32_t iconSize, int32_t iconDim, const keybars::IconItem (&icons)[N], const keybars::TextItem (&texts)[M])
{
    Ref<Vmenu> bar = create<Vmenu>();
    if (iconSize > 0) {
        bar->m_iconSize = iconSize;
        bar->setColor(0);
        bar->m_dimOpacity = iconDim;
        for (const keybars::IconItem& item : icons)
            bar->addIconItem(item.key, item.picture);
    } else {
        bar->m_dimOpacity = kTextBarDim;
        for (const keybars::TextItem& item : texts) {
            // A negative picture marks a text item without an icon.
            if (item.picture >= 0)
                bar->addKeyItemWithIcon(str(item.label), item.picture);
            else
                bar->addKeyItem(str(item.label));
        }
    }
    return bar;
}

} // namespace

// run calls this once, right after creating m_pictures. The order matters: settings and font come
// before the elements built from them, and the wind arrow is placed from the finished wind line.
void Golf::init()
{
    setDefaultTextColor(kWhite);
    Vsprite::setLayoutMargin(kLayoutMargin);
    setIconLibrary(m_pictures);

    // Without a display this is false, which leads to text bars.
    bool pocketPc = m_display && m_display->platformName()->equals(str("PocketPC"));
    setPocketPc(pocketPc);
    int32_t iconSize = iconSizeFor(pocketPc, m_width, m_height);

    // A save the last run did not finish (killed before its rename) is gone.
    if (m_display)
        m_display->removeTemporaryFile(str(saveblock::kFileName));
    // If the file cannot be read, the defaults remain, among them the male golfer set by the
    // constructor.
    if (m_display && m_display->readFile(str(saveblock::kFileName), m_saveBlock)) {
        int32_t flags = getSavedWord(saveblock::kSettings);
        m_soundOff = (flags & saveblock::kSoundOffBit) ? 1 : 0;
        m_golferBase = (flags & saveblock::kFemaleBit) ? pictures::kFemaleGolfer : pictures::kMaleGolfer;
    }
    // The round words are applied by the title screen: nothing to resume yet.
    m_canResume = m_holesPlayed != 0;

    // The default font is set before the first text is added, because panels and bars take their
    // sizes from their text.
    Ref<Vfont> font = create<Vfont>();
    font->load(str(fontFor(m_width, m_height)));
    setDefaultFont(font);

    setMenuColor(kMenuColor);
    setDefaultTextColor(kWhite);

    Ref<Vmenu> mainMenu = create<Vmenu>();
    mainMenu->m_dimOpacity = kTextBarDim;
    buildMainMenu(mainMenu);

    m_playKeys = makeKeyBar(iconSize, kAimingBarDim, keybars::kAimingIcons, keybars::kAimingTexts);
    // The bars are only laid out here and not put on screen; putUpAimingBar opens the aiming bar
    // when it is needed.
    layoutMenu(m_playKeys);
    m_mapKeys = makeKeyBar(iconSize, kMapBarDim, keybars::kMapIcons, keybars::kMapTexts);
    layoutMenu(m_mapKeys);

    m_clubMenu = create<Vmenu>();
    // Items are added in club order, so an item's index is also its club number, which clubMenu
    // relies on in both directions.
    for (int32_t club = 0; club < clubs::kCount; ++club)
        m_clubMenu->addKeyItem(clubs::label(club));

    // The widest forms of their lines, so the panels get their final size.
    m_resultPanel = create<Vsprite>();
    m_resultPanel->setColor(kMenuColor);
    m_resultTitle = m_resultPanel->addText(str("Double Eagle!"));
    m_resultHole = m_resultPanel->addText(str("Hole 18:\t+000"));
    m_resultStrokes = m_resultPanel->addTextNumber(str("Strokes:\t "), 3);
    m_resultRound = m_resultPanel->addText(str("Round:\t+000"));
    m_resultScore = m_resultPanel->addTextNumber(str("Score:\t "), 4);

    m_hud = create<Vsprite>();
    m_hud->setPosition(kHudPosition, kHudPosition);
    m_hud->setColor(kMenuColor);
    m_hudHole = m_hud->addTextNumber(str("Hole "), 2);
    m_hudPar = m_hud->addTextNumber(str("Par 3 -"), 2);
    m_hudScore = m_hud->addTextNumber(str("Score "), 3);
    m_hudDistance = m_hud->addTextNumber(str("Yards "), 3);
    m_hudClub = m_hud->addText(str("PT-100"));
    m_hudWind = m_hud->addTextNumber(str("Wind "), 2);

    m_windArrow = create<Vpolyn>();
    m_windShape = create<Vswf>();
    m_windArrow->setSize(kWindArrowSize, kWindArrowSize);
    // The same limits that select f10.bin in fontFor; with that font the arrow sits 8 pixels above
    // the wind line's top instead of 6.
    bool small = !(m_height > 160 && m_width > 176);
    // The arrow starts 10 pixels before the right end of the wind line. Pixel offsets are shifted
    // by 15 because positions here are fixed point.
    m_windArrow->setPositionFixed(m_hudWind->m_x + ((m_hudWind->m_width - 10) << 15),
        m_hudWind->m_y - ((small ? 8 : 6) << 15));
    // No direction is this value, so the first updateWind draws the arrow.
    m_windArrow->m_user = -1;
    m_hud->addTail(m_windArrow);
    // Has to wait until the wind line, the arrow and its shape exist, as it uses all three. The
    // terrain view may still be null, which updateWind checks.
    updateWind();

    m_powerMeter = create<Vsprite>();
    m_powerMeter->setSize(kMeterWidth, kMeterHeight);
    for (int32_t i = 0; i < kMeterBoxes; ++i) {
        Ref<Vsprite> box = create<Vsprite>();
        box->setSize(kMeterWidth, kMeterBoxHeight);
        box->setPosition(0, i * kMeterBoxHeight);
        box->setColor(kMeterBoxColors[i]);
        m_powerMeter->addTail(box);
    }
    // The marker gets no size here: startSwing sets it to zero and swingMeter makes it grow from
    // the bottom.
    m_powerMarker = create<Vsprite>();
    m_powerMarker->setColor(kPowerMarkerColor);
    m_powerMeter->addTail(m_powerMarker);

    m_aboutPanel = create<Vsprite>();
    m_aboutPanel->setSize(kAboutWidth, 0);
    m_aboutPanel->addTextCentered(str("Fernhill Golf 2.03"));
}
