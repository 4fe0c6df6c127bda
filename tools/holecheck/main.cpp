// holecheck: loads every hole file and the wind arrow with the game's own
// shape reader and terrain and checks that each hole can be played: tee on
// playable ground inside the map, cup on the putting surface with room to
// putt, the line of play mostly free of water, the file within the game's
// colour and edge capacities, and a region map that reads back sound.
// With --preview it also draws an overhead picture of every hole and a
// contact sheet of all of them.
//   holecheck --data DIR [--preview DIR [--view-tool HOLEVIEW]] [--course N]

#include "course/HoleFile.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "hostio/CommandLine.h"
#include "runtime/Files.h"
#include "runtime/Fixed.h"
#include "runtime/String.h"
#include "sprites/Vilib.h"
#include "tools/holecheck/HoleChecks.h"
#include "tools/holecheck/HoleMap.h"
#include "tools/holecheck/Preview.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: holecheck --data DIR [--preview DIR [--view-tool HOLEVIEW]] [--course N]\n"
                      "  --data DIR        the program directory with the hole files, the arrow and golf*.bin\n"
                      "  --preview DIR     also draw every hole overhead, and a contact sheet holes.png\n"
                      "  --view-tool PATH  the holeview program, for the view from each tee\n"
                      "  --course N        only course N (0..2)\n";

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("holecheck", kUsage, argc, argv);
    std::string data, previewDir, viewTool;
    int onlyCourse = -1;
    while (args.next()) {
        if (args.option("--data"))
            data = args.text();
        else if (args.option("--preview"))
            previewDir = args.text();
        else if (args.option("--view-tool"))
            viewTool = args.text();
        else if (args.option("--course"))
            onlyCourse = args.integer();
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    if (data.empty() || !setProgramDirectory(data.c_str()))
        return args.usageError();
    int broken = 0;
    std::vector<PreviewHole> previews;
    // The game's ground textures, when the picture library is at hand.
    Ref<Vilib> pictures;
    if (!previewDir.empty()) {
        if (Ref<InputStream> probe = InputStream::open(str("golf0.bin"))) {
            probe->close();
            pictures = create<Vilib>(Ref<Vdisplay>(), str("golf"));
        }
    }
    for (int course = 0; course < kCourseCount; ++course) {
        if (onlyCourse >= 0 && course != onlyCourse)
            continue;
        for (int f = 0; f < kHoleFilesPerCourse; ++f) {
            Problems fileProblems;
            HoleMap map = loadHoleMap(course, f, kHoleColorCapacity);
            std::string name = holeFileName(course, f);
            if (!map.opened) {
                std::printf("%s: missing\n", name.c_str());
                broken += 3;
                continue;
            }
            int crossings = countCrossings(*map.terrain, fileProblems);
            HoleMap wide = loadHoleMap(course, f, 64);
            int colours = wide.terrain->m_colorCount;
            if (colours > kHoleColorCapacity)
                fileProblems.error(
                    std::to_string(colours) + " colours, more than " + std::to_string(kHoleColorCapacity));
            if (crossings > kHoleEdgeCapacity)
                fileProblems.error(
                    std::to_string(crossings) + " crossings, more than " + std::to_string(kHoleEdgeCapacity));
            std::printf(
                "%s: %d colours, %d crossings%s\n", name.c_str(), colours, crossings, fileProblems.text.c_str());
            broken += fileProblems.errors;
            for (int i = 0; i < kHolesPerFile; ++i) {
                int hole = f * kHolesPerFile + i;
                Problems p;
                broken += checkHole(course, hole, *map.terrain, p) ? 1 : 0;
                if (!previewDir.empty())
                    previews.push_back(
                        drawHolePreview(course, hole, *map.terrain, pictures, previewDir, viewTool, data));
            }
        }
    }
    broken += checkArrow();
    if (!previewDir.empty() && !previews.empty())
        writeContactSheet(previews, previewDir + "/holes.png");
    if (!previewDir.empty())
        writeArrowSheet(previewDir);
    if (broken) {
        std::printf("holecheck: %d problem(s)\n", broken);
        return 1;
    }
    std::puts("holecheck: every hole is sound");
    return 0;
}
