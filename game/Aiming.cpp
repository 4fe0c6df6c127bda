// Golf: the aiming screen's key loop, the aim mark, the swing meter and the wind.

#include "game/Golf.h"

#include "game/Clubs.h"
#include "game/KeyBars.h"
#include "game/Stroke.h"

#include "course/HoleFile.h"
#include "runtime/Clock.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <algorithm>

namespace keys = keybars::aiming;

namespace {
// Angles are in 1/32768 of a turn, so one key press turns the aim by 128, about 1.4 degrees. That
// equals two pixels of pen drag at 64 units each.
constexpr int32_t kKeyTurn = 128;
constexpr int32_t kKeyRaise = 0x2AAA; // a third of a map pixel
constexpr int32_t kDragRaise = 0x1555; // per pixel of vertical drag
constexpr int32_t kDragTurnShift = 6; // 64 heading units per pixel of drag

// At this rate the mark covers its 5.0 run in about 540 ms (163829 / 303).
constexpr int32_t kAimRunPerMs = 303;
constexpr int32_t kAimRunLimit = 163829; // 5.0
constexpr int32_t kLongestAimFrame = 100;

constexpr int32_t kMeterOffset = 12;
constexpr int32_t kMeterBottomMargin = 8;
constexpr int32_t kLongestMeterFrame = 50;
constexpr int32_t kPullBase = 910; // 10 degrees
constexpr int32_t kPullSpread = 456; // up to 5 degrees more

// The step equals the distance that updateWind's shift by 7 counts as one, so the speed settles on
// its goal without swinging around it.
constexpr int32_t kWindSpeedStep = 128;
constexpr int32_t kWindDirStep = 2;
constexpr int32_t kArrowDirectionMask = (kArrowDirections - 1) * kArrowTurnStep; // 0x7C00
} // namespace

// runState calls this once per pass. It works off waiting keys and pen drags in a loop, and
// returns when there is no input or when the state changes, so that runPass can render. A key
// passes through aimingTap if it came from the pen, then through keyBarAnswer, and only then
// through the switch.
void Golf::aimShot()
{
    updateWind();
    for (;;) {
        int32_t k = nextKey();
        // Taken from the raw key, because keyBarAnswer can turn a real key into kNone. Such a key
        // must not end the loop while more may be waiting.
        bool noKey = k == gamekey::kNone;
        if (k == gamekey::kSelect && (m_penX.load() != 0 || m_penY.load() != 0))
            k = aimingTap();
        // Called even without a key, since this is also what puts a missing bar back on the
        // screen.
        k = keyBarAnswer(k);

        int32_t dx = m_penDX.load(), dy = m_penDY.load();
        if (noKey && dx == 0 && dy == 0) {
            moveAimMark();
            return; // run again next frame
        }
        if (dx != 0 || dy != 0) {
            // The drag is used up even when m_penAim is zero, so movement that began on a bar does
            // not turn the aim later.
            m_penDX = 0;
            m_penDY = 0;
            if (m_penAim) {
                // A drag of 10 pixels turns the aim by 640 units, about 7 degrees.
                if (dx != 0)
                    turnAim(dx << kDragTurnShift);
                if (dy != 0)
                    raiseCamera(dy * kDragRaise);
            }
        }
        if (gamekey::isSelect(k)) {
            startSwing();
            return;
        }
        switch (k) {
        case gamekey::kLeft:
        case keys::kLeft:
            turnAim(-kKeyTurn);
            break;
        case gamekey::kRight:
        case keys::kRight:
            turnAim(kKeyTurn);
            break;
        case gamekey::kUp:
        case keys::kCameraUp:
            raiseCamera(kKeyRaise);
            break;
        case gamekey::kDown:
        case keys::kCameraDown:
            raiseCamera(-kKeyRaise);
            break;
        case gamekey::kBack:
        case keys::kMenu:
            closeScreen(m_playKeys);
            m_state = kStateTitle;
            return;
        case keys::kClub:
            closeScreen(m_playKeys);
            // clubMenu runs its own render loop until a choice is made. The state stays at aiming,
            // so the bar closed above has to be put up again here.
            clubMenu();
            putUpAimingBar();
            break;
        case keys::kMap:
            closeScreen(m_playKeys);
            enterMapState(kStateMap);
            return;
        case keys::kFreeLook:
            closeScreen(m_playKeys);
            // Only moveAimMark moves the mark, and it does not run in free look. It adds the mark
            // again once aiming resumes.
            m_aimMark->removeFromParent();
            m_state = kStateFreeLook;
            return;
        case gamekey::kSoftKey2:
        case keys::kKeyHelp:
            // A nonzero m_keyBarShown means the bar is collapsed, and zero means the full bar is
            // open. With the full bar open, keyBarAnswer has already swallowed both of these keys.
            if (m_keyBarShown) {
                m_keyBarShown = 0;
                openScreen(m_playKeys);
            }
            break;
        default:
            break;
        }
    }
}

