// Golf: a stroke's state handlers: flight, water, the hole's result, swing and putt.

#include "game/Golf.h"

#include "game/Courses.h"
#include "game/KeyBars.h"
#include "game/Pictures.h"

#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

namespace {
constexpr int32_t kAboveScreen = -20; // a ball whose top is higher has left the view
constexpr int32_t kSinkOpacityStep = 512; // 64 passes from 1.0 to 0
constexpr int32_t kSinkStep = 2048; // 1/16 pixel a pass
constexpr int32_t kWaterPauseMs = 1000;

// The golfer's pictures from the base b (game/Pictures.h): the swing
// strikes the ball after b + 9, the putt after its first picture.
using pictures::kPuttFirst;
using pictures::kPuttLast;
using pictures::kSwingFirst;
using pictures::kSwingLast;
constexpr int32_t kSwingSound = 7; // "swing" after this picture
constexpr int32_t kSwingStrike = 9;
} // namespace

void Golf::flightState()
{
    bool visible = (m_ballSprite->m_hiddenCount == 0 && m_ballSprite->m_right > 0 && m_ballSprite->m_left < m_width
                       && m_ballSprite->m_top > kAboveScreen)
        || (m_ballShadow->m_hiddenCount == 0 && overlaps(m_ballShadow));
    int32_t k = nextKey() & 0xFF;
    if (k == gamekey::kSelect || k == keybars::aiming::kMap || k == gamekey::kSpace || !visible) {
        enterMapState(kStateFlightMap);
        return;
    }
    if (moveBall())
        return;
    if (m_state != kStateHoleResult) {
        setUpShotAtPin();
        wipeColumns();
    }
}

void Golf::flightMapState()
{
    if (moveBall()) {
        if (!overlaps(m_mapBall) && !overlaps(m_mapShadow))
            zoomToFit();
        return;
    }
    if (m_state != kStateHoleResult) {
        setUpShotAtPin();
        m_terrainView->renderIfChanged();
        m_state = kStateAiming;
        showCourse();
    }
}

void Golf::waterState()
{
    // The ball's marker fades and sinks where the ball went in.
    int32_t o = m_mapBall->getOpacity() - kSinkOpacityStep;
    if (o >= 0) {
        m_mapBall->setOpacity(o);
        m_mapBall->setPositionFixed(m_mapBall->m_x, m_mapBall->m_y + kSinkStep);
        return;
    }
    m_mapBall->setOpacity(fx::kOne);
    waitFrame(kWaterPauseMs);
    m_state = kStateAiming;
    showCourse();
}

bool Golf::holeResultState()
{
    if (!isActionKey())
        return false;
    m_resultPanel->removeFromParent();
    if (m_holesPlayed == 0) {
        // The round is over: its place among the best, then the next course.
        showTopScores();
        m_course = courses::nextCourse(m_course);
    } else {
        m_courseView->removeFromParent();
    }
    m_state = kStateStartHole;
    flushKeys();
    return true;
}

void Golf::swingState()
{
    int32_t b = m_golferBase;
    prepareGolferFrames(b + kSwingFirst, b + kSwingLast);
    for (int32_t n = b + kSwingFirst; n <= b + kSwingSound; ++n)
        playGolferFrame(n);
    playSound(str("swing"));
    for (int32_t n = b + kSwingSound + 1; n <= b + kSwingStrike; ++n)
        playGolferFrame(n);
    if (!isActive())
        return;
    hitBall();
    for (int32_t n = b + kSwingStrike + 1; n <= b + kSwingLast; ++n)
        playGolferFrame(n);
}

void Golf::puttState()
{
    int32_t b = m_golferBase;
    prepareGolferFrames(b + kPuttFirst, b + kPuttLast);
    playGolferFrame(b + kPuttFirst);
    hitBall();
    for (int32_t n = b + kPuttFirst + 1; n <= b + kPuttLast; ++n)
        playGolferFrame(n);
}
