// game_frames: the real game program (the shell, the Golf object and the
// headless device) on an input script, from a fresh install, writing a line
// per frame (game/tests/FrameLog.h). Built for the host and for the ARM
// target alike: the ARM build's frames are held to the host's, and an
// instruction counter under the emulator measures each frame's cost.
//   game_frames --data DIR --script FILE [--device NAME] [--saved-round H S C] [--out FILE]

#include "course/HoleTable.h"
#include "game/SaveBlock.h"
#include "game/tests/FrameLog.h"
#include "game/tests/GameReplay.h"
#include "game/tests/TestData.h"
#include "hostio/CommandLine.h"
#include "platform/Profiles.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/Globals.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

const char kUsage[] = "usage: game_frames --data DIR --script FILE [--device NAME] [--saved-round H S C] [--out FILE]\n"
                      "  --data DIR             the built data files; the run gets a program directory of its own\n"
                      "  --script FILE          the host program's input script (docs/host-program.md)\n"
                      "  --device NAME          the device profile (default pocketpc)\n"
                      "  --saved-round H S C    start on a save file whose round in progress has H holes played\n"
                      "                         (0..17) and S strokes on course C (0..2); default: no save file,\n"
                      "                         a fresh install\n"
                      "  --out FILE             the frame log (default: standard output)\n";

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("game_frames", kUsage, argc, argv);
    std::string data, scriptPath, device = "pocketpc", outPath;
    std::vector<uint8_t> save;
    while (args.next()) {
        if (args.option("--data"))
            data = args.text();
        else if (args.option("--script"))
            scriptPath = args.text();
        else if (args.option("--device"))
            device = args.text();
        else if (args.option("--saved-round", 3)) {
            int32_t holes = args.integer(0, kHolesPerCourse - 1);
            int32_t strokes = args.integer(0, 0xFFFF);
            int32_t course = args.integer(0, kCourseCount - 1);
            save = savedRound(holes, strokes, course);
        } else if (args.option("--out"))
            outPath = args.text();
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    if (data.empty() || scriptPath.empty())
        return args.usageError();
    std::ifstream in(scriptPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    device::HeadlessOptions options;
    std::string error;
    if (!in)
        args.fail("cannot read " + scriptPath);
    else if (!device::parseScript(text.str(), options.script, error))
        args.fail(scriptPath + ": " + error);
    else if (!device::findProfile(device))
        args.fail("no device profile " + device);
    if (args.stopped())
        return args.status();
    // The program ends the process without unwinding: the folder is removed
    // at the end of the run.
    static std::unique_ptr<ProgramDirectory> dir = std::make_unique<ProgramDirectory>(data);
    if (!dir->ready())
        args.fail("no game data files in " + data);
    else if (!save.empty())
        dir->write(saveblock::kFileName, save);
    std::FILE* out = outPath.empty() ? stdout : std::fopen(outPath.c_str(), "w");
    if (!out)
        args.fail("cannot write " + outPath);
    if (args.stopped())
        return args.status();

    static FrameLog log(out);
    options.outputDirectory = dir->path();
    options.probe = [](uint64_t now) {
        if (Golf* game = dynamic_cast<Golf*>(g_game.get()))
            log.observe(*game, now);
        return device::Scheduler::kNever;
    };
    options.atFinish = [](int) {
        log.finish();
        dir.reset();
    };
    // Everything before this call is the host's own start-up.
    frameProfileMark();
    GameReplay::runHere(device, dir->path(), std::move(options));
    return 2;
}
