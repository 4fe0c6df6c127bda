/*
 * Draws the landscape from repeatable random cameras and counts the pixels that differ between
 * drawings that should agree. For each camera, one long-lived view and terrain is drawn and
 * compared with the model, then with a new view on a newly loaded terrain. The first comparison
 * tests the ray caster itself, the second whether earlier views left something behind that changes
 * a later one. Holes are loaded by name from the program directory, which has to be set
 * beforehand.
 */
#include "course/tests/CameraSweep.h"

#include "course/GroundKinds.h"
#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "course/Vswf.h"
#include "course/Vterrain.h"
#include "course/tests/LandscapeModel.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

constexpr int32_t kOne = 32768;
constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr int32_t kGameHorizon = 100; // the game's horizon at 240 x 320
constexpr int32_t kSkyTop = int32_t(0xFF005995);
constexpr int32_t kSkyBottom = int32_t(0xFF3399FF);
// Once a result holds this many descriptions, compare adds no more, but it still returns its
// counts.
constexpr size_t kFaultsKept = 8;

// A 32-bit generator of its own, so that every build makes the same cameras.
class Random {
public:
    explicit Random(uint32_t seed)
        : m_state(seed * 2654435761u ^ 0x9E3779B9u)
    {
    }
    uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        uint32_t x = m_state;
        // The low bits of the state repeat after short cycles, so the higher bits are mixed down
        // into them.
        x ^= x >> 15;
        x *= 0x2C1B3C6Du;
        return x ^ (x >> 12);
    }
    // 0 .. n - 1.
    int32_t below(int32_t n) { return int32_t(uint64_t(next()) * uint32_t(n) >> 32); }

private:
    uint32_t m_state;
};

Ref<Vterrain> makeView(Ref<VpolyTerrain> terrain, Ref<Vilib> pictures, int32_t water)
{
    Ref<Vterrain> v = create<Vterrain>(kWidth, kHeight);
    v->m_terrain = terrain;
    v->m_groundPictures = pictures;
    v->m_waterIndex = water;
    // The horizon goes first, because the sky's blend runs down to a row that depends on it.
    v->setSkyRows(kGameHorizon);
    v->makeSky(kSkyTop, kSkyBottom);
    return v;
}

void place(Vterrain& v, const SweepCamera& c)
{
    // The sky rows depend on the horizon, so they are remade only when it changes.
    if (v.m_horizon != c.horizon) {
        v.setSkyRows(c.horizon);
        v.makeSky(kSkyTop, kSkyBottom);
    }
    // Through a turn: a new view's heading 0 rotates by exactly 1.0 and 0,
    // where a turn to 0 gives fcos(0) = 32767 and fsin(0) = -1 (the game
    // turns a view toward the aim before it draws it).
    v.setHeading(c.heading + 1);
    v.setHeading(c.heading);
    v.placeOnGround(c.x, c.eye, c.z);
}

std::string describe(const SweepCamera& c)
{
    std::ostringstream s;
    s << "camera " << c.x << " " << c.z << " heading " << c.heading << " eye " << c.eye << " horizon " << c.horizon;
    return s.str();
}

// Counts the pixels where frame differs from want and describes the first.
int32_t compare(const IntArray& frame, const IntArray& want, const std::string& what, SweepResult& result)
{
    int32_t count = 0, first = -1;
    for (int32_t i = 0; i < kWidth * kHeight; ++i) {
        if (frame[i] != want[i]) {
            count += 1;
            if (first < 0)
                first = i;
        }
    }
    if (count > 0 && result.faults.size() < kFaultsKept) {
        std::ostringstream s;
        // The index splits into column and row: 500 at width 240 is (20, 2).
        s << what << ": " << count << " pixels differ, the first at (" << first % kWidth << ", " << first / kWidth
          << "): " << std::hex << uint32_t(frame[first]) << " not " << uint32_t(want[first]);
        result.faults.push_back(s.str());
    }
    return count;
}

IntArray copyOf(const IntArray& a)
{
    IntArray b = allocInt(a.length());
    for (int32_t i = 0; i < a.length(); ++i)
        b[i] = a[i];
    return b;
}

} // namespace

// file counts hole files within the course, not holes. The water index is written through water,
// which must not be null.
Ref<VpolyTerrain> loadHoleTerrain(Ref<Vilib> pictures, int32_t course, int32_t file, int32_t* water)
{
    std::string name = std::string(kCourseFilePrefixes[course]) + kHoleFileNames[file];
    Ref<VpolyTerrain> terrain = create<VpolyTerrain>();
    loadHoleShapes(*create<Vswf>(), terrain, String::copyOf(name.c_str(), int32_t(name.size())));
    *water = applyGroundKinds(*terrain, course, pictures, 0);
    terrain->makeHeightMap();
    return terrain;
}

