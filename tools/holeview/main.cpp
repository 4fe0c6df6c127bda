// holeview: renders a hole file's perspective view to a PNG, as the game
// shows it, with the game's own shape reader, terrain, view and pictures.

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "course/Vswf.h"
#include "course/Vterrain.h"
#include "game/Golf.h"
#include "game/Pictures.h"
#include "game/TextBarView.h"
#include "hostio/CommandLine.h"
#include "hostio/Png.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixed point with 15 fraction bits: one map pixel or world unit is 32768, so 1.5 is stored as
// 49152.
constexpr int32_t kOne = 32768;

const char kUsage[] = "usage: holeview --data DIR --hole NAME --out FILE.png [options]\n"
                      "       holeview --data DIR --course C --hole-index H --out FILE.png [options]\n"
                      "Renders the perspective view of a hole file (a shape file in DIR) to a PNG.\n"
                      "  --data DIR          program directory holding the hole files and golf*.bin\n"
                      "  --hole NAME         hole file name, e.g. c0_holes_1-3\n"
                      "  --course C          course 0..2 (ground kinds; with --hole-index also the file)\n"
                      "  --hole-index H      0..17: stand behind the tee aimed at the first aiming point\n"
                      "  --camera X Z        camera position in map pixels (may be fractional)\n"
                      "  --heading A         heading in 1/32768 turn (0 looks toward smaller z)\n"
                      "  --toward X Z        face this ground point instead of --heading\n"
                      "  --eye H             eye height above the ground, map pixels (default by screen height)\n"
                      "  --size W H          screen size (default 240 320)\n"
                      "  --sky-rows R        horizon row (default by screen height)\n"
                      "  --sprite P X Z HEIGHT   a sprite of picture P standing at (X, Z), HEIGHT units tall\n"
                      "                      (repeatable; with --hole-index the flag, ball and golfer are added)\n";

// Rounds to the nearest step instead of cutting off: 0.5 gives 16384 and -1.25 gives -40960. The
// result fits 32 bits for magnitudes below 65536.
int32_t fixedOf(double value) { return int32_t(std::lround(value * kOne)); }

// A sprite still to be made. Position and height are fixed point and picture is an index into the
// library. There is no y, because addSprites takes it from the ground at (x, z).
struct SpriteSpec {
    int32_t picture;
    int32_t x, z, height;
    bool shadow;
};

// What the command line asks for.
struct Options {
    // An empty hole name is filled in from course and holeIndex if it can be; a negative holeIndex
    // means that no hole was chosen.
    std::string data = ".", hole, out;
    int32_t course = 0, holeIndex = -1;
    int32_t width = 240, height = 320;
    // These flags tell an option that was given from one left out, since 0 is a valid coordinate,
    // eye height or horizon row.
    bool haveCamera = false, haveToward = false, haveEye = false, haveSky = false;
    int32_t camX = 0, camZ = 0, towardX = 0, towardZ = 0, heading = 0, eye = 0, skyRows = 0;
    std::vector<SpriteSpec> sprites;
};

