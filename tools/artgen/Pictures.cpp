/*
 * Builds the picture table, pairing each number, file name and size with a callback that draws it.
 * Nothing is drawn here: the callbacks run when a caller invokes them with a canvas, which should
 * have the size listed in the same entry.
 */
#include "tools/artgen/Pictures.h"

#include <cstdio>

#include "tools/artgen/Golfer.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Scenery.h"
#include "tools/artgen/Textures.h"
#include "tools/artgen/Title.h"

#ifndef ARTGEN_FONT_FILE
// Used only when the build does not define the font path itself.
#define ARTGEN_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace artgen {

namespace {

// Indexed by ground kind. Kinds start at 1, so slot 0 is an unused placeholder.
const char* const kGroundNames[12] = { "", "rough", "fairway", "water", "putting", "hardpan", "bunker", "desert-sand",
    "wildflowers", "meadow", "heather", "moor-grass" };

// Pads the number to two digits so that names sort in number order: 7 and "desert-sand" give
// "07-desert-sand.png".
std::string numbered(int n, const std::string& name)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d-", n);
    return buffer + name + ".png";
}

} // namespace

std::vector<PictureEntry> allPictures()
{
    std::vector<PictureEntry> list;
    auto add = [&](int n, const std::string& name, int w, int h, std::function<void(Canvas&)> draw) {
        list.push_back({ n, numbered(n, name), w, h, std::move(draw) });
    };
    add(0, "title", 160, 96, [](Canvas& c) { drawTitle(c, ARTGEN_FONT_FILE); });
    for (int kind = 1; kind <= 11; ++kind) {
        // kind is captured by value because the callback runs after the loop variable is gone.
        add(kind, kGroundNames[kind], kTextureSize, kTextureSize, [kind](Canvas& c) { drawGroundTexture(kind, c); });
    }
    add(12, "arrow-right", 10, 12, [](Canvas& c) { drawArrow(Arrow::Right, c); });
    add(13, "arrow-left", 10, 12, [](Canvas& c) { drawArrow(Arrow::Left, c); });
    add(14, "arrow-up", 12, 10, [](Canvas& c) { drawArrow(Arrow::Up, c); });
    add(15, "arrow-down", 12, 10, [](Canvas& c) { drawArrow(Arrow::Down, c); });
    add(16, "key-swing", 40, 40, [](Canvas& c) { drawKeyIcon(16, c); });
    add(17, "key-menu", 40, 40, [](Canvas& c) { drawKeyIcon(17, c); });
    add(18, "close", 12, 12, [](Canvas& c) { drawCloseMark(c); });
    add(19, "key-club", 40, 40, [](Canvas& c) { drawKeyIcon(19, c); });
    add(20, "key-map", 40, 40, [](Canvas& c) { drawKeyIcon(20, c); });
    add(21, "key-zoom-out", 40, 40, [](Canvas& c) { drawKeyIcon(21, c); });
    add(22, "key-zoom-in", 40, 40, [](Canvas& c) { drawKeyIcon(22, c); });
    add(23, "button-narrow", 64, 20, [](Canvas& c) { drawButton(c); });
    add(24, "button-wide", 140, 20, [](Canvas& c) { drawButton(c); });
    add(25, "flag", 24, 64, [](Canvas& c) { drawFlag(c); });
    add(26, "tree-parkland", 96, 128, [](Canvas& c) { drawParklandTree(c); });
    add(27, "tree-moor", 96, 128, [](Canvas& c) { drawMoorTree(c); });
    add(28, "palm", 96, 128, [](Canvas& c) { drawPalm(c); });
    add(29, "cactus", 40, 64, [](Canvas& c) { drawCactus(c); });
    add(30, "ball", 8, 8, [](Canvas& c) { drawBall(c); });
    add(31, "ball-shadow", 8, 4, [](Canvas& c) { drawBallShadow(c); });
    for (int g = 0; g < 2; ++g) {
        Golfer golfer = g ? Golfer::Female : Golfer::Male;
        const char* who = g ? "female" : "male";
        for (int f = 0; f < kGolferFrames; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "golfer-%s-%02d", who, f);
            // The male frames take 32 to 54 and the female ones 55 to 77. The 23 here is the frame
            // count, so it must change together with kGolferFrames or numbers would collide or
            // leave gaps.
            add(32 + 23 * g + f, name, kGolferWidth, kGolferHeight,
                [golfer, f](Canvas& c) { drawGolferFrame(golfer, f, c); });
        }
    }
    return list;
}

} // namespace artgen
