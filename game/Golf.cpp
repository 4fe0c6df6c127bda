// Golf: construction, the screen size and the state loop.

#include "game/Golf.h"

#include "game/Pictures.h"
#include "game/SaveBlock.h"

#include <algorithm>

namespace {
constexpr int32_t kTrailMarks = 8;
} // namespace

Golf::Golf()
{
    m_ball = create<Vphob>();
    m_lastLie = create<Vector>();
    m_golferBase = pictures::kMaleGolfer;
    m_saveBlock = allocByte(saveblock::kSize);
    m_scratch = create<StringBuffer>();
    m_holeReader = create<Vswf>();
    m_marks = allocRefs<Vsprite>(kTrailMarks);
    m_toFlag = create<Vector>();
}

Golf::~Golf()
{
    // A sprite and its children hold each other; take every tree the game
    // owns apart so that dropping the members (in reverse order, by the
    // compiler) really releases them.
    Ref<Vsprite> trees[] = { m_loadingText, m_terrainView, m_soundItem, m_resultPanel, m_hud, m_courseView,
        m_message, m_mapKeys, m_mainMenu, m_clubMenu, m_playKeys, m_golfer, m_powerMeter, m_flag, m_aboutPanel,
        m_aimMark, m_mapShadow, m_mapBall, m_ballShadow, m_ballSprite };
    for (Ref<Vsprite>& tree : trees) {
        if (tree)
            tree->removeTree();
    }
    for (int32_t i = m_marks.length() - 1; i >= 0; --i) {
        if (m_marks[i])
            m_marks[i]->removeTree();
    }
    if (m_terrain)
        m_terrain->removeTree();
}

void Golf::setSize(int32_t width, int32_t height)
{
    // Compared with the size in use, not with a pending request: a change
    // back to the size in use leaves an earlier request pending.
    if (width == m_widthInUse.load() && height == m_heightInUse.load())
        return;
    m_minMapScale = kMapScalePerPixel * std::max(width, height);
    m_requestedWidth = width;
    m_requestedHeight = height;
    // Only the first call (start-up, before the game thread runs) allocates;
    // later ones are applied by checkResize on the game thread.
    if (m_widthInUse.load() == 0)
        useSize(width, height);
}

void Golf::setDisplay(Ref<Vdisplay> display)
{
    Viewport::setDisplay(display);
    m_state = kStateTitle;
}

void Golf::useSize(int32_t width, int32_t height)
{
    Viewport::setSize(width, height);
    m_widthInUse = width;
    m_heightInUse = height;
}

void Golf::run()
{
    if (!m_pictures) {
        m_pictures = create<Vilib>(m_display, str("golf"));
        init();
    }
    while (isActive())
        runPass();
}

void Golf::runPass()
{
    checkResize();
    if (runState())
        return; // the next pass follows at once
    render();
    waitFrame(kFrameMs);
}

bool Golf::runState()
{
    switch (m_state) {
    case kStateFlight:
        flightState();
        break;
    case kStateNewView:
        makeTerrainView();
        m_state = kStateStartHole;
        return true;
    case kStateStartHole:
        startHole();
        break;
    case kStateMap:
        viewMap();
        break;
    case kStateWater:
        waterState();
        break;
    case kStateAiming:
        aimShot();
        break;
    case kStateFlightMap:
        flightMapState();
        break;
    case kStateTitle:
        titleMenu();
        break;
    case kStateHoleResult:
        return holeResultState();
    case kStateSwingMeter:
        swingMeter();
        break;
    case kStateSwing:
        swingState();
        break;
    case kStatePutt:
        puttState();
        break;
    case kStateFreeLook:
        freeLookKeys();
        break;
    default:
        // 3 and 7 are not states, and values outside 0..14 run nothing.
        break;
    }
    return false;
}

bool Golf::checkResize()
{
    int32_t width = m_requestedWidth.load();
    int32_t height = m_requestedHeight.load();
    if (width == m_width && height == m_height)
        return false;
    Ref<Vmenu> bar;
    if (m_playKeys && m_playKeys->hasParent())
        bar = m_playKeys;
    else if (m_mapKeys && m_mapKeys->hasParent())
        bar = m_mapKeys;
    if (bar)
        bar->removeFromParent();
    Ref<Vsprite> offScreen[] = { m_clubMenu, m_mainMenu, m_hud };
    for (Ref<Vsprite>& s : offScreen) {
        if (s)
            s->removeFromParent();
    }
    useSize(width, height);
    if (m_terrainView) {
        m_terrainView->setSize(width, height);
        setUpView();
    }
    if (m_courseView) {
        m_courseView->setScale(kMapScalePerPixel * std::max(width, height));
        clampView();
    }
    if (bar && bar->m_firstChild) {
        if (m_keyBarShown) {
            openScreen(bar);
            collapseKeyBar(bar);
        } else {
            m_hud->removeFromParent();
            openScreen(bar);
        }
    }
    return true;
}

void Golf::playSound(Ref<String> name)
{
    if (m_soundOff || !isActive() || !m_display)
        return;
    if (!m_display->playWave(name))
        m_soundOff = 1;
}
