#include "course/tests/CameraSweep.h"
#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "runtime/Files.h"

#include <gtest/gtest.h>

namespace {

// A few random cameras on every hole of every course: the view drawn after
// others, the step-by-step model and a freshly loaded terrain agree on every
// pixel. view_sweep runs many more (scripts/view-sweep.sh).
TEST(CameraSweepTest, RandomCamerasOnEveryHoleMatchTheModelAndAFreshTerrain)
{
    const std::string data = sweepDataDirectory();
    if (data.empty())
        GTEST_SKIP() << "no game data files: a host build makes them";
    ASSERT_TRUE(setProgramDirectory(data.c_str()));
    Ref<Vilib> pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
    ASSERT_GT(pictures->m_count, 0);
    constexpr int32_t kCamerasPerHole = 6;
    int32_t views = 0;
    for (int32_t course = 0; course < kCourseCount; ++course) {
        for (int32_t file = 0; file < kHoleFilesPerCourse; ++file) {
            SweepResult r = sweepHoleFile(pictures, course, file, kCamerasPerHole, 26);
            views += r.views;
            std::string faults;
            for (const std::string& f : r.faults)
                faults += "\n  " + f;
            EXPECT_EQ(r.differing, 0) << kCourseFilePrefixes[course] << kHoleFileNames[file] << faults;
        }
    }
    EXPECT_EQ(views, kCourseCount * kHolesPerCourse * kCamerasPerHole);
}

} // namespace
