// artgen: draws every picture of the game's "golf" library as an RGBA PNG,
// and the program icon.
//   artgen [--pictures DIR] [--icons DIR] [--icon-pngs DIR]
// The output depends only on this program: two runs give identical files.

#include <cstdio>
#include <filesystem>
#include <string>

#include "hostio/CommandLine.h"
#include "tools/artgen/Canvas.h"
#include "tools/artgen/Pictures.h"
#include "tools/artgen/ProgramIcon.h"

namespace {

const char kUsage[] = "usage: artgen [--pictures DIR] [--icons DIR] [--icon-pngs DIR]\n"
                      "  --pictures DIR   draw every picture of the golf library as a PNG into DIR\n"
                      "  --icons DIR      write the program icon (fernhill.ico, fernhill-icon.bmp) into DIR\n"
                      "  --icon-pngs DIR  write the program icon as fernhill-16.png ... fernhill-256.png into DIR\n";

} // namespace

// Does the requested jobs in a fixed order: pictures, icon files, icon PNGs. The first failure
// prints its reason and returns 1, so later jobs are not started, while files already written
// stay.
int main(int argc, char** argv)
{
    hostio::CommandLine args("artgen", kUsage, argc, argv);
    std::string pictures, icons, iconPngs;
    // Each option only stores its folder, so nothing is drawn until the whole command line has
    // been read. A repeated option keeps the last folder.
    while (args.next()) {
        if (args.option("--pictures"))
            pictures = args.text();
        else if (args.option("--icons"))
            icons = args.text();
        else if (args.option("--icon-pngs"))
            iconPngs = args.text();
        else
            args.unknown();
    }
    if (args.stopped())
        return args.status();
    // An empty folder name counts as an option not given, here and in the tests below.
    if (pictures.empty() && icons.empty() && iconPngs.empty())
        return args.usageError();

    // Passing an error code keeps create_directories from throwing on a file system error. The
    // code is not examined; a folder that could not be made shows up when the first file in it
    // fails to write.
    std::error_code error;
    if (!pictures.empty()) {
        std::filesystem::create_directories(pictures, error);
        for (const artgen::PictureEntry& entry : artgen::allPictures()) {
            // A new canvas for each picture, so no drawing state carries over to the next one.
            artgen::Canvas canvas(entry.width, entry.height);
            entry.draw(canvas);
            std::string path = pictures + "/" + entry.file;
            std::string why;
            if (!canvas.save(path, why)) {
                std::fprintf(stderr, "artgen: %s\n", why.c_str());
                return 1;
            }
        }
    }
    if (!icons.empty()) {
        std::filesystem::create_directories(icons, error);
        if (!artgen::writeProgramIcons(icons)) {
            std::fprintf(stderr, "artgen: cannot write the program icon into %s\n", icons.c_str());
            return 1;
        }
    }
    if (!iconPngs.empty()) {
        std::filesystem::create_directories(iconPngs, error);
        std::string why;
        if (!artgen::writeIconPngs(iconPngs, why)) {
            std::fprintf(stderr, "artgen: %s\n", why.c_str());
            return 1;
        }
    }
    return 0;
}
