// autoplay: plays the real game program through its keys on the headless
// device, from a fresh install, and prints the strokes of every hole and
// round beside par.
//   autoplay --data DIR [--course N] [--rounds N | --holes N] [--device NAME] [--out DIR [--shot-every MS]]
//            [--record-script FILE] [--verbose]

#include "game/Courses.h"
#include "game/tests/TestData.h"
#include "hostio/CommandLine.h"
#include "hostio/Files.h"
#include "platform/Profiles.h"
#include "tools/autoplay/Autoplayer.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Turns a command line into one autoplayer run and its report. main reads the options, checks them
// against each other and against the data directory and device profile, and hands the autoplayer a
// hole count and a script of timed screenshots. The record that comes back drives everything after
// it: the optional stroke list, the score table from printRecord, the totals line and the recorded
// key script. Whether the run finished is looked at last, so a run cut short still prints and
// records what it has.
const char kUsage[] = "usage: autoplay --data DIR [--course N] [--rounds N | --holes N] [--device NAME]\n"
                      "                [--out DIR [--shot-every MS] [--pictures]] [--record-script FILE] [--verbose]\n"
                      "  --data DIR     the built data files (the game's program directory)\n"
                      "  --course N     the course of the first round, 0..2 (default 0); every further round\n"
                      "                 is played on the next course, as the game moves on\n"
                      "  --rounds N     rounds to play in a row, 1..30 (default 1)\n"
                      "  --holes N      holes to play instead, 1..540\n"
                      "  --device NAME  the device profile (default pocketpc)\n"
                      "  --out DIR      keep the run's log and sound recording there\n"
                      "  --shot-every MS\n"
                      "                 and a picture of the screen every MS of virtual time (OUT/tTIME.png)\n"
                      "  --pictures     and a picture of every result panel and top-score screen\n"
                      "                 (OUT/rROUND-cCOURSE-hHOLE.png, OUT/rROUND-cCOURSE-top.png)\n"
                      "  --record-script FILE\n"
                      "                 write the keys pressed as the host program's input script, which replays\n"
                      "                 the run (fernhill --headless --script FILE); its comment line 'frames N\n"
                      "                 hash H' gives the frames seen and the hash of their pixels\n"
                      "  --verbose      print every stroke: club, power, aim, the predicted and the real outcome\n";

// Zero prints as a plain "0" and a negative number brings its own minus, so only positive ones
// need a sign added.
std::string signedNumber(int32_t n) { return n > 0 ? "+" + std::to_string(n) : std::to_string(n); }

// Prints a table for each round in the record, closing a round when the next one begins and the
// last after the loop. With no holes it prints nothing.
void printRecord(const PlayRecord& r)
{
    int32_t course = -1, strokes = 0, par = 0;
    // Captures by reference, so it must run before course, strokes and par are set for the next
    // round. The course of -1 keeps the first call silent.
    auto endRound = [&] {
        if (course >= 0)
            std::printf("  %s: %d strokes, par %d (%s)\n\n", courses::name(course)->chars(), strokes, par,
                signedNumber(strokes - par).c_str());
    };
    for (const HoleRecord& h : r.holes) {
        // Hole 0 also starts a round, so two rounds in a row on one course would not be added
        // together.
        if (h.course != course || h.hole == 0) {
            endRound();
            course = h.course;
            strokes = par = 0;
            std::printf("%s (course %d)\n  hole  par  strokes  round  result\n", courses::name(course)->chars(), course);
        }
        // The counted strokes include penalties. A 5 on a par 4 shows +1 in the round column, and
        // a 2 on a par 3 after it brings that back to 0.
        int32_t n = h.counted;
        strokes += n;
        par += h.par;
        std::printf("  %4d  %3d  %7d  %5s  %s\n", h.hole + 1, h.par, n, signedNumber(strokes - par).c_str(),
            h.headline.c_str());
    }
    endRound();
}

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("autoplay", kUsage, argc, argv);
    std::string data, device = "pocketpc", out, recordPath;
    Autoplayer::Options options;
    int32_t rounds = 1, holes = 0, shotEvery = 0;
    bool verbose = false;
    while (args.next()) {
        if (args.option("--data"))
            data = args.text();
        else if (args.option("--course"))
            options.course = args.integer(0, 2);
        else if (args.option("--rounds"))
            rounds = args.integer(1, 30);
        else if (args.option("--holes"))
            holes = args.integer(1, 540);
        else if (args.option("--device"))
            device = args.text();
        else if (args.option("--out"))
            out = args.text();
        else if (args.option("--shot-every"))
            shotEvery = args.integer(100, 600000);
        else if (args.option("--pictures", 0))
            options.pictures = true;
        else if (args.option("--record-script"))
            recordPath = args.text();
        else if (args.option("--verbose", 0))
            verbose = true;
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    // Pictures need a directory the user named, so asking for them without --out is a usage error.
    if (data.empty() || ((shotEvery > 0 || options.pictures) && out.empty()))
        return args.usageError();
    ProgramDirectory dir(data);
    // The profile is looked up only once the data is ready, so one failure is reported at a time.
    if (!dir.ready())
        args.fail("no game data files in " + data);
    else if (!device::findProfile(device))
        args.fail("no device profile " + device + " (the host program's --list-devices names them)");
    if (args.stopped())
        return args.status();
    // --holes wins when both are given: --rounds 2 alone makes 36 holes, with --holes 5 it is 5.
    options.holes = holes > 0 ? holes : rounds * 18;
    options.hashFrames = !recordPath.empty();
    // Shots for as long as the holes may take (two minutes each is more
    // than any does).
    std::string script;
    // The shotEvery test also keeps a step of 0 from looping forever. One hole with a shot every
    // 50000 ms gives lines for 50000 and 100000, the limit being 120000.
    for (int64_t t = shotEvery; shotEvery > 0 && t <= int64_t(options.holes) * 120000; t += shotEvery)
        script += std::to_string(t) + " shot t" + std::to_string(t) + "\n";
    options.programDirectory = dir.path();
    std::string outDir = out.empty() ? dir.path() + "/run" : out;
    std::filesystem::create_directories(outDir);
    PlayRecord r = Autoplayer::play(device, outDir, options, script);
    if (verbose)
        for (const StrokeRecord& s : r.strokes)
            std::printf("  %s\n", s.text().c_str());
    printRecord(r);
    std::printf("%zu holes in %llu frames, %.1f s of virtual time (%.1f s of wall time spent choosing strokes)\n",
        r.holes.size(), static_cast<unsigned long long>(r.frames), double(r.virtualMs) / 1000,
        double(r.planningMs) / 1000);
    // Written before the finished check, so the keys of a run that failed are kept too.
    if (!recordPath.empty()) {
        char header[160];
        // The second line's wording matters: the replay test compares it with the frame count and
        // hash that the replaying program logs.
        std::snprintf(header, sizeof header, "# autoplay: %d holes from course %d on %s, from a fresh install\n"
            "# frames %llu hash %016llx\n", int(options.holes), int(options.course), device.c_str(),
            static_cast<unsigned long long>(r.frames), static_cast<unsigned long long>(r.frameHash));
        std::string error;
        std::string text = header + r.input;
        if (!hostio::writeFile(recordPath, std::vector<uint8_t>(text.begin(), text.end()), error)) {
            std::fprintf(stderr, "autoplay: %s\n", error.c_str());
            return 1;
        }
    }
    if (!r.finished) {
        std::fprintf(stderr, "autoplay: %s\n", r.failure.empty() ? "the program ended early" : r.failure.c_str());
        return 1;
    }
    return 0;
}