// Turns a pen tap into a key. The bar and the heads-up display are tested before the course view,
// because they lie over it. Only a tap on the view sets m_penAim, which lets the drag that follows
// turn the aim.
int32_t Golf::aimingTap()
{
    int32_t x = m_penX.load(), y = m_penY.load();
    m_penAim = 0;
    bool iconBar = m_playKeys->m_iconSize != 0;
    int32_t k = gamekey::kSelect;
    if (m_keyBarShown && iconBar && m_playKeys->hasParent() && m_playKeys->hitTest(x, y, 0)) {
        m_playKeys->selectByTag(keys::kMenu);
        k = keys::kKeyHelp;
    } else if (m_keyBarShown && m_hud->hitTest(x, y, 0)) {
        k = keys::kKeyHelp;
    } else if (!m_keyBarShown && m_playKeys->hasParent() && m_playKeys->hitTest(x, y, 0)) {
        return k; // a tap on the open bar: the bar answers it
    } else {
        m_penAim = 1;
        if (m_golfer->hitTest(x, y, 0))
            k = keys::kSwing;
        else if (x < m_ballSprite->m_left)
            k = keys::kLeft;
        else
            k = keys::kRight;
    }
    // Clearing the position uses the tap up. Otherwise the next select from a real key would be
    // taken for another tap.
    m_penX = 0;
    m_penY = 0;
    return k;
}

// Lets the aiming bar see the key first. An open bar may translate it, a collapsed icon bar is
// only put back or removed, and with a collapsed text bar the key passes through unchanged.
int32_t Golf::keyBarAnswer(int32_t k)
{
    if (!m_keyBarShown) {
        putUpAimingBar(); // when missing
        k = menuKey(m_playKeys, k);
        if (gamekey::isSelect(k)) {
            closeScreen(m_playKeys);
        } else if (k == gamekey::kSoftKey2 || k == keys::kKeyHelp) {
            collapseKeyBar(m_playKeys);
            k = gamekey::kNone;
        }
    } else if (m_playKeys->m_iconSize != 0 && k != gamekey::kNone) {
        if (gamekey::isSelect(k)) {
            m_playKeys->removeFromParent();
        } else {
            if (!m_playKeys->hasParent())
                addTail(m_playKeys);
            collapseToIcon(m_playKeys);
        }
    }
    return k;
}

// Does nothing while the bar is on screen. An icon bar keeps its last selection, while a text bar
// starts on the swing item again. A collapsed text bar has nothing to put up.
void Golf::putUpAimingBar()
{
    if (m_playKeys->hasParent())
        return;
    if (!m_keyBarShown) {
        if (m_playKeys->m_iconSize == 0)
            m_playKeys->selectByTag(keys::kSwing);
        openScreen(m_playKeys);
    } else if (m_playKeys->m_iconSize != 0) {
        addTail(m_playKeys);
        collapseToIcon(m_playKeys);
    }
}

void Golf::raiseCamera(int32_t dy)
{
    int32_t y = m_terrainView->m_worldY + dy;
    // The floor applies only on the way down. With the ground at 30000 and the camera at 35000,
    // one key press asks for 24078 and gets 30000.
    if (dy < 0)
        y = std::max(y, m_cameraGround);
    m_terrainView->setWorld(m_terrainView->m_worldX, y, m_terrainView->m_worldZ);
}

void Golf::moveAimMark()
{
    int32_t t = m_frameTime;
    // A negative or overlong frame time counts as 100 ms, so a pause moves the mark by 30300 at
    // most.
    if (t < 0 || t > kLongestAimFrame)
        t = kLongestAimFrame;
    m_aimRun += t * kAimRunPerMs;
    // The run restarts at the ball and drops the excess. With 50 ms frames it grows by 15150 each,
    // and the eleventh frame reaches 166650 and sets it to 0.
    if (m_aimRun > kAimRunLimit)
        m_aimRun = 0;
    if (!m_aimMark->hasParent())
        m_terrainView->add(m_aimMark);
    // Angle 0 points to negative z and a quarter turn (8192) to positive x, the convention hitBall
    // uses for the wind.
    int32_t x = m_ballSprite->m_worldX + fx::fmul(m_aimRun, fx::fsin(m_aimAngle));
    int32_t z = m_ballSprite->m_worldZ - fx::fmul(m_aimRun, fx::fcos(m_aimAngle));
    m_aimMark->setWorld(x, m_terrain->heightAt(x, z) + kBallHeight, z);
}

