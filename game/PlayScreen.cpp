// Golf: setting up each shot, the camera behind the ball, free look, the aiming screen.

#include "game/Golf.h"

#include "game/Clubs.h"
#include "game/TextBarView.h"

#include "runtime/Clock.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

namespace {
constexpr int32_t kSmallTurn = 513; // about 5.6 degrees: smaller turns wait
constexpr int32_t kOffsetStep = 45;
constexpr int32_t kLookTurn = 512;
constexpr int32_t kLookStep = fx::kOne; // one map pixel, about a yard

// Ground distance between two course points: the square root of a 64-bit sum
// of squares, in the shared fixed-point format.
int32_t groundDistance(int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    // Squares of 15-bit fractions have 30 fraction bits, and the shift brings back 15: sides of
    // 3.0 and 4.0 give 25.0, then 5.0. In 32 bits even the square of 1.5 (49152) would overflow.
    int64_t dx = int64_t(x1) - x0, dz = int64_t(z1) - z0;
    return fx::fsqrt((dx * dx + dz * dz) >> 15);
}

constexpr int32_t kIconEyePerRow = 1706;
} // namespace

void Golf::setUpShot(int32_t x, int32_t z)
{
    int32_t ballX = m_ballSprite->m_worldX, ballY = m_ballSprite->m_worldY, ballZ = m_ballSprite->m_worldZ;
    m_golfer->setWorld(ballX, ballY, ballZ);
    m_terrainView->setWorld(ballX, ballY, ballZ);

    int32_t pinX = m_flag->m_worldX, pinZ = m_flag->m_worldZ;
    int32_t d = groundDistance(ballX, ballZ, x, z);
    // With an aim point short of a bend the distance is the sum of both legs, ball to aim and aim
    // to pin. This total, not the straight line, picks the club and is shown to the player.
    if (x != pinX || z != pinZ)
        d += groundDistance(x, z, pinX, pinZ);

    m_terrainView->faceToward(x, z);
    // Every stroke but the first of a round starts a little off the line, so
    // that the player has to correct the aim: -405 .. +270 units.
    bool firstStroke = m_holesPlayed == 0 && m_holeStrokes == 0;
    int32_t offset = firstStroke ? 0 : (int32_t(tickCount() & 15) - 9) * kOffsetStep;
    m_terrainView->setHeading(m_terrainView->getHeading() + offset);

    m_terrainView->setEyeHeight(m_eyeHeight);
    // Taken while the view still stands on the ball, so the camera height follows the ground there
    // and not the ground behind it.
    m_cameraGround = m_terrainView->keepAboveGround();
    m_terrainView->moveForward(-kCameraBack);
    m_aimAngle = m_terrainView->getHeading();
    m_state = kStateAiming;

    pickClubForDistance(d);
    // m_holeStrokes counts strokes already made; the one being prepared is one more.
    m_hudPar->setNumber(m_holeStrokes + 1);
    m_hudScore->setNumber(m_roundStrokes + m_holeStrokes);
    if (m_club == clubs::kPutter && d < clubs::row(clubs::kPutter).carry) {
        m_hudDistance->setText(str("Feet "));
        m_hudDistance->setNumber(d / clubs::kUnitsPerFoot);
    } else {
        m_hudDistance->setText(str("Yards "));
        m_hudDistance->setNumber(d / clubs::kUnitsPerYard);
    }
}

void Golf::setUpShotAtPin() { setUpShot(m_flag->m_worldX, m_flag->m_worldZ); }

void Golf::turnAim(int32_t step)
{
    // A full turn is 32768 units, so the mask wraps the angle both ways.
    m_aimAngle = (m_aimAngle + step) & 0x7FFF;
    int32_t diff = (m_aimAngle - m_terrainView->getHeading()) & 0x7FFF;
    // Takes the shorter way round: aim 32600 against heading 100 differs by 32500, which becomes
    // 268.
    if (diff > 16384)
        diff = 32768 - diff;
    if (diff < kSmallTurn)
        return; // collected until it is worth a new picture
    // Swing round the ball: onto it, turn, back again.
    m_terrainView->moveForward(kCameraBack);
    m_terrainView->setHeading(m_aimAngle);
    m_terrainView->moveForward(-kCameraBack);
    wipeColumns();
    flushKeys();
}

void Golf::setUpView()
{
    int32_t h = m_height;
    int32_t eye = 0, sky = 0;
    if (m_playKeys && m_playKeys->m_iconSize != 0) {
        sky = h / 4;
        eye = (h / 4) * kIconEyePerRow;
    } else {
        TextBarView view = textBarView(h);
        eye = view.eyeHeight;
        sky = view.skyRows;
    }
    m_eyeHeight = eye;
    m_terrainView->moveForward(kCameraBack);
    m_terrainView->setEyeHeight(eye);
    m_cameraGround = m_terrainView->keepAboveGround();
    m_terrainView->moveForward(-kCameraBack);
    m_terrainView->setSkyRows(sky);
    m_terrainView->makeSky(kSkyTop, kSkyBottom);
}

// Turns and walks the camera without touching m_aimAngle, so that leaving can restore the aim
// exactly.
void Golf::freeLookKeys()
{
    for (int32_t k = nextKey(); k != gamekey::kNone; k = nextKey()) {
        if (k == gamekey::kLeft || k == '4') {
            m_terrainView->setHeading(m_terrainView->getHeading() - kLookTurn);
        } else if (k == gamekey::kRight || k == '6') {
            m_terrainView->setHeading(m_terrainView->getHeading() + kLookTurn);
        } else if (k == gamekey::kUp || k == '2') {
            m_terrainView->moveForward(kLookStep);
            // The ground height changes with each step, so the eye is lifted again after moving.
            m_terrainView->keepAboveGround();
        } else if (k == gamekey::kDown || k == '8') {
            m_terrainView->moveForward(-kLookStep);
            m_terrainView->keepAboveGround();
        } else if (k == gamekey::kSoftKey2 || k == gamekey::kBack) {
            // Back to the aim: the camera returns behind the ball.
            m_state = kStateAiming;
            placeCameraBehindBall();
            showCourse();
            return;
        }
    }
}

// Repeats the camera steps of setUpShot with the stored aim, but adds no new random offset and
// leaves club and status line alone.
void Golf::placeCameraBehindBall()
{
    m_terrainView->setWorld(m_ballSprite->m_worldX, m_ballSprite->m_worldY, m_ballSprite->m_worldZ);
    m_terrainView->setHeading(m_aimAngle);
    m_terrainView->setEyeHeight(m_eyeHeight);
    m_cameraGround = m_terrainView->keepAboveGround();
    m_terrainView->moveForward(-kCameraBack);
}

void Golf::showMessage(Ref<String> s)
{
    // Only one message is up at a time. It stays in m_message so that viewMap can take it down on
    // leaving the map.
    if (m_message)
        m_message->removeFromParent();
    m_message = create<Vtext>(s);
    addCentered(m_message);
}

void Golf::showCourse()
{
    closeCourseView();
    for (int32_t i = 0; i < m_marks.length(); ++i) {
        if (m_marks[i])
            m_marks[i]->removeFromParent();
    }
    add(m_terrainView);
    wipeColumns();
    if (!m_keyBarShown) {
        openScreen(m_playKeys);
    } else if (m_playKeys->m_iconSize != 0 && !m_playKeys->hasParent()) {
        addTail(m_playKeys);
        // m_keyBarShown is already set here, so only the icon has to be laid out again.
        collapseToIcon(m_playKeys);
    }
    // Drops keys pressed while the picture was changing, so they do not act on the new screen.
    flushKeys();
}
