// Golf: loading a hole and placing ball, flag, golfer, scenery and map markers.

#include "game/Golf.h"

#include "game/Courses.h"
#include "game/KeyBars.h"
#include "game/Pictures.h"
#include "game/Stroke.h"

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "runtime/Fixed.h"

#include <algorithm>

namespace {
// Builds the scene of one hole: the old sprites are stripped from the ground view and the map, the
// hole's shapes are loaded unless they are the ones in memory, and ball, flag, golfer and scenery
// are placed anew. The terrain is shared by the ball's physics, the ground view and the map, and
// m_holeFile names what it holds. A terrain view must exist before a hole is set up, and the
// terrain must be loaded before objects are placed, since they take their height from it.
// Replacing the view forgets the file name, which forces a reload.
constexpr int32_t kViewDepth = 0x7FFFFF;

constexpr int32_t kBallMinScale = 0x5000;
constexpr int32_t kShadowOpacity = 0x4000;
constexpr int32_t kAimMarkOpacity = 0x6000;
constexpr int32_t kMarkerScale = 0x2000;
constexpr int32_t kMapFlagScale = 0x1555;
constexpr int32_t kGolferScaleLimit = 0x8000;

// One object beside the tee. Offsets and height are world units, 32766 to the yard: 98298 is 3
// yards, 174752 about 5.33.
struct Scenery {
    int32_t course;
    int32_t picture;
    int32_t dx, dz, height;
    bool shadow;
};
// Trees, palms and a cactus beside the tee, turned with the first view.
constexpr Scenery kScenery[] = {
    { 1, pictures::kPalm, -98298, -76454, 174752, false },
    { 1, pictures::kCactus, 87376, -43688, 54610, true },
    { 0, pictures::kTreeParkland, -98298, -76454, 174752, true },
    { 0, pictures::kTreeParkland, 98298, -76454, 163830, true },
    { 2, pictures::kTreeMoor, -120142, -76454, 174752, true },
    { 2, pictures::kTreeMoor, 98298, -76454, 163830, true },
};
} // namespace

void Golf::startHole()
{
    setUpHole();
    wipeColumns();
    // Despite its name, m_keyBarShown is set when collapseKeyBar folds a bar away, so a folded bar
    // stays folded on the next hole.
    if (!m_keyBarShown && !m_playKeys->hasParent()) {
        if (m_playKeys->m_iconSize == 0)
            m_playKeys->selectByTag(keybars::aiming::kSwing);
        openScreen(m_playKeys);
    }
    flushKeys();
}

void Golf::setUpHole()
{
    int32_t par = courses::par(m_holesPlayed);
    // m_holesPlayed counts from 0 and also serves as the index of the hole being played.
    m_hudHole->setNumber(m_holesPlayed + 1);
    if (m_hudPar) {
        m_scratch->clear();
        m_scratch->append(str("Par "));
        m_scratch->append(par);
        m_scratch->append(str(" - "));
        m_hudPar->setText(m_scratch->toString());
    }
    m_holeStrokes = 0;
    m_state = kStateAiming;
    if (m_terrainView) {
        m_terrainView->removeAll();
        m_terrainView->removeFromParent();
    }
    // This also detaches the terrain, which is a child of the map. It has to be added again below
    // when the file is unchanged; otherwise loadHoleFile puts it into a new map.
    if (m_courseView) {
        m_courseView->removeAll();
        m_courseView->removeFromParent();
    }

    m_scratch->clear();
    m_scratch->append(courses::filePrefix(m_course));
    m_scratch->append(courses::holeFile(m_holesPlayed));
    Ref<String> name = m_scratch->toString();
    if (name->equals(m_holeFile))
        m_courseView->add(m_terrain);
    else
        loadHoleFile(name);
    add(m_terrainView);

    const HolePositions& hole = holeRow();
    m_ballShadow = addGroundObject(pictures::kBallShadow, hole.teeX, hole.teeZ, kBallHeight, kBallMinScale);
    m_ballShadow->setOpacity(kShadowOpacity);
    m_ballSprite = addGroundObject(pictures::kBall, hole.teeX, hole.teeZ, kBallHeight, kBallMinScale);
    // Its minimum scale is 1/32768, practically none, whereas the ball's is 0.625.
    m_aimMark = addGroundObject(pictures::kBall, hole.teeX, hole.teeZ, kBallHeight, 1);
    m_aimMark->setOpacity(kAimMarkOpacity);
    m_mapShadow = addMapMarker(m_courseView, pictures::kBallShadow, hole.teeX, hole.teeZ, 0, kBallMinScale);
    m_mapShadow->setScale(kMarkerScale);
    m_mapShadow->setOpacity(kShadowOpacity);
    m_mapBall = addMapMarker(m_courseView, pictures::kBall, hole.teeX, hole.teeZ, 0, kBallMinScale);
    m_mapBall->setScale(kMarkerScale);
    m_flag = addGroundObject(pictures::kFlag, hole.cupX, hole.cupZ, kFlagHeight, 0);
    m_flag->m_shadow = 1;
    m_flag->m_snap = 1;
    // Only the map holds this sprite; the removeAll of the next set-up lets it go.
    Ref<Vsprite> mapFlag = addMapMarker(m_courseView, pictures::kFlag, hole.cupX, hole.cupZ, 0, kMapFlagScale);
    mapFlag->m_snap = 1;
    mapFlag->setScale(kMapFlagScale);
    m_golfer = addGroundObject(pictures::kMaleGolfer + pictures::kPuttingStance, hole.teeX, hole.teeZ,
        kGolferHeight, kGolferScaleLimit);
    // Minimum and maximum are both 1.0, which leaves the golfer's scale no room to vary.
    m_golfer->setMaxScale(kGolferScaleLimit);
    m_golfer->m_shadow = 1;

    // The shift turns whole map pixels into fixed point. This comes before the scenery, whose
    // offsets are turned by the view's rotation.
    setUpShot(hole.aimX << 15, hole.aimZ << 15);

    for (const Scenery& s : kScenery) {
        if (s.course == m_course)
            addSceneryObject(s.picture, s.dx, s.dz, s.height, 1, s.shadow);
    }
    // The golfer's swing and putt are decoded while the view is wiped in and
    // aimed.
    decodeGolferAhead();
}