// Reads the options; -1 when the work may start, else the exit status.
int parseOptions(int argc, char** argv, Options& o)
{
    hostio::CommandLine args("holeview", kUsage, argc, argv);
    // A repeated option replaces its earlier value, except --sprite, which adds to the list.
    while (args.next()) {
        if (args.option("--data")) {
            o.data = args.text();
        } else if (args.option("--hole")) {
            o.hole = args.text();
        } else if (args.option("--out")) {
            o.out = args.text();
        } else if (args.option("--course")) {
            o.course = args.integer();
        } else if (args.option("--hole-index")) {
            o.holeIndex = args.integer();
        } else if (args.option("--camera", 2)) {
            // The comma operator runs left to right, so X is taken from the command line before Z.
            // As two arguments of one call the reads would have no fixed order.
            o.camX = fixedOf(args.number()), o.camZ = fixedOf(args.number()), o.haveCamera = true;
        } else if (args.option("--heading")) {
            o.heading = args.integer();
        } else if (args.option("--toward", 2)) {
            o.towardX = fixedOf(args.number()), o.towardZ = fixedOf(args.number()), o.haveToward = true;
        } else if (args.option("--eye")) {
            o.eye = fixedOf(args.number()), o.haveEye = true;
        } else if (args.option("--size", 2)) {
            o.width = args.integer(), o.height = args.integer();
        } else if (args.option("--sky-rows")) {
            o.skyRows = args.integer(), o.haveSky = true;
        } else if (args.option("--sprite", 4)) {
            // The picture number is read first; the three measures follow in statement order,
            // matching P X Z HEIGHT on the command line.
            SpriteSpec s { args.integer(), 0, 0, 0, false };
            s.x = fixedOf(args.number()), s.z = fixedOf(args.number()), s.height = fixedOf(args.number());
            o.sprites.push_back(s);
        } else {
            args.unknown();
        }
    }
    if (args.stopped())
        return args.status();
    // A negative hole index passes, as it stands for "not given". The course and the upper index
    // limit must be checked before the table lookups below, and the size limit keeps the frame at
    // no more than 2048 * 2048 pixels.
    if (o.course < 0 || o.course > 2 || o.holeIndex > 17 || o.width < 16 || o.height < 16 || o.width > 2048
        || o.height > 2048) {
        std::fprintf(stderr, "holeview: course 0..2, hole index 0..17, size 16..2048\n");
        return 2;
    }
    // A name given with --hole wins over the derived one, but the hole index still decides where
    // the camera stands.
    if (o.holeIndex >= 0 && o.hole.empty())
        o.hole = std::string(kCourseFilePrefixes[o.course]) + kHoleFileNames[o.holeIndex / kHolesPerFile];
    if (o.hole.empty() || o.out.empty())
        return args.usageError();
    return -1;
}

// The hole file's terrain with the course's ground kinds, as hole loading
// makes it; water: the region index of water.
Ref<VpolyTerrain> loadTerrain(const Options& o, Ref<Vilib> pictures, int32_t& water)
{
    // Order matters: the shapes are read first, the ground kinds are then applied to them, and the
    // height map is made last, before addSprites asks the terrain for heights.
    Ref<VpolyTerrain> terrain = create<VpolyTerrain>();
    Ref<Vswf> reader = create<Vswf>();
    Ref<String> name = String::copyOf(o.hole.c_str(), int32_t(o.hole.size()));
    loadHoleShapes(*reader, terrain, name);
    water = applyGroundKinds(*terrain, o.course, pictures, 0);
    terrain->makeHeightMap();
    return terrain;
}

// Places the camera: behind the tee as a shot is set up (adding the flag,
// ball and golfer), or where the options say. False when they say nowhere.
bool placeCamera(Vterrain& view, Options& o, int32_t defaultEye)
{
    // A hole index takes precedence: --camera, --toward and --heading are then ignored, while
    // --eye still counts.
    if (o.holeIndex >= 0) {
        // Camera on the ball, turned toward the aiming point, lifted to the
        // eye height and moved back behind the ball.
        const HolePositions& p = holePositions(o.course, o.holeIndex);
        int32_t teeX = p.teeX * kOne, teeZ = p.teeZ * kOne;
        view.setWorld(teeX, 0, teeZ);
        // Facing follows setWorld because the direction is taken from where the camera stands, and
        // the step back follows facing because it runs along the heading.
        view.faceToward(p.aimX * kOne, p.aimZ * kOne);
        view.setEyeHeight(o.haveEye ? o.eye : defaultEye);
        view.moveForward(-Golf::kCameraBack);
        // These join the sprites from the command line, which is why the options are not const
        // here and why addSprites has to run after this method.
        o.sprites.push_back({ pictures::kFlag, p.cupX * kOne, p.cupZ * kOne, Golf::kFlagHeight, true });
        o.sprites.push_back({ pictures::kBall, teeX, teeZ, Golf::kBallHeight, false });
        o.sprites.push_back({ pictures::kMaleGolfer, teeX, teeZ, Golf::kGolferHeight, true });
        return true;
    }
    if (!o.haveCamera)
        return false;
    // The position is set before turning, as --toward needs a point to look from. --toward beats
    // --heading; with neither, the heading stays 0 and the view looks toward smaller z.
    view.placeOnGround(o.camX, o.haveEye ? o.eye : defaultEye, o.camZ);
    if (o.haveToward)
        view.faceToward(o.towardX, o.towardZ);
    else
        view.setHeading(o.heading);
    return true;
}

