// Golf: the title, the main menu, the course menu and the about panel.

#include "game/Golf.h"

#include "game/Clubs.h"
#include "game/Courses.h"
#include "game/Pictures.h"
#include "game/SaveBlock.h"

#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

namespace {
constexpr int32_t kLoadingPauseMs = 1000;
constexpr int32_t kTallScreen = 240;
constexpr int32_t kAboutRaise = 32;
constexpr int32_t kLoadingTextTrim = 4;

Ref<String> golferLabel(int32_t golferBase)
{
    return golferBase == pictures::kFemaleGolfer ? str("Player: Female") : str("Player: Male");
}
} // namespace

void Golf::buildMainMenu(Ref<Vmenu> menu)
{
    m_mainMenu = menu;
    menu->addKeyItem(str("New Game"));
    if (m_canResume)
        menu->addKeyItem(str("Resume"));
    m_soundItem = menu->addKeyItem(m_soundOff ? str("Sound: off") : str("Sound: on"));
    menu->addKeyItem(str("Help"));
    menu->addKeyItem(str("About"));
    menu->addKeyItem(str("Exit"));
    layoutMenu(menu);
}

void Golf::showTitle()
{
    setColor(kSkyTop);
    setColor2(kSkyBottom);
    Ref<Vsprite> title = create<Vsprite>();
    title->setPicture(m_pictures, pictures::kTitle);
    addTail(title);
    // On a 320-pixel screen a panel 100 high starts at 320 - 100 - 32 = 188; at 240 or less
    // nothing is taken off for the raise. The title and the loading text are both placed from this
    // edge.
    int32_t panelTop = m_height - m_aboutPanel->m_height - (m_height > kTallScreen ? kAboutRaise : 0);
    m_aboutPanel->setPosition((m_width - m_aboutPanel->m_width) >> 1, panelTop);
    addTail(m_aboutPanel);
    title->centerIn(0, 0, m_width, panelTop);
    m_loadingText = create<Vtext>(str("Loading..."));
    m_loadingText->centerIn(0, panelTop - (m_loadingText->m_height - kLoadingTextTrim), m_width, panelTop);
    addTail(m_loadingText);
    render();
}

void Golf::titleMenu()
{
    if (!m_mainMenu->hasParent()) {
        bool firstEntry = !m_terrainView;
        if (firstEntry) {
            showTitle();
            playSound(str("music"));
            // The title picture is shown once: its pixels go back to the library.
            m_pictures->free(pictures::kTitle);
            removeAll();
            setColor(0);
            setColor2(0);
            makeTerrainView();
            takeSavedRound();
            setUpHole();
            // Behind "Loading..." (the wait below leaves the time): every
            // course's scenery and ground, which a round's first set-up
            // would decode otherwise, since the course menu may take its key
            // in its first pass and leave no frame between; and the golfer's
            // swing and putt, so that the menus have nothing left to decode.
            decodeCoursePictures();
            decodeAllAhead();
            m_mainMenu->selectByTag('R');
            m_state = kStateTitle;
            waitFrame(kLoadingPauseMs);
            flushKeys();
        }
        // Resume is offered after start-up only for a saved round in progress,
        // and always when the menu is reached from play; help, the about
        // panel and the course menu's Back do not change that.
        bool noResume = !m_playedSinceStart && m_holesPlayed == 0 && m_holeStrokes == 0;
        if ((m_canResume != 0) == noResume) {
            m_canResume = m_canResume ? 0 : 1;
            m_mainMenu->removeTree();
            m_mainMenu->m_selected = nullptr;
            m_mainMenu->setSize(0, 0);
            m_mainMenu->setScale(fx::kOne);
            m_mainMenu->setColor(kMenuColor);
            buildMainMenu(m_mainMenu);
            m_mainMenu->selectByTag(m_canResume ? 'R' : 'N');
        }
        addCentredOnScreen(m_mainMenu);
    }

    int32_t a = menuKey(m_mainMenu, nextKey());
    if (a == gamekey::kBack && m_mainMenu->m_selected && m_mainMenu->m_selected->m_tag != 'E') {
        m_mainMenu->selectByTag('E');
        return;
    }
    switch (a) {
    case gamekey::kSoftKey2:
    case gamekey::kBack:
    case '9':
    case 'R':
        if (m_terrainView && m_terrainView->hasParent()) {
            m_state = kStateAiming;
        } else {
            takeSavedRound();
            m_state = kStateStartHole;
        }
        leaveMainMenu();
        return;
    case 'N':
        m_mainMenu->removeFromParent();
        if (courseMenu())
            leaveMainMenu();
        return;
    case 'S':
        setSound(m_soundOff != 0);
        return;
    case 'H':
        showHelp();
        return;
    case 'A':
        showAbout();
        return;
    case 'E':
        m_display->exitProgram(0);
        return;
    default:
        return;
    }
}

