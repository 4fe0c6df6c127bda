#pragma once

#include "course/TextureForms.h"
#include "course/VpolyTerrain.h"
#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "sprites/Viewport.h"

#include <cstdint>
#include <memory>

class Vilib;
struct RayTables;

// The perspective view of a hole: a viewport that draws the terrain as seen
// from a camera standing on the course, with a graded sky above it, by
// marching one ray per screen column across the height grid, and places its
// child sprites (ball, flag, scenery) by perspective projection with a focal
// length of 512 pixels and per-pixel depth, so hills hide what lies behind.
//
// World units: x and z in map pixels, height y in the same unit, all fixed
// point. The camera is the view's world position (m_worldX, m_worldY,
// m_worldZ) and m_heading (1/32768 turn); one forward unit moves by
// (sin h, -cos h) in (x, z), so heading 0 looks toward smaller z.
//
// Every landscape pixel carries a depth in its top byte: the ray's distance
// in base steps / 32 (0 near .. 255 far), half the distance in map pixels.
class Vterrain : public Viewport {
public:
    // A view of the game's pixel size, with its own pixel buffer; heading 0.
    Vterrain(int32_t width, int32_t height);
    ~Vterrain() override;

    // Landscape (into the own buffer when the camera changed, copied from it)
    // then the sprites, clipped to the rectangle.
    void draw(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
        int32_t bottom) override;
    // A changed camera redraws the whole view and projects every child; with
    // the camera still, only children whose world position or picture changed.
    void renderChangeDetect(int32_t originX, int32_t originY, int32_t parentScale) override;

    // Draws the children's pictures depth tested, with ground shadows.
    virtual void renderSprites(
        IntArray& pixels, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The ray caster; stride is the screen width used for the rays' centre.
    virtual void renderLandscape(
        IntArray& pixels, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual int32_t getHeading();
    // Turns the camera toward the ground point (x, z).
    virtual void faceToward(int32_t x, int32_t z);
    // Moves the camera along its heading (fixed-point distance).
    virtual void moveForward(int32_t distance);
    // Full landscape drawing into the own buffer when the camera changed.
    virtual void renderIfChanged();
    // The offset (x, z) turned by the heading: x * cos - z * sin.
    virtual int32_t rotateX(int32_t x, int32_t z);
    // z * cos + x * sin.
    virtual int32_t rotateZ(int32_t x, int32_t z);
    virtual void setHeading(int32_t angle);
    // Camera height = ground height under the camera + height (when a terrain
    // is bound).
    virtual void setEyeHeight(int32_t height);
    virtual void setSkyRows(int32_t row);
    // Places a child on the screen from its world position.
    virtual void projectSprite(Ref<Vsprite> sprite);
    // Keeps the camera at least 4.0 above the ground; the ground height.
    virtual int32_t keepAboveGround();
    // One sky colour per screen row: top colour blended to the bottom colour
    // down to the horizon + 9, bottom colour below.
    virtual void makeSky(int32_t topColor, int32_t bottomColor);
    // Moves the camera to (x, ground height + height offset, z).
    virtual void placeOnGround(int32_t x, int32_t heightOffset, int32_t z);

    Ref<VpolyTerrain> m_terrain;
    int32_t m_heading;
    int32_t m_cos;
    int32_t m_sin;
    int32_t m_horizon;
    Ref<Vilib> m_groundPictures;
    uint8_t m_render;
    IntArray m_sky;
    ShortArray m_topRow;
    int32_t m_waterIndex;

private:
    // Room for the ground hits of one column's ray, and the ray caster's
    // tables (made at the first drawing).
    IntArray m_rayHits;
    std::unique_ptr<RayTables> m_rayTables;
    TextureForms m_textureForms;

    int32_t groundHeight(int32_t x, int32_t z);
    void drawSkyOnly(IntArray& pixels, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom);
};