// Each sprite standing its height in world units tall, as hole loading does.
void addSprites(Vterrain& view, VpolyTerrain& terrain, Ref<Vilib> pictures, const std::vector<SpriteSpec>& sprites)
{
    for (const SpriteSpec& s : sprites) {
        // Numbers outside the library and pictures it cannot supply are skipped without a message.
        // With an empty library that drops all sprites, and the terrain is still drawn.
        if (s.picture < 0 || s.picture >= pictures->m_count || !pictures->getPicture(s.picture))
            continue;
        Ref<Vsprite> sprite = create<Vsprite>();
        sprite->setPicture(pictures, s.picture);
        // The lower bound of 1 keeps the division below from dividing by zero.
        int32_t pictureHeight = std::max<int32_t>(pictures->getPicture(s.picture)->m_height, 1);
        // The scale is world units per picture pixel in fixed point. A height of 16 units (524288)
        // and a picture 32 pixels tall give 524288 / 32 = 16384, a scale of one half. The shifted
        // height would overflow 32 bits, hence the 64-bit arithmetic.
        sprite->setScale(int32_t((int64_t(s.height) << 15) / (int64_t(pictureHeight) << 15)));
        // The sprite's base is put at the terrain's height under it, so it follows slopes.
        sprite->setWorld(s.x, terrain.heightAt(s.x, s.z), s.z);
        sprite->m_shadow = s.shadow ? 1 : 0;
        view.add(sprite);
    }
}

// Renders the view as the game does and writes the PNG; the exit status.
int renderHole(Options o)
{
    // Takes its own copy of the options, since placeCamera adds sprites to it. The directory must
    // be set before the picture library and the hole file are opened. Unusable input returns 2, a
    // PNG that cannot be written returns 1.
    if (!setProgramDirectory(o.data.c_str())) {
        std::fprintf(stderr, "holeview: data directory path too long\n");
        return 2;
    }
    Ref<Vilib> pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
    if (pictures->m_count == 0)
        std::fprintf(stderr, "holeview: no picture library golf0.bin in %s: ground drawn grey\n", o.data.c_str());
    int32_t water = 0;
    Ref<VpolyTerrain> terrain = loadTerrain(o, pictures, water);

    Ref<Vterrain> view = create<Vterrain>(o.width, o.height);
    view->m_terrain = terrain;
    view->m_groundPictures = pictures;
    view->m_waterIndex = water;
    // One layout, chosen by the screen height, supplies both the default horizon row and the
    // default eye height; --sky-rows and --eye replace them separately.
    const TextBarView aiming = textBarView(o.height);
    view->setSkyRows(o.haveSky ? o.skyRows : aiming.skyRows);
    view->makeSky(Golf::kSkyTop, Golf::kSkyBottom);
    // The terrain is already attached to the view at this point, because eye heights are measured
    // from the ground.
    if (!placeCamera(*view, o, aiming.eyeHeight)) {
        std::fprintf(stderr, "holeview: give --camera X Z or --hole-index H\n");
        return 2;
    }
    addSprites(*view, *terrain, pictures, o.sprites);

    // One int per pixel, row after row at the full screen width. The view is rendered before draw
    // fills this array, and the PNG is made from it.
    IntArray frame = allocInt(o.width * o.height);
    view->renderChangeDetect(0, 0, kOne);
    view->draw(frame, o.width, o.height, 0, 0, o.width, o.height);
    std::string error;
    if (!hostio::writePng(o.out, hostio::imageFromFrame(frame.data(), o.width, o.height), error)) {
        std::fprintf(stderr, "holeview: %s\n", error.c_str());
        return 1;
    }
    // Position is printed in map pixels and heading in the unit of --heading, so a view set up by
    // --hole-index can be closely repeated with --camera and --heading. The middle number is the
    // camera's world height, whereas --eye counts from the ground.
    std::printf("camera %.2f %.2f %.2f heading %d horizon %d\n", view->m_worldX / 32768.0, view->m_worldY / 32768.0,
        view->m_worldZ / 32768.0, int(view->getHeading()), int(view->m_horizon));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int status = parseOptions(argc, argv, options);
    // Only a negative status lets rendering start; 0 and above is already the exit status.
    return status >= 0 ? status : renderHole(options);
}