void Golf::takeSavedRound()
{
    m_holesPlayed = getSavedWord(saveblock::kHolesPlayed);
    m_roundStrokes = getSavedWord(saveblock::kRoundStrokes);
    m_course = getSavedWord(saveblock::kCourse);
    // A damaged file may name a hole or a course the game does not have:
    // then there is no round to resume.
    if (m_holesPlayed >= kHolesPerCourse || m_course >= kCourseCount) {
        debugPrint(str("Save file: the round in it is damaged and was not resumed"));
        // All three are reset together, giving the first hole of course 0; the save block itself
        // is not changed here.
        m_holesPlayed = 0;
        m_roundStrokes = 0;
        m_course = 0;
    }
}

void Golf::leaveMainMenu()
{
    // From now on titleMenu offers Resume whatever the counters say.
    m_playedSinceStart = 1;
    m_mainMenu->removeFromParent();
    render();
    setColor(0);
    setColor2(0);
}

void Golf::showAbout()
{
    m_mainMenu->removeFromParent();
    m_aboutPanel->setColor(kMenuColor);
    addCentered(m_aboutPanel);
    render();
    while (isActive() && !checkResize() && !isActionKey())
        waitFrame(kFrameMs);
    m_aboutPanel->removeFromParent();
}

bool Golf::courseMenu()
{
    Ref<Vmenu> menu = create<Vmenu>();
    for (int32_t course = 0; course < kCourseCount; ++course)
        menu->addKeyItem(courses::menuLabel(course));
    menu->addKeyItem(golferLabel(m_golferBase));
    menu->addKeyItem(str("Back"));
    menu->selectByTag(courses::menuKey(m_course));
    layoutMenu(menu);
    addCentredOnScreen(menu);
    for (;;) {
        if (checkResize()) {
            menu->removeFromParent();
            addCentredOnScreen(menu);
        }
        int32_t a = menuKey(menu, nextKey());
        if (!isActive())
            a = '9';
        if (a == '9' || a == 'B' || a == gamekey::kSoftKey2 || a == gamekey::kBack) {
            menu->removeFromParent();
            menu->removeTree();
            return false;
        }
        if (a == 'P') {
            m_golferBase = m_golferBase == pictures::kMaleGolfer ? pictures::kFemaleGolfer : pictures::kMaleGolfer;
            if (Ref<Vsprite> text = menu->getSelectedText())
                setTextCentred(static_cast<Vtext*>(text.get()), golferLabel(m_golferBase));
            saveState();
            if (m_golfer)
                m_golfer->setPicture(m_pictures, golferPicture());
        } else if (courses::courseOfMenuKey(a) >= 0) {
            m_course = courses::courseOfMenuKey(a);
            m_state = kStateStartHole;
            m_holesPlayed = 0;
            m_roundStrokes = 0;
            saveState();
            menu->removeFromParent();
            menu->removeTree();
            return true;
        }
        render();
        waitFrame(kFrameMs);
    }
}

void Golf::setSound(bool on)
{
    m_soundOff = on ? 0 : 1;
    if (m_soundItem)
        m_soundItem->setText(on ? str("Sound: on") : str("Sound: off"));
    saveState();
}

int32_t Golf::golferPicture()
{
    return m_golferBase + (m_club == clubs::kPutter ? pictures::kPuttingStance : 0);
}