// Everything the meter needs is reset before the state changes, above all m_power, whose zero
// tells swingMeter that no power has been shown yet.
void Golf::startSwing()
{
    m_aimRun = 0;
    m_aimMark->removeFromParent();
    int32_t x = m_width / 4 + m_width / 2 - kMeterOffset;
    int32_t y = std::min(m_ballSprite->m_bottom, m_height - kMeterBottomMargin) - kMeterHeight;
    m_powerMeter->setPosition(x, y);
    m_powerMarker->setSize(0, 0);
    addTail(m_powerMeter);
    m_ball->setVelocity(0, 0, 0);
    m_power = 0;
    waitFrame(0);
    m_state = kStateSwingMeter;
    swingMeter();
}

void Golf::swingMeter()
{
    int32_t k = nextKey();
    if (k == gamekey::kSoftKey2) {
        m_powerMeter->removeFromParent();
        m_state = kStateAiming;
        return;
    }
    // Power grows by 2048 per ms, so 32 ms add one pixel of marker height for the putter; other
    // clubs fill half as fast again. The clamp keeps a slow frame from making the meter jump.
    int32_t increment = std::max(std::min(m_frameTime, kLongestMeterFrame), 0) << 11;
    if (m_club != clubs::kPutter)
        increment += increment >> 1;
    int32_t power = std::min(m_power + increment, stroke::kFullPower);
    bool select = gamekey::isSelect(k);
    // Tests the power of the previous pass, the one the player saw, and not the new value. A
    // select while it is still zero is ignored, so no shot leaves without power, and a full meter
    // is shown for a frame before it counts as overrun.
    if (m_power != 0 && (m_power >= stroke::kFullPower || select)) {
        m_powerMeter->removeFromParent();
        if (!select) {
            // A meter run full pulls the shot 10 to 15 degrees off line.
            playSound(str("bad"));
            int32_t pull = kPullBase + ((fx::random() * kPullSpread) >> 15);
            // The mask wraps the angle into one turn: 100 - 910 gives -810, which becomes 31958.
            m_aimAngle = (fx::random() < 16384 ? m_aimAngle - pull : m_aimAngle + pull) & 0x7FFF;
        }
        m_state = m_club == clubs::kPutter ? kStatePutt : kStateSwing;
        return;
    }
    m_power = power;
    int32_t percent = power >> 16;
    m_powerMarker->setSize(kMeterWidth, percent);
    m_powerMarker->setPosition(0, kMeterHeight - percent);
}

// Moves wind speed and direction one small step towards their goals, and draws a new goal from the
// clock when one is reached. The direction does not take the short way round: from 100 to 32000 it
// climbs through nearly the whole circle.
void Golf::updateWind()
{
    int32_t d = (m_windSpeedGoal - m_windSpeed) >> 7;
    if (d == 0)
        m_windSpeedGoal = int32_t(tickCount() & 0x3FFFF); // 0 .. 8.0
    else
        m_windSpeed += d > 0 ? kWindSpeedStep : -kWindSpeedStep;
    d = (m_windDirGoal - m_windDir) >> 7;
    if (d == 0)
        m_windDirGoal = int32_t(tickCount() & 0x7FFF);
    else
        m_windDir += d > 0 ? kWindDirStep : -kWindDirStep;
    m_hudWind->setNumber((m_windSpeed + fx::kHalf) >> 15);

    int32_t direction = m_windDir;
    // In the course view the arrow is relative to where the camera looks; on the map it shows the
    // plain wind direction.
    if (m_state != kStateMap && m_terrainView)
        direction += m_terrainView->getHeading();
    direction &= kArrowDirectionMask;
    // The shape is loaded again only when the rounded direction changes, not on every call.
    if (direction != m_windArrow->m_user) {
        m_windArrow->m_user = direction;
        m_windShape->load(m_windArrow, str("arrow"), kWindArrowSize, kWindArrowSize, kArrowEdgeCapacity,
            kArrowColorCapacity, direction);
    }
}
