#include "course/RayPaint.h"
#include "course/tests/RayViews.h"
#include "course/tests/TestScenes.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kPictures = 4;
constexpr int32_t kRegions = 64;
constexpr int32_t kStride = 3; // the column painted is the middle one
constexpr int32_t kUntouched = 0x5A5A5A5A;

// Ground pictures of noisy colours, every channel over its whole range (so
// that shading clamps), two filtered through their split form and two
// not; the regions and the outside take them in turn, laid out as the
// painter reads them.
class Pictures {
public:
    Pictures()
    {
        uint32_t seed = 12345;
        for (int32_t k = 0; k < kPictures; ++k) {
            m_pixels[k] = allocInt(64 * 64);
            for (int32_t i = 0; i < 64 * 64; ++i) {
                seed = seed * 1103515245u + 12345u;
                uint32_t c = seed >> 8;
                if (i % 7 == 0)
                    c |= 0xFFFFFF; // white: the brighter shade clamps every channel
                m_pixels[k][i] = int32_t((c & 0xFFFFFF) | (i % 5 == 0 ? 0xFF000000u : 0u));
            }
        }
        ray::Texture pictures[kPictures];
        for (int32_t k = 0; k < kPictures; ++k) {
            pictures[k].texels = m_pixels[k].data();
            if (k % 2 == 0) {
                pictures[k].filterBelow = 32768;
                pictures[k].split = m_forms.split(m_pixels[k]);
            }
        }
        for (int32_t r = 0; r <= kRegions; ++r)
            m_textures[r] = pictures[(r * 3 + 1) % kPictures];
        for (int32_t r = 0; r < kRegions; ++r)
            m_textures[r | VpolyTerrain::kCalmCell] = m_textures[r];
        ray::makePaintTables(*m_tables, m_textures);
    }
    const ray::Texture* textures() const { return m_textures; }
    const ray::PaintSlot* slots() const { return m_tables->slots; }

private:
    IntArray m_pixels[kPictures];
    TextureForms m_forms;
    ray::Texture m_textures[ray::kTextureSlots];
    std::unique_ptr<ray::PaintTables> m_tables = std::make_unique<ray::PaintTables>();
};

// Where one way of painting a column left it after each call, and what it
// wrote.
struct Painted {
    std::vector<int32_t> pixels;
    std::vector<std::vector<int64_t>> stops; // hit, out and rows after each call
};

// Paints a column's hits as the caster does: the hits the painter leaves
// (beyond the grid) are written here, with a word of their own. The regions
// of the cells more than one region shares come from parts.
Painted paintColumn(void (*painter)(ray::Paint&), const VpolyTerrain& t, Pictures& pictures, RowParts& parts,
    ray::CellTerms* cellTerms, const std::vector<ray::Hit>& hits, int32_t rows)
{
    Painted result;
    result.pixels.assign(size_t((rows + 1) * kStride), kUntouched);
    int32_t* bottom = result.pixels.data() + rows * kStride + 1;
    ray::Paint p { hits.data(), hits.data() + hits.size() - 1, bottom, rows, kStride * 4, t.m_cellInfo.data(),
        pictures.slots(), pictures.textures(), t.m_cellMax.data(), t.m_grid.data(), &parts, parts.parts(), cellTerms };
    for (;;) {
        painter(p);
        result.stops.push_back({ p.hit - hits.data(), p.out - bottom, p.rows });
        if (p.hit == p.end)
            break;
        for (int32_t n = p.rows - p.hit->rowsLeft; n > 0; --n) {
            p.out -= kStride;
            *p.out = 0x7700 + int32_t(p.hit - hits.data());
        }
        p.rows = p.hit->rowsLeft;
        ++p.hit;
    }
    return result;
}

// Every column of the view marched and painted by the build's routines and
// by the portable ones: the same pixels, nothing outside the column's rows,
// and the same hits left to the caller. The build's march and painter share
// cell terms over the view, as the caster's do; each painter keeps row parts
// of its own.
void expectSamePaint(VpolyTerrain& t, Pictures& pictures, const RayCamera& cam)
{
    std::vector<RowParts::Part> fastRows(RowParts::kMapRows), portableRows(RowParts::kMapRows);
    RowParts fastParts(t, fastRows.data()), portableParts(t, portableRows.data());
    std::vector<ray::CellTerms> cellTerms(ray::kCellTermsEntries);
    std::vector<ray::Hit> room;
    std::vector<ray::Start> rays = raysOf(t, cam, room, cellTerms.data());
    int32_t rows = cam.bottom - cam.top;
    for (size_t c = 0; c < rays.size(); ++c) {
        ray::Hit* end = ray::march(rays[c]);
        *end = ray::Hit { 0, 0, 0, 0, 0, -1, 0 };
        std::vector<ray::Hit> hits(room.data(), end + 1);
        Painted fast = paintColumn(&ray::paint, t, pictures, fastParts, cellTerms.data(), hits, rows);
        end = ray::marchPortable(rays[c]);
        *end = ray::Hit { 0, 0, 0, 0, 0, -1, 0 };
        hits.assign(room.data(), end + 1);
        Painted portable = paintColumn(&ray::paintPortable, t, pictures, portableParts, nullptr, hits, rows);
        ASSERT_EQ(fast.stops, portable.stops) << "column " << c;
        for (size_t i = 0; i < portable.pixels.size(); ++i)
            ASSERT_EQ(fast.pixels[i], portable.pixels[i]) << "column " << c << " row " << i / kStride;
    }
}

class RayPaintTest : public ArmRoutineTest {
protected:
    Pictures m_pictures;
};

TEST_F(RayPaintTest, TheArmPainterPaintsWhatThePortableOneDoes)
{
    for (uint32_t seed : { 7u, 3u }) {
        int32_t water = 0;
        Ref<VpolyTerrain> t = makeVariedTerrain(m_library, seed, &water);
        for (const RayCamera& cam : variedCameras()) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " camera " << cam.x << "," << cam.z);
            expectSamePaint(*t, m_pictures, cam);
        }
    }
}

// Walls and spikes: slopes steep enough that the shade clamps both ways,
// and hits on the high outside left to the caller between painted ones.
TEST_F(RayPaintTest, SteepGroundAndAHighOutside)
{
    int32_t water = 0;
    Ref<VpolyTerrain> t = makeVariedTerrain(m_library, 5, &water);
    makeSteepGround(*t);
    for (const RayCamera& cam : steepCameras()) {
        SCOPED_TRACE(testing::Message() << "camera " << cam.x << "," << cam.z);
        expectSamePaint(*t, m_pictures, cam);
    }
}

} // namespace
