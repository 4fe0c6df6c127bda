// piclib: builds the game's picture library from PNG images and looks inside
// a built one.

#include "tools/piclib/LibraryReader.h"
#include "tools/piclib/LibraryWriter.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char kUsage[] = "usage:\n"
                      "  piclib pack --manifest FILE --images DIR --out DIR [--name NAME] [--part-size BYTES]\n"
                      "      packs the pictures listed in FILE (images relative to DIR) into\n"
                      "      OUT/NAME0.bin, NAME1.bin, ... (NAME defaults to golf; parts of at most\n"
                      "      BYTES bytes, default 32768)\n"
                      "  piclib list LIBRARY\n"
                      "      lists the pictures of LIBRARY (a path such as data/golf)\n"
                      "  piclib extract LIBRARY N OUT.png\n"
                      "      writes picture N as the game decodes it to OUT.png\n";

int usageError(const std::string& what)
{
    std::cerr << "piclib: " << what << "\n" << kUsage;
    return 2;
}

int failure(const std::string& what)
{
    std::cerr << "piclib: " << what << "\n";
    return 1;
}

bool parseNumber(const char* text, int& value)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 0x7FFFFFFF)
        return false;
    value = int(v);
    return true;
}

int pack(int argc, char** argv)
{
    piclib::PackOptions options;
    for (int i = 2; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc)
            return usageError(flag + " needs a value");
        const char* value = argv[++i];
        if (flag == "--manifest")
            options.manifest = value;
        else if (flag == "--images")
            options.images = value;
        else if (flag == "--out")
            options.out = value;
        else if (flag == "--name")
            options.name = value;
        else if (flag == "--part-size") {
            if (!parseNumber(value, options.partSize))
                return usageError("--part-size takes a number of bytes");
        } else
            return usageError("unknown option " + flag);
    }
    if (options.manifest.empty() || options.images.empty() || options.out.empty())
        return usageError("pack needs --manifest, --images and --out");
    std::string error;
    if (!piclib::packLibrary(options, std::cout, error))
        return failure(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usageError("no command");
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    std::string error;
    if (command == "pack")
        return pack(argc, argv);
    if (command == "list") {
        if (argc != 3)
            return usageError("list takes one library path");
        return piclib::listLibrary(argv[2], std::cout, error) ? 0 : failure(error);
    }
    if (command == "extract") {
        int n = 0;
        if (argc != 5 || !parseNumber(argv[3], n))
            return usageError("extract takes a library path, a picture number and a PNG file");
        return piclib::extractPicture(argv[2], n, argv[4], error) ? 0 : failure(error);
    }
    return usageError("unknown command " + command);
}
