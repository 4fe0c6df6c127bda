// Renders the perspective landscape a fixed number of times, for counting
// executed instructions (callgrind on the host, qemu's instruction trace on
// the ARM build): over a varied test terrain, or over a real hole file seen
// from its tee with the game's picture library. With "map" first it draws the
// varied terrain's maps instead: the region map through the rasteriser's own
// row fill (edges blended by area) and the textured course map magnified
// four times (bilinear filtered). With "load" first it loads a real hole as
// the game does (shape file, region map, ground kinds, height map and cell
// tables), a fixed number of times. Prints the pixels rendered and a checksum
// of the last frame, or a checksum of the loaded terrain. With "tees" first it
// draws every hole of the three courses from its tee at 240 x 320, each
// measured redraw between two calls of renderCountMark (for the emulator's
// framecount plugin) inside measuredRedraw (for callgrind), and prints a
// checksum of each tee's frame. With "loads" first it loads each of the 18
// hole files once into the terrain of the one before, as the game does,
// each load measured the same way inside measuredLoad.

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "course/Vswf.h"
#include "course/Vterrain.h"
#include "course/tests/TestScenes.h"
#include "runtime/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t kOne = 32768;

// FNV-1a over the pixel words, continuing from sum.
uint32_t checksum(const IntArray& pixels, int32_t count, uint32_t sum = 2166136261u)
{
    for (int32_t i = 0; i < count; ++i)
        sum = (sum ^ uint32_t(pixels[i])) * 16777619u;
    return sum;
}

// The flat test library, in a folder of this process's own (removed at the
// end): counts run side by side must not read each other's half-written file.
class TestLibrary {
public:
    TestLibrary()
        : m_dir(std::filesystem::temp_directory_path() / ("fernhill-render-count-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
        m_pictures = writeFlatLibrary(m_dir.string(), "count");
    }
    ~TestLibrary()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    Ref<Vilib> pictures() const { return m_pictures; }

private:
    std::filesystem::path m_dir;
    Ref<Vilib> m_pictures;
};

// The maps of the varied terrain, drawn frames times after a first drawing
// that decodes the ground pictures; the checksum covers both last drawings.
int drawMaps(int32_t width, int32_t height, int32_t frames)
{
    TestLibrary library;
    Ref<VpolyTerrain> terrain = makeVariedTerrain(library.pictures(), 7, nullptr);
    IntArray regions = allocInt(width * height);
    IntArray textured = allocInt(width * height);
    auto place = [&](int32_t scale) {
        // The map's middle under the screen's middle.
        terrain->setScale(scale);
        terrain->renderChangeDetect(width / 2 - int32_t((int64_t(256) * scale) >> 15),
            height / 2 - int32_t((int64_t(256) * scale) >> 15), kOne);
    };
    auto drawBoth = [&] {
        place(kOne);
        terrain->Vpolyn::draw(regions, width, height, 0, 0, width, height);
        place(4 * kOne);
        terrain->draw(textured, width, height, 0, 0, width, height);
    };
    drawBoth();
    for (int32_t f = 0; f < frames; ++f)
        drawBoth();
    uint32_t sum = checksum(textured, width * height, checksum(regions, width * height));
    std::printf("%d pixels x %d frames, checksum %08x\n", int(width * height), int(frames), unsigned(sum));
    return 0;
}

// A hole of the game's files (relative to the program directory) into a new
// terrain, as the game loads one; the water index.
// With reuse, into the terrain already there (as the game loads a hole
// into the terrain of the one before, with its tables and its grown store).
int32_t loadHole(Ref<VpolyTerrain>& terrain, Ref<Vilib> pictures, int32_t course, int32_t hole, bool reuse = false)
{
    std::string name = std::string(kCourseFilePrefixes[course]) + kHoleFileNames[hole / kHolesPerFile];
    if (!reuse || !terrain)
        terrain = create<VpolyTerrain>();
    loadHoleShapes(*create<Vswf>(), terrain, String::copyOf(name.c_str(), int32_t(name.size())));
    int32_t water = applyGroundKinds(*terrain, course, pictures, 0);
    terrain->makeHeightMap();
    return water;
}

// FNV-1a over bytes, continuing from sum.
uint32_t checksumBytes(const uint8_t* bytes, int32_t count, uint32_t sum)
{
    for (int32_t i = 0; i < count; ++i)
        sum = (sum ^ bytes[i]) * 16777619u;
    return sum;
}

// Loads the hole frames times; the checksum covers what the view and the
// ball read of the last terrain: the crossings of every row, the colour and
// picture tables, the height grid, the outside and highest heights and the
// cell tables of the cells inside the grid (both indexes below 255).
// The checksum of what the view and the ball read of a loaded terrain.
uint32_t terrainChecksum(const VpolyTerrain& t, int32_t water)
{
    uint32_t sum = 2166136261u;
    for (int32_t r = 0; r < t.rowCount(); ++r)
        for (int32_t k = t.rowBegin(r); k < t.rowEnd(r); ++k)
            sum = (sum ^ uint32_t(t.m_edges[k])) * 16777619u;
    for (int32_t i = 0; i < t.m_colors.length(); ++i)
        sum = (((sum ^ uint32_t(t.m_colors[i])) * 16777619u) ^ uint32_t(t.m_pictureOf[i])) * 16777619u;
    sum = checksumBytes(t.m_grid.data(), t.m_grid.length(), sum);
    for (int32_t v : { t.m_outsideHeight, t.m_highestHeight, water })
        sum = (sum ^ uint32_t(v)) * 16777619u;
    for (int32_t j = 0; j < VpolyTerrain::kGridSize - 1; ++j) {
        sum = checksumBytes(t.m_cellMax.data() + j * VpolyTerrain::kGridSize, VpolyTerrain::kGridSize - 1, sum);
        uint8_t calm[VpolyTerrain::kGridSize];
        for (int32_t i = 0; i < VpolyTerrain::kGridSize - 1; ++i)
            calm[i] = t.cellCalm(j * VpolyTerrain::kGridSize + i) ? 1 : 0;
        sum = checksumBytes(calm, VpolyTerrain::kGridSize - 1, sum);
    }
    return sum;
}

// Loads the hole frames times; the checksum covers what the view and the
// ball read of the last terrain: the crossings of every row, the colour and
// picture tables, the height grid, the outside and highest heights and the
// cell tables of the cells inside the grid (both indexes below 255).
int loadHoles(int32_t frames, int32_t course, int32_t hole)
{
    Ref<Vilib> pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
    Ref<VpolyTerrain> terrain;
    int32_t water = 0;
    for (int32_t f = 0; f < frames; ++f)
        water = loadHole(terrain, pictures, course, hole);
    std::printf("hole %d:%d x %d loads, checksum %08x\n", int(course), int(hole), int(frames),
        unsigned(terrainChecksum(*terrain, water)));
    return 0;
}

// The camera where the game puts it for a hole's first stroke: on the tee,
// turned toward the first aiming point, at the 240 x 320 eye height, moved
// back behind the ball.
void placeAtTee(Vterrain& view, int32_t course, int32_t hole)
{
    const HolePositions& p = holePositions(course, hole);
    view.setWorld(p.teeX * kOne, 0, p.teeZ * kOne);
    view.faceToward(p.aimX * kOne, p.aimZ * kOne);
    view.setEyeHeight(141986);
    view.moveForward(-371348);
}

} // namespace

