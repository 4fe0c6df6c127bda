// holeview: renders a hole file's perspective view to a PNG, as the game
// shows it, with the game's own shape reader, terrain, view and pictures.

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "course/Vswf.h"
#include "course/Vterrain.h"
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

constexpr int32_t kOne = 32768;
constexpr int32_t kCameraBack = 371348; // the camera stands 11.33 yards behind the ball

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

int32_t fixedOf(double value) { return int32_t(std::lround(value * kOne)); }

struct SpriteSpec {
    int32_t picture;
    int32_t x, z, height;
    bool shadow;
};

// Eye height and horizon of the aiming screen for a screen height (text key bars).
void viewForHeight(int32_t h, int32_t& eye, int32_t& skyRows)
{
    if (h >= 401) {
        eye = 218440;
        skyRows = h - 380;
    } else if (h >= 294) {
        eye = 141986;
        skyRows = h - 220;
    } else if (h >= 161) {
        eye = 101028;
        skyRows = h - 160;
    } else {
        eye = 81915;
        skyRows = std::max(h - 128, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("holeview", kUsage, argc, argv);
    std::string data = ".", hole, out;
    int32_t course = 0, holeIndex = -1;
    int32_t width = 240, height = 320;
    bool haveCamera = false, haveToward = false, haveEye = false, haveSky = false;
    int32_t camX = 0, camZ = 0, towardX = 0, towardZ = 0, heading = 0, eye = 0, skyRows = 0;
    std::vector<SpriteSpec> sprites;
    while (args.next()) {
        if (args.option("--data")) {
            data = args.text();
        } else if (args.option("--hole")) {
            hole = args.text();
        } else if (args.option("--out")) {
            out = args.text();
        } else if (args.option("--course")) {
            course = args.integer();
        } else if (args.option("--hole-index")) {
            holeIndex = args.integer();
        } else if (args.option("--camera", 2)) {
            camX = fixedOf(args.number()), camZ = fixedOf(args.number()), haveCamera = true;
        } else if (args.option("--heading")) {
            heading = args.integer();
        } else if (args.option("--toward", 2)) {
            towardX = fixedOf(args.number()), towardZ = fixedOf(args.number()), haveToward = true;
        } else if (args.option("--eye")) {
            eye = fixedOf(args.number()), haveEye = true;
        } else if (args.option("--size", 2)) {
            width = args.integer(), height = args.integer();
        } else if (args.option("--sky-rows")) {
            skyRows = args.integer(), haveSky = true;
        } else if (args.option("--sprite", 4)) {
            SpriteSpec s { args.integer(), 0, 0, 0, false };
            s.x = fixedOf(args.number()), s.z = fixedOf(args.number()), s.height = fixedOf(args.number());
            sprites.push_back(s);
        } else {
            args.unknown();
        }
    }
    if (args.stopped())
        return args.status();
    if (course < 0 || course > 2 || holeIndex > 17 || width < 16 || height < 16 || width > 2048 || height > 2048) {
        std::fprintf(stderr, "holeview: course 0..2, hole index 0..17, size 16..2048\n");
        return 2;
    }
    if (holeIndex >= 0 && hole.empty())
        hole = std::string(kCourseFilePrefixes[course]) + kHoleFileNames[holeIndex / kHolesPerFile];
    if (hole.empty() || out.empty())
        return args.usageError();
    if (!setProgramDirectory(data.c_str())) {
        std::fprintf(stderr, "holeview: data directory path too long\n");
        return 2;
    }

    Ref<Vilib> pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
    if (pictures->m_count == 0)
        std::fprintf(stderr, "holeview: no picture library golf0.bin in %s: ground drawn grey\n", data.c_str());
    Ref<VpolyTerrain> terrain = create<VpolyTerrain>();
    Ref<Vswf> reader = create<Vswf>();
    Ref<String> name = String::copyOf(hole.c_str(), int32_t(hole.size()));
    loadHoleShapes(*reader, terrain, name);
    int32_t water = applyGroundKinds(*terrain, course, pictures, 0);
    terrain->makeHeightMap();

    Ref<Vterrain> view = create<Vterrain>(width, height);
    view->m_terrain = terrain;
    view->m_groundPictures = pictures;
    view->m_waterIndex = water;
    int32_t defaultEye, defaultSky;
    viewForHeight(height, defaultEye, defaultSky);
    view->setSkyRows(haveSky ? skyRows : defaultSky);
    view->makeSky(int32_t(0xFF005995), int32_t(0xFF3399FF));

    if (holeIndex >= 0) {
        // As a shot is set up: camera on the ball, turned toward the aiming
        // point, lifted to the eye height and moved back behind the ball.
        const HolePositions& p = holePositions(course, holeIndex);
        int32_t teeX = p.teeX * kOne, teeZ = p.teeZ * kOne;
        view->setWorld(teeX, 0, teeZ);
        view->faceToward(p.aimX * kOne, p.aimZ * kOne);
        view->setEyeHeight(haveEye ? eye : defaultEye);
        view->moveForward(-kCameraBack);
        sprites.push_back({ 25, p.cupX * kOne, p.cupZ * kOne, 65532, true });
        sprites.push_back({ 30, teeX, teeZ, 3640, false });
        sprites.push_back({ 32, teeX, teeZ, 65532, true });
    } else {
        if (!haveCamera) {
            std::fprintf(stderr, "holeview: give --camera X Z or --hole-index H\n");
            return 2;
        }
        view->placeOnGround(camX, haveEye ? eye : defaultEye, camZ);
        if (haveToward)
            view->faceToward(towardX, towardZ);
        else
            view->setHeading(heading);
    }

    for (const SpriteSpec& s : sprites) {
        if (s.picture < 0 || s.picture >= pictures->m_count || !pictures->getPicture(s.picture))
            continue;
        Ref<Vsprite> sprite = create<Vsprite>();
        sprite->setPicture(pictures, s.picture);
        // Stands the picture height world units tall, as hole loading does.
        int32_t pictureHeight = std::max<int32_t>(pictures->getPicture(s.picture)->m_height, 1);
        sprite->setScale(int32_t((int64_t(s.height) << 15) / (int64_t(pictureHeight) << 15)));
        sprite->setWorld(s.x, terrain->heightAt(s.x, s.z), s.z);
        sprite->m_shadow = s.shadow ? 1 : 0;
        view->add(sprite);
    }

    IntArray frame = allocInt(width * height);
    view->renderChangeDetect(0, 0, kOne);
    view->draw(frame, width, height, 0, 0, width, height);
    std::string error;
    if (!hostio::writePng(out, hostio::imageFromFrame(frame.data(), width, height), error)) {
        std::fprintf(stderr, "holeview: %s\n", error.c_str());
        return 1;
    }
    std::printf("camera %.2f %.2f %.2f heading %d horizon %d\n", view->m_worldX / 32768.0, view->m_worldY / 32768.0,
        view->m_worldZ / 32768.0, int(view->getHeading()), int(view->m_horizon));
    return 0;
}
