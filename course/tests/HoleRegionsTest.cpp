/*
 * Compares two quick ways to a region, the row cursor behind regionAt and the cell table, with
 * regionByRule, which walks a row's crossings from the start. The fixture makes the data directory
 * the program directory before it opens the picture library, and skips the tests when there is no
 * data. Each test loads every hole file into a terrain of its own, so cursors moved for one file
 * cannot affect the next.
 */
#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "course/tests/CameraSweep.h"
#include "course/tests/RegionRule.h"
#include "runtime/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int32_t kOne = 32768;

class HoleRegionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = sweepDataDirectory();
        if (data.empty())
            GTEST_SKIP() << "no game data files: a host build makes them";
        ASSERT_TRUE(setProgramDirectory(data.c_str()));
        m_pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
    }

    Ref<Vilib> m_pictures;
};

// The game's hole files have rows whose crossings cross inside the row
// (c0_holes_10-12, row 228: one at x 2434 going 14 on, one at 2440 going
// straight down). There the lookup answers by its rule from wherever the
// row cursor stands.
TEST_F(HoleRegionsTest, TangledRowsAnswerByTheRuleFromEveryCursor)
{
    // The top of the row, its middle and its last fraction: 0x7FFF is the largest height that
    // keeps y >> 15 on this row.
    const int32_t heights[] = { 0, 16384, 0x7FFF };
    int32_t tangledRows = 0;
    for (int32_t course = 0; course < kCourseCount; ++course) {
        for (int32_t file = 0; file < kHoleFilesPerCourse; ++file) {
            int32_t water = 0;
            Ref<VpolyTerrain> t = loadHoleTerrain(m_pictures, course, file, &water);
            for (int32_t row = 0; row < t->rowCount(); ++row) {
                if (!t->rowTangled(row))
                    continue;
                tangledRows += 1;
                for (int32_t k = t->rowBegin(row); k < t->rowEnd(row); ++k) {
                    int32_t c = t->m_edges[k];
                    // Crossings count in sixteenths of a map pixel and may lean either way, so the
                    // span is taken from the smaller end to the larger, with 2 to spare on both
                    // sides.
                    int32_t from = std::min(Vpolyn::crossingX(c), Vpolyn::nextRowX(c)) - 2;
                    int32_t to = std::max(Vpolyn::crossingX(c), Vpolyn::nextRowX(c)) + 2;
                    for (int32_t xs = std::max(from, 0); xs <= std::min(to, Vpolyn::kMaxX); ++xs) {
                        for (int32_t h : heights) {
                            // The middle of the sixteenth, so that x >> 11 gives xs back: 2434
                            // becomes 4985856.
                            int32_t x = (xs << 11) + 1024, y = row * kOne + h;
                            int32_t want = regionByRule(*t, x, y);
                            for (int32_t cursor = t->rowBegin(row); cursor < t->rowEnd(row); ++cursor) {
                                t->m_rowCursor[row] = cursor;
                                // The point is the same for each cursor, so an answer kept from
                                // the last call must go, or the new cursor would not be tried.
                                t->invalidateHit();
                                ASSERT_EQ(t->regionAt(x, y), want)
                                    << kCourseFilePrefixes[course] << kHoleFileNames[file] << " row " << row << " at "
                                    << xs << "/16, cursor " << cursor;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(tangledRows, 0) << "the files have such rows";
}

// A cell whose information byte names one region has that region, by the
// lookup's rule, at every corner of its 2 x 2 map pixels.
TEST_F(HoleRegionsTest, TheCellTableGivesTheLookupsRegion)
{
    for (int32_t course = 0; course < kCourseCount; ++course) {
        for (int32_t file = 0; file < kHoleFilesPerCourse; ++file) {
            int32_t water = 0;
            Ref<VpolyTerrain> t = loadHoleTerrain(m_pictures, course, file, &water);
            int32_t single = 0;
            for (int32_t cell = 0; cell < VpolyTerrain::kGridBytes; ++cell) {
                int32_t region = t->cellRegion(cell);
                if (region < 0)
                    continue;
                single += 1;
                // A cell is 65536 wide in fixed point: cell 515 is i 3, j 2, with x from 196608 to
                // 262143.
                int32_t i = cell & 255, j = cell >> 8;
                for (int32_t x : { i << 16, (i << 16) + 65535 })
                    for (int32_t z : { j << 16, (j << 16) + 65535 })
                        ASSERT_EQ(regionByRule(*t, x, z), region)
                            << kCourseFilePrefixes[course] << kHoleFileNames[file] << " cell " << i << "," << j;
            }
            // Skipped cells check nothing, so a table that named hardly any region would pass
            // without this.
            EXPECT_GT(single, VpolyTerrain::kGridBytes / 2);
        }
    }
}

} // namespace