// Goes through the whole table whatever the current course, so a picture used by two rows is asked
// for twice. Ground kinds double as picture numbers.
void Golf::decodeCoursePictures()
{
    for (const Scenery& s : kScenery)
        m_pictures->loadPicture(s.picture);
    for (int32_t kind = kRoughKind; kind <= kLastGroundKind; ++kind)
        m_pictures->loadPicture(kind);
}

const HolePositions& Golf::holeRow()
{
    return holePositions(courseRow(m_course), m_holesPlayed);
}

void Golf::loadHoleFile(Ref<String> name)
{
    if (name->equals(m_holeFile))
        return;
    m_holeFile = name;
    Ref<VpolyTerrain> terrain = m_terrain;
    // One terrain object serves the whole game. It leaves the old map here because it becomes the
    // child of a new one below.
    if (!terrain)
        terrain = create<VpolyTerrain>();
    else
        terrain->removeFromParent();
    m_ball->setTerrain(terrain);
    // Gravity is a static of Vphob, shared by its objects rather than set per ball.
    Vphob::g = stroke::kGravity;
    m_terrain = terrain;
    m_terrainView->m_terrain = terrain;
    m_terrainView->m_groundPictures = m_pictures;
    terrain->setDepth(kViewDepth);
    // This frame is long enough as it is.
    m_aheadPaused = 1;
    // The order matters: the shapes must be there before their ground kinds are applied, and the
    // height map before placeObject asks for heights.
    loadHoleShapes(*m_holeReader, terrain, name);
    // Ground outside the map is water when the file has any, else the
    // region of no fill (the course's default ground).
    m_terrainView->m_waterIndex = applyGroundKinds(*terrain, m_course, m_pictures, 0);
    terrain->makeHeightMap();
    m_courseView = create<Vsprite>();
    m_courseView->setDepth(kViewDepth);
    terrain->setScale(fx::kOne);
    m_courseView->add(terrain);
    // On a 240 x 320 screen this is 64 * 320 = 20480, or 0.625, and 512 * 0.625 fills the 320
    // pixels.
    m_courseView->setScale(kMapScalePerPixel * std::max(m_width, m_height));
}

// The terrain itself is kept. Its name must still be cleared, because loadHoleFile binds the
// terrain to the view only after its test for an unchanged name; otherwise the new view would be
// left without ground.
void Golf::makeTerrainView()
{
    if (m_terrainView) {
        // Its sprites hold it as their parent: let them go with it.
        m_terrainView->removeAll();
        m_terrainView->removeFromParent();
        m_terrainView->freeBuffer();
    }
    m_terrainView = create<Vterrain>(m_width, m_height);
    // The next setUpHole loads the file again and binds the new view.
    m_holeFile = nullptr;
    setUpView();
    m_terrainView->setDepth(kViewDepth);
}

void Golf::placeObject(Ref<Vsprite> sprite, int32_t picture, int32_t x, int32_t z, int32_t height, int32_t minScale)
{
    sprite->setPicture(m_pictures, picture);
    // Read after setPicture, which determines it. The two shifts below cancel out, so the scale is
    // height / pictureHeight: a flag of 65532 units with a 40-pixel picture gets 1638, about 0.05.
    // A picture without height gets scale 0 instead of a division by zero.
    int32_t pictureHeight = sprite->m_height;
    // The picture stands height world units tall.
    sprite->setScale(pictureHeight > 0 ? int32_t((int64_t(height) << 15) / (int64_t(pictureHeight) << 15)) : 0);
    sprite->setMinScale(minScale);
    sprite->setWorld(x, m_terrain ? m_terrain->heightAt(x, z) : 0, z);
    m_terrainView->add(sprite);
}

Ref<Vsprite> Golf::addGroundObject(int32_t picture, int32_t x, int32_t z, int32_t height, int32_t minScale)
{
    Ref<Vsprite> sprite = create<Vsprite>();
    placeObject(sprite, picture, x << 15, z << 15, height, minScale);
    return sprite;
}

Ref<Vsprite> Golf::addSceneryObject(
    int32_t picture, int32_t dx, int32_t dz, int32_t height, int32_t minScale, bool shadow)
{
    Ref<Vsprite> sprite = create<Vsprite>();
    // The origin is the ball's sprite, not m_ball, so that sprite must already be placed.
    int32_t x = m_ballSprite->m_worldX + m_terrainView->rotateX(dx, dz);
    int32_t z = m_ballSprite->m_worldZ + m_terrainView->rotateZ(dx, dz);
    placeObject(sprite, picture, x, z, height, minScale);
    sprite->m_shadow = shadow ? 1 : 0;
    return sprite;
}

// The map is flat: callers pass the course's z as y, and no ground height is looked up. Positions
// are in the parent's own pixels, so markers follow its scrolling and zoom.
Ref<Vsprite> Golf::addMapMarker(
    Ref<Vsprite> parent, int32_t picture, int32_t x, int32_t y, int32_t tag, int32_t minScale)
{
    Ref<Vsprite> sprite = create<Vsprite>();
    sprite->setPicture(m_pictures, picture);
    sprite->setPosition(x, y);
    sprite->setTag(tag);
    sprite->setMinScale(minScale);
    parent->add(sprite);
    return sprite;
}