std::vector<SweepCamera> sweepCameras(int32_t course, int32_t hole, int32_t count, uint32_t seed)
{
    // Each hole gets its own sequence, and the same arguments give the same cameras. A larger
    // count only appends to the list, since the draws are made in a fixed order.
    Random random(seed ^ uint32_t(course * kHolesPerCourse + hole) * 40503u);
    const HolePositions& p = holePositions(course, hole);
    std::vector<SweepCamera> cameras;
    for (int32_t k = 0; k < count; ++k) {
        SweepCamera c;
        if (k % 2 == 0) {
            // Even cameras lie anywhere from -128 to just under 640 map pixels on both axes, so
            // some stand outside the map.
            c.x = -128 * kOne + random.below(768 * kOne);
            c.z = -128 * kOne + random.below(768 * kOne);
        } else {
            // Odd cameras lie near the line from tee to cup, up to 48 map pixels off on each axis.
            // t is a fixed-point fraction and the positions are whole pixels, so the product needs
            // no shift: tee 100, cup 300 and t = 16384 give 200 * kOne.
            int32_t t = random.below(kOne + 1);
            c.x = p.teeX * kOne + (p.cupX - p.teeX) * t - 48 * kOne + random.below(96 * kOne);
            c.z = p.teeZ * kOne + (p.cupZ - p.teeZ) * t - 48 * kOne + random.below(96 * kOne);
        }
        c.heading = random.below(32768);
        // 2^7 .. 2^25 units, even in the logarithm (linear within an octave).
        int32_t octave = 7 + random.below(18);
        // The product is formed in 64 bits, as 2^24 * 4095 would overflow 32. Octave 15 with a
        // draw of 2048 gives 32768 + 16384, an eye 1.5 above the ground.
        c.eye = (1 << octave) + int32_t((int64_t(1) << octave) * random.below(4096) >> 12);
        // One camera in four draws a horizon from -50 to 369, which can lie above or below the 320
        // rows.
        c.horizon = random.below(4) != 0 ? kGameHorizon : random.below(420) - 50;
        cameras.push_back(c);
    }
    return cameras;
}

SweepResult sweepHoleFile(Ref<Vilib> pictures, int32_t course, int32_t file, int32_t count, uint32_t seed)
{
    SweepResult result;
    int32_t water = 0;
    // Kept for all cameras of the file, so that anything a drawing leaves in the terrain or view
    // meets the next one.
    Ref<VpolyTerrain> worn = loadHoleTerrain(pictures, course, file, &water);
    Ref<Vterrain> view = makeView(worn, pictures, water);
    for (int32_t h = file * kHolesPerFile; h < (file + 1) * kHolesPerFile; ++h) {
        for (const SweepCamera& c : sweepCameras(course, h, count, seed)) {
            std::ostringstream where;
            where << "course " << course << " hole " << h << " " << describe(c);
            bool differs = false;
            // The terrain and the view that drew every view before this
            // one, into the view's own buffer as the game draws.
            place(*view, c);
            // The drawing may spare columns according to the previous top rows, so the model must
            // start from the same pixels and top rows. Both are copied after the camera is placed
            // and before the view draws.
            IntArray expected = copyOf(view->m_pixels);
            LandscapeModel model { *view, allocShort(kWidth) };
            for (int32_t i = 0; i < kWidth; ++i)
                model.topRow[i] = view->m_topRow[i];
            view->renderLandscape(view->m_pixels, kWidth, 0, 0, kWidth, kHeight);
            model.render(expected, kWidth, 0, 0, kWidth, kHeight, true);
            int32_t n = compare(view->m_pixels, expected, where.str() + ", against the model", result);
            // Top rows are compared only when the pixels agree; the first mismatch sets n and so
            // ends the loop.
            for (int32_t i = 0; i < kWidth && n == 0; ++i)
                if (view->m_topRow[i] != model.topRow[i]) {
                    // Counts as one pixel, so that the view is reported as differing although its
                    // picture matches.
                    n = 1;
                    result.faults.push_back(where.str() + ": the landscape's top rows differ from the model's");
                }
            result.pixels += n;
            differs = n > 0;
            // The same camera on a freshly loaded terrain, straight into a
            // frame.
            int32_t freshWater = 0;
            Ref<VpolyTerrain> fresh = loadHoleTerrain(pictures, course, file, &freshWater);
            Ref<Vterrain> first = makeView(fresh, pictures, freshWater);
            place(*first, c);
            IntArray frame = allocInt(kWidth * kHeight);
            first->renderLandscape(frame, kWidth, 0, 0, kWidth, kHeight);
            // The wanted picture here is the long-lived view's own, not the model's.
            n = compare(frame, view->m_pixels, where.str() + ", fresh terrain against after other views", result);
            result.pixels += n;
            differs = differs || n > 0;
            result.views += 1;
            // A view that fails both comparisons counts once here, while its pixels are added up
            // from both.
            result.differing += differs;
        }
    }
    return result;
}

// FERNHILL_GAME_DATA takes precedence, and the build directory is looked at only when it is unset.
// The result is empty unless both probed files exist.
std::string sweepDataDirectory()
{
    std::string dir;
    if (const char* d = std::getenv("FERNHILL_GAME_DATA"))
        dir = d;
    else if (const char* b = std::getenv("FERNHILL_BUILD_DIR"))
        dir = std::string(b) + "/data";
    // With an error code, a failing lookup counts as a missing file instead of throwing.
    std::error_code e;
    if (dir.empty() || !std::filesystem::exists(dir + "/golf0.bin", e)
        || !std::filesystem::exists(dir + "/c2_holes_16-18", e))
        return "";
    return dir;
}
