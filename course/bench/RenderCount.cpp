// Renders the perspective landscape of a varied terrain a fixed number of
// times, for counting executed instructions (callgrind on the host, qemu's
// instruction trace on the ARM build). Prints the pixel count rendered.

#include "course/Vterrain.h"
#include "course/tests/TestScenes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    constexpr int32_t kOne = 32768;
    int32_t width = argc > 1 ? std::atoi(argv[1]) : 240;
    int32_t height = argc > 2 ? std::atoi(argv[2]) : 320;
    int32_t frames = argc > 3 ? std::atoi(argv[3]) : 1;
    if (width < 16 || height < 16 || width > 1024 || height > 1024 || frames < 1) {
        std::fprintf(stderr, "usage: render_count [WIDTH HEIGHT FRAMES]\n");
        return 2;
    }
    std::string dir = std::filesystem::temp_directory_path().string() + "/fernhill-render-count";
    std::filesystem::create_directories(dir);
    Ref<Vilib> pictures = writeFlatLibrary(dir, "count");
    int32_t water = 0;
    Ref<VpolyTerrain> terrain = makeVariedTerrain(pictures, 7, &water);
    Ref<Vterrain> view = create<Vterrain>(width, height);
    view->m_terrain = terrain;
    view->m_groundPictures = pictures;
    view->m_waterIndex = water;
    view->setSkyRows(height - 220 > 0 ? height - 220 : height / 3);
    view->makeSky(int32_t(0xFF005995), int32_t(0xFF3399FF));
    view->placeOnGround(256 * kOne, 141986, 470 * kOne);
    view->faceToward(256 * kOne, 60 * kOne);
    // A first render decodes the ground pictures; the counted ones follow.
    view->renderLandscape(view->m_pixels, width, 0, 0, width, height);
    for (int32_t f = 0; f < frames; ++f) {
        view->setHeading(view->getHeading() + 64);
        // A full redraw: the previous top rows must not spare any column.
        for (int32_t c = 0; c < width; ++c)
            view->m_topRow[c] = 0;
        view->renderLandscape(view->m_pixels, width, 0, 0, width, height);
    }
    std::printf("%d pixels x %d frames\n", int(width * height), int(frames));
    return 0;
}