// The stretches an instruction counter measures lie between two calls of
// this marker (the framecount plugin of the emulator counts between them);
// callgrind measures each call of measuredRedraw.
extern "C" __attribute__((noinline)) void renderCountMark() { asm volatile(""); }

extern "C" __attribute__((noinline)) void measuredRedraw(Vterrain& view, int32_t width, int32_t height)
{
    renderCountMark();
    view.renderLandscape(view.m_pixels, width, 0, 0, width, height);
    renderCountMark();
}

extern "C" __attribute__((noinline)) int32_t measuredLoad(
    Ref<VpolyTerrain>& terrain, Ref<Vilib> pictures, int32_t course, int32_t hole)
{
    renderCountMark();
    int32_t water = loadHole(terrain, pictures, course, hole, true);
    renderCountMark();
    return water;
}

namespace {

// Every hole file of the three courses loaded as the game loads it, into
// the terrain of the file before (the first once before, unmeasured): each
// load measured, a line per file with the checksum of its terrain.
int loadEveryFile()
{
    Ref<Vilib> pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
    Ref<VpolyTerrain> terrain;
    loadHole(terrain, pictures, 0, 0, true);
    for (int32_t course = 0; course < kCourseCount; ++course) {
        for (int32_t hole = 0; hole < kHolesPerCourse; hole += kHolesPerFile) {
            int32_t water = measuredLoad(terrain, pictures, course, hole);
            std::printf("load %d:%d checksum %08x\n", int(course), int(hole), unsigned(terrainChecksum(*terrain, water)));
        }
    }
    return 0;
}

// Every hole of every course seen from its tee at 240 x 320: each redraw,
// after a first drawing that decodes the ground pictures, is measured; a
// line per tee with the checksum of its frame.
int drawTees()
{
    constexpr int32_t kWidth = 240, kHeight = 320;
    Ref<Vilib> pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
    Ref<VpolyTerrain> terrain;
    Ref<Vterrain> view = create<Vterrain>(kWidth, kHeight);
    view->m_groundPictures = pictures;
    view->setSkyRows(kHeight - 220);
    view->makeSky(int32_t(0xFF005995), int32_t(0xFF3399FF));
    for (int32_t course = 0; course < kCourseCount; ++course) {
        for (int32_t hole = 0; hole < kHolesPerCourse; ++hole) {
            if (hole % kHolesPerFile == 0) {
                view->m_waterIndex = loadHole(terrain, pictures, course, hole);
                view->m_terrain = terrain;
            }
            placeAtTee(*view, course, hole);
            view->renderLandscape(view->m_pixels, kWidth, 0, 0, kWidth, kHeight);
            // A full redraw: the previous top rows must not spare any column.
            for (int32_t c = 0; c < kWidth; ++c)
                view->m_topRow[c] = 0;
            measuredRedraw(*view, kWidth, kHeight);
            std::printf("tee %d:%d checksum %08x\n", int(course), int(hole),
                unsigned(checksum(view->m_pixels, kWidth * kHeight)));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && (std::string(argv[1]) == "tees" || std::string(argv[1]) == "loads")) {
        if (!setProgramDirectory(argv[2])) {
            std::fprintf(stderr, "render_count: cannot use %s as the data directory\n", argv[2]);
            return 2;
        }
        return std::string(argv[1]) == "tees" ? drawTees() : loadEveryFile();
    }
    if (argc == 5 && std::string(argv[1]) == "map") {
        int32_t width = std::atoi(argv[2]), height = std::atoi(argv[3]), frames = std::atoi(argv[4]);
        if (width >= 16 && height >= 16 && width <= 1024 && height <= 1024 && frames >= 1)
            return drawMaps(width, height, frames);
    }
    if (argc == 5 && std::string(argv[1]) == "load") {
        int32_t frames = std::atoi(argv[2]), course = -1, hole = 0;
        if (frames >= 1 && std::sscanf(argv[4], "%d:%d", &course, &hole) == 2 && course >= 0 && course < 3
            && hole >= 0 && hole < 18 && setProgramDirectory(argv[3]))
            return loadHoles(frames, course, hole);
    }
    int32_t width = argc > 1 ? std::atoi(argv[1]) : 240;
    int32_t height = argc > 2 ? std::atoi(argv[2]) : 320;
    int32_t frames = argc > 3 ? std::atoi(argv[3]) : 1;
    if (width < 16 || height < 16 || width > 1024 || height > 1024 || frames < 1 || argc == 5 || argc > 6) {
        std::fprintf(stderr,
            "usage: render_count [WIDTH HEIGHT FRAMES [DATA_DIR COURSE:HOLE]]\n"
            "       render_count map WIDTH HEIGHT FRAMES\n"
            "       render_count load FRAMES DATA_DIR COURSE:HOLE\n"
            "       render_count tees DATA_DIR\n"
            "       render_count loads DATA_DIR\n");
        return 2;
    }
    std::unique_ptr<TestLibrary> library; // outlives the pictures and the view
    Ref<Vilib> pictures;
    Ref<VpolyTerrain> terrain;
    int32_t water = 0;
    int32_t course = -1, hole = 0;
    if (argc == 6 && std::sscanf(argv[5], "%d:%d", &course, &hole) == 2 && course >= 0 && course < 3 && hole >= 0
        && hole < 18 && setProgramDirectory(argv[4])) {
        // A real hole: its file, the game's pictures, the camera behind the tee.
        pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
        water = loadHole(terrain, pictures, course, hole);
    } else if (argc == 6) {
        std::fprintf(stderr, "render_count: give a data directory and COURSE:HOLE (0..2:0..17)\n");
        return 2;
    } else {
        library = std::make_unique<TestLibrary>();
        pictures = library->pictures();
        terrain = makeVariedTerrain(pictures, 7, &water);
    }
    Ref<Vterrain> view = create<Vterrain>(width, height);
    view->m_terrain = terrain;
    view->m_groundPictures = pictures;
    view->m_waterIndex = water;
    view->setSkyRows(height - 220 > 0 ? height - 220 : height / 3);
    view->makeSky(int32_t(0xFF005995), int32_t(0xFF3399FF));
    if (course >= 0) {
        placeAtTee(*view, course, hole);
    } else {
        view->placeOnGround(256 * kOne, 141986, 470 * kOne);
        view->faceToward(256 * kOne, 60 * kOne);
    }
    // A first render decodes the ground pictures; the counted ones follow.
    view->renderLandscape(view->m_pixels, width, 0, 0, width, height);
    for (int32_t f = 0; f < frames; ++f) {
        view->setHeading(view->getHeading() + 64);
        // A full redraw: the previous top rows must not spare any column.
        for (int32_t c = 0; c < width; ++c)
            view->m_topRow[c] = 0;
        view->renderLandscape(view->m_pixels, width, 0, 0, width, height);
    }
    // A checksum of the last frame, so that a change to the renderer can be
    // shown to leave every pixel as it was.
    std::printf("%d pixels x %d frames, checksum %08x\n", int(width * height), int(frames),
        unsigned(checksum(view->m_pixels, width * height)));
    return 0;
}
