// shotmatch: compares a screenshot of the game's window (its client area)
// with a frame of the device's screen that the window shows zoomed.
//
//   shotmatch WINDOW.png FRAME.png [--region X Y W H ...] [--diff FILE.png]
//
// Exit status 0 when every window pixel shows its frame pixel (in 5-6-5
// colours), 1 when some differ or the sizes are no whole multiple, 2 for a
// bad command line or an unreadable file.

#include "tools/shotmatch/ShotMatch.h"

#include "hostio/CommandLine.h"
#include "hostio/Png.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: shotmatch WINDOW.png FRAME.png [--region X Y W H] [--diff FILE.png]\n"
                      "  WINDOW.png        a screenshot of the window's client area\n"
                      "  FRAME.png         the device frame it should show, zoomed by a whole factor\n"
                      "  --region X Y W H  compares only this rectangle of the frame (frame pixels);\n"
                      "                    given again, each rectangle in turn\n"
                      "  --diff FILE       writes the frame zoomed with the differing pixels red\n"
                      "Exit status 0 when every pixel matches in 5-6-5 colours, else 1.\n";

} // namespace

int main(int argc, char** argv)
{
    hostio::CommandLine args("shotmatch", kUsage, argc, argv);
    std::string windowPath, framePath, diffPath;
    std::vector<FrameRegion> regions;
    while (args.next()) {
        if (args.option("--diff")) {
            diffPath = args.text();
        } else if (args.option("--region", 4)) {
            FrameRegion region;
            region.left = args.integer(0);
            region.top = args.integer(0);
            // Each call takes the next number, so X, Y, W and H must be read in this order. The
            // edges are exclusive: 4 4 2 1 gives right 6 and bottom 5, which is columns 4 and 5 of
            // row 4.
            region.right = region.left + args.integer(1, 1 << 16);
            region.bottom = region.top + args.integer(1, 1 << 16);
            regions.push_back(region);
        } else if (!args.isValue()) {
            args.unknown();
        } else if (windowPath.empty()) {
            windowPath = args.word();
        } else if (framePath.empty()) {
            framePath = args.word();
        } else {
            args.unknown();
        }
    }
    if (args.stopped())
        return args.status();
    // The window's path is filled first, so a frame path means both were given.
    if (framePath.empty())
        return args.usageError();

    hostio::Image window, frame;
    std::string error;
    // The || stops at the first file that fails, so error holds that file's message.
    if (!hostio::readPng(windowPath, window, error) || !hostio::readPng(framePath, frame, error)) {
        std::fprintf(stderr, "shotmatch: %s\n", error.c_str());
        return 2;
    }
    // matchShot takes an empty region as the whole frame, so the loop below runs at least once and
    // sets m.zoom.
    if (regions.empty())
        regions.push_back(FrameRegion {});
    ShotMatch m;
    for (const FrameRegion& region : regions) {
        ShotMatch r = matchShot(window, frame, region);
        // Keeps the position from the first region, in command-line order, that has a difference.
        // The test needs the sum of the earlier regions alone, so it must come before r.differing
        // is added.
        if (m.differing == 0 && r.differing > 0) {
            m.firstX = r.firstX;
            m.firstY = r.firstY;
        }
        // The zoom depends on the image sizes alone, so every region gives the same one. Pixels
        // shared by overlapping regions are counted once for each region.
        m.zoom = r.zoom;
        m.compared += r.compared;
        m.differing += r.differing;
    }
    if (m.zoom == 0) {
        std::printf("shotmatch: the window (%d x %d) is no whole multiple of the frame (%d x %d)\n", window.width,
            window.height, frame.width, frame.height);
        return 1;
    }
    // Must follow the zoom test, as differences divides by the zoom. The picture covers the whole
    // window whatever the regions, and is written even when nothing differs.
    if (!diffPath.empty()
        && !hostio::writePng(diffPath, differences(window, frame, m.zoom), error, hostio::PngChannels::Rgb)) {
        std::fprintf(stderr, "shotmatch: %s\n", error.c_str());
        return 2;
    }
    if (m.differing == 0) {
        std::printf("shotmatch: all %ld pixels match at zoom %d\n", m.compared, m.zoom);
        return 0;
    }
    std::printf("shotmatch: %ld of %ld pixels differ at zoom %d, the first at %d, %d\n", m.differing, m.compared,
        m.zoom, m.firstX, m.firstY);
    return 1;
}
