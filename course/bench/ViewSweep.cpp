// Many random cameras on the game's holes, each view of the landscape
// compared with the step-by-step model and drawn both after other views and
// on a freshly loaded terrain (see course/tests/CameraSweep.h): the long
// form of the view tests' sweep, for the host and for the ARM build under
// qemu (scripts/view-sweep.sh).
//   view_sweep DATA_DIR CAMERAS_PER_HOLE [SEED [COURSE[:FILE]]]
// Prints a line per hole file and the totals; exits with 1 when any view
// differs.

#include "course/HoleFile.h"
#include "course/HoleTable.h"
#include "course/tests/CameraSweep.h"
#include "runtime/Files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    int32_t cameras = argc > 2 ? std::atoi(argv[2]) : 0;
    uint32_t seed = argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : 26;
    int32_t onlyCourse = -1, onlyFile = -1;
    if (argc > 4 && std::sscanf(argv[4], "%d:%d", &onlyCourse, &onlyFile) < 1)
        onlyCourse = -2;
    if (argc < 3 || argc > 5 || cameras < 1 || onlyCourse < -1 || onlyCourse >= kCourseCount
        || onlyFile >= kHoleFilesPerCourse) {
        std::fprintf(stderr, "usage: view_sweep DATA_DIR CAMERAS_PER_HOLE [SEED [COURSE[:FILE]]]\n");
        return 2;
    }
    if (!setProgramDirectory(argv[1])) {
        std::fprintf(stderr, "view_sweep: cannot use %s as the data directory\n", argv[1]);
        return 2;
    }
    Ref<Vilib> pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
    if (pictures->m_count == 0) {
        std::fprintf(stderr, "view_sweep: no picture library in %s\n", argv[1]);
        return 2;
    }
    int64_t views = 0, differing = 0, pixels = 0;
    for (int32_t course = 0; course < kCourseCount; ++course) {
        if (onlyCourse >= 0 && course != onlyCourse)
            continue;
        for (int32_t file = 0; file < kHoleFilesPerCourse; ++file) {
            if (onlyFile >= 0 && file != onlyFile)
                continue;
            SweepResult r = sweepHoleFile(pictures, course, file, cameras, seed);
            std::printf("%s%s: %d views, %d differ (%lld pixels)\n", kCourseFilePrefixes[course], kHoleFileNames[file],
                int(r.views), int(r.differing), (long long)r.pixels);
            for (const std::string& f : r.faults)
                std::printf("  %s\n", f.c_str());
            views += r.views;
            differing += r.differing;
            pixels += r.pixels;
        }
    }
    std::printf(
        "total: %lld views, %lld differ (%lld pixels)\n", (long long)views, (long long)differing, (long long)pixels);
    return differing == 0 ? 0 : 1;
}
