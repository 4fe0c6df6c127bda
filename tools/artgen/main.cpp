// artgen: draws every picture of the game's "golf" library as an RGBA PNG,
// and the program icon.
//   artgen --pictures DIR [--icons DIR]
// The output depends only on this program: two runs give identical files.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Pictures.h"
#include "tools/artgen/ProgramIcon.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: artgen --pictures DIR [--icons DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string pictures, icons;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
            pictures = argv[++i];
        } else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc) {
            icons = argv[++i];
        } else {
            return usage();
        }
    }
    if (pictures.empty() && icons.empty())
        return usage();

    std::error_code error;
    if (!pictures.empty()) {
        std::filesystem::create_directories(pictures, error);
        for (const artgen::PictureEntry& entry : artgen::allPictures()) {
            artgen::Canvas canvas(entry.width, entry.height);
            entry.draw(canvas);
            std::string path = pictures + "/" + entry.file;
            if (!canvas.save(path)) {
                std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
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
    return 0;
}
