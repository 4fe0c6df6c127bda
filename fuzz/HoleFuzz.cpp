// Hole shape files through the whole hole pipeline, as hole loading runs it:
// the input is read as a course's hole file into a terrain with the game's
// sizes, its colours become ground kinds, the height map is built, heights
// and lies are looked up, and the overhead map and a small perspective view
// are drawn, the view from the tee of each of the file's three holes and from
// one camera the input places anywhere, on and off the map.

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "course/Vswf.h"
#include "course/Vterrain.h"
#include "fuzz/FuzzFiles.h"
#include "runtime/Fixed.h"
#include "sprites/Vilib.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kViewW = 48;
constexpr int32_t kViewH = 64;
// Ground pictures by kind (numbers 1..11): 64 x 64 run-coded textures.
constexpr int32_t kGroundPictures = 12;
constexpr int32_t kTexture = 64;
constexpr int32_t kCameraBack = 371348; // behind the ball, as a shot is set up

void putNumber(std::vector<uint8_t>& out, uint32_t v)
{
    if (v >= 128)
        out.push_back(uint8_t(128 | (v >> 7)));
    out.push_back(uint8_t(v & 127));
}

// A small picture library of textures: three colours of its own per picture,
// then a pattern of them taken from the colour history.
Ref<Vilib> groundPictures()
{
    static Ref<Vilib> library;
    if (library)
        return library;
    std::vector<uint8_t> bytes;
    putNumber(bytes, kGroundPictures);
    putNumber(bytes, 0); // no JPEG pictures
    for (int32_t n = 0; n < kGroundPictures; ++n) {
        std::vector<uint8_t> codes;
        for (int32_t k = 0; k < 3; ++k) {
            uint32_t color = uint32_t(n * 2731 + k * 9001) & 0x7FFF;
            codes.push_back(uint8_t(color >> 8));
            codes.push_back(uint8_t(color));
        }
        for (int32_t i = 3; i < kTexture * kTexture; ++i)
            codes.push_back(uint8_t(150 + (i * 7 + i / kTexture) % 3));
        putNumber(bytes, 'r');
        putNumber(bytes, kTexture);
        putNumber(bytes, kTexture);
        putNumber(bytes, 0);
        putNumber(bytes, 0);
        putNumber(bytes, uint32_t(codes.size()));
        bytes.insert(bytes.end(), codes.begin(), codes.end());
    }
    fuzz::writeProgramFile("ground0.bin", bytes.data(), bytes.size());
    library = create<Vilib>(Ref<Vdisplay>(), str("ground"));
    return library;
}

// The overhead map scaled to the frame and magnified past 2x (filtered).
void drawOverhead(VpolyTerrain& terrain)
{
    constexpr int32_t kSide = 64;
    IntArray frame = allocInt(kSide * kSide);
    struct {
        int32_t x, y, scale;
    } const views[] = { { 0, 0, fx::kOne / 8 }, { -300, -200, 3 * fx::kOne } };
    for (const auto& v : views) {
        terrain.setPosition(v.x, v.y);
        terrain.setScale(v.scale);
        terrain.renderChangeDetect(0, 0, fx::kOne);
        int32_t l = std::max(0, terrain.m_left), t = std::max(0, terrain.m_top);
        int32_t r = std::min(kSide, terrain.m_right), b = std::min(kSide, terrain.m_bottom);
        if (l < r && t < b)
            terrain.draw(frame, kSide, kSide, l, t, r, b);
    }
}

void drawView(Vterrain& view)
{
    IntArray frame = allocInt(kViewW * kViewH);
    view.renderChangeDetect(0, 0, fx::kOne);
    view.draw(frame, kViewW, kViewH, 0, 0, kViewW, kViewH);
}

uint32_t hashOf(const uint8_t* data, size_t size)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Vilib> pictures = groundPictures();
    uint32_t hash = hashOf(data, size);
    int32_t course = int32_t(size % 3);
    int32_t file = int32_t(hash % kHoleFilesPerCourse);
    std::string name = std::string(kCourseFilePrefixes[course]) + kHoleFileNames[file];
    fuzz::writeProgramFile(name.c_str(), data, size);

    Ref<VpolyTerrain> terrain = create<VpolyTerrain>();
    Ref<Vswf> reader = create<Vswf>();
    loadHoleShapes(*reader, terrain, String::copyOf(name.c_str(), int32_t(name.size())));
    int32_t water = applyGroundKinds(*terrain, course, pictures, 0);
    terrain->makeHeightMap();
    for (int32_t z = -8; z <= kMapSize + 8; z += 37)
        for (int32_t x = -8; x <= kMapSize + 8; x += 41) {
            terrain->heightAt(x * fx::kOne, z * fx::kOne);
            terrain->pictureAt(x * fx::kOne, z * fx::kOne);
        }
    drawOverhead(*terrain);

    Ref<Vterrain> view = create<Vterrain>(kViewW, kViewH);
    view->m_terrain = terrain;
    view->m_groundPictures = pictures;
    view->m_waterIndex = water;
    view->setSkyRows(kViewH / 4);
    view->makeSky(int32_t(0xFF005995), int32_t(0xFF3399FF));
    // A ball with its ground shadow on the tee.
    Ref<Vsprite> ball = create<Vsprite>();
    ball->setPicture(pictures, kGreenKind);
    ball->setScale(fx::kOne / 16);
    ball->m_shadow = 1;
    view->add(ball);
    for (int32_t h = 0; h < kHolesPerFile; ++h) {
        const HolePositions& p = holePositions(course, file * kHolesPerFile + h);
        ball->setWorld(p.teeX * fx::kOne, terrain->heightAt(p.teeX * fx::kOne, p.teeZ * fx::kOne), p.teeZ * fx::kOne);
        view->setWorld(p.teeX * fx::kOne, 0, p.teeZ * fx::kOne);
        view->faceToward(p.aimX * fx::kOne, p.aimZ * fx::kOne);
        view->setEyeHeight(141986);
        view->moveForward(-kCameraBack);
        drawView(*view);
    }
    // Anywhere from a map's width outside to inside, any heading and height.
    int32_t x = int32_t(hash & 0x7FF) - 512, z = int32_t((hash >> 11) & 0x7FF) - 512;
    view->placeOnGround(x * fx::kOne, int32_t((hash >> 22) & 0x3F) * fx::kOne, z * fx::kOne);
    view->setHeading(int32_t(hash >> 17) & 0x7FFF);
    view->keepAboveGround();
    drawView(*view);
    view->removeTree();
    return 0;
}
