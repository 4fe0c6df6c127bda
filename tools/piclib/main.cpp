// piclib: builds the game's picture library from PNG images and looks inside
// a built one.

#include "hostio/CommandLine.h"
#include "tools/piclib/LibraryReader.h"
#include "tools/piclib/LibraryWriter.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// Passed to every CommandLine built below and printed as it stands by "help". The defaults it
// quotes, golf and 32768, repeat PackOptions::name and kDefaultPartSize, so a change there has to
// be made here too.
const char kUsage[] = "usage:\n"
                      "  piclib pack --manifest FILE --images DIR --out DIR [--name NAME] [--part-size BYTES]\n"
                      "      packs the pictures listed in FILE (images relative to DIR) into\n"
                      "      OUT/NAME0.bin, NAME1.bin, ... (NAME defaults to golf; parts of at most\n"
                      "      BYTES bytes, default 32768)\n"
                      "  piclib list LIBRARY\n"
                      "      lists the pictures of LIBRARY (a path such as data/golf)\n"
                      "  piclib extract LIBRARY N OUT.png\n"
                      "      writes picture N as the game decodes it to OUT.png\n";

// Status 1 marks work that failed after the command line was understood; command-line faults
// return the status held by CommandLine instead.
int failure(const std::string& what)
{
    std::cerr << "piclib: " << what << "\n";
    return 1;
}

int pack(int argc, char** argv)
{
    // argv[0] is the program and argv[1] the command word, so the options of a command start at
    // index 2.
    hostio::CommandLine args("piclib pack", kUsage, argc, argv, 2);
    piclib::PackOptions options;
    while (args.next()) {
        if (args.option("--manifest"))
            options.manifest = args.text();
        else if (args.option("--images"))
            options.images = args.text();
        else if (args.option("--out"))
            options.out = args.text();
        else if (args.option("--name"))
            options.name = args.text();
        else if (args.option("--part-size"))
            options.partSize = args.integer(0, 0x7FFFFFFF);
        else
            args.unknown();
    }
    // next() returns false both at the end of the words and when parsing has stopped, so the two
    // must be told apart before the options are used.
    if (args.stopped())
        return args.status();
    // The name and the part size have defaults and may be left out. An option given with empty
    // text counts as missing.
    if (options.manifest.empty() || options.images.empty() || options.out.empty()) {
        args.fail("pack needs --manifest, --images and --out (see --help)");
        return args.status();
    }
    std::string error;
    if (!piclib::packLibrary(options, std::cout, error))
        return failure(error);
    return 0;
}

// The words after the command, none of them an option.
bool operands(hostio::CommandLine& args, std::vector<std::string>& words)
{
    while (args.next()) {
        if (args.isValue())
            words.push_back(args.word());
        else
            args.unknown();
    }
    // On false the caller returns args.status() and leaves the words alone.
    return !args.stopped();
}

} // namespace

// Reads just the command word; each command then parses the same argv again with a CommandLine of
// its own, so that messages carry the command's name.
int main(int argc, char** argv)
{
    hostio::CommandLine args("piclib", kUsage, argc, argv);
    if (!args.next()) {
        if (args.stopped())
            return args.status();
        args.fail("no command (see --help)");
        return args.status();
    }
    if (!args.isValue()) {
        args.unknown();
        return args.status();
    }
    std::string command = args.word();
    if (command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "pack")
        return pack(argc, argv);
    std::string error;
    std::vector<std::string> words;
    if (command == "list") {
        hostio::CommandLine list("piclib list", kUsage, argc, argv, 2);
        if (!operands(list, words))
            return list.status();
        if (words.size() != 1) {
            list.fail("list takes one library path (see --help)");
            return list.status();
        }
        return piclib::listLibrary(words[0], std::cout, error) ? 0 : failure(error);
    }
    if (command == "extract") {
        hostio::CommandLine extract("piclib extract", kUsage, argc, argv, 2);
        int n = 0;
        while (extract.next()) {
            if (!extract.isValue())
                extract.unknown();
            else if (words.size() == 1)
                n = extract.wordAsInteger("the picture number", 0, 0x7FFFFFFF);
            words.push_back(extract.word());
        }
        if (extract.stopped())
            return extract.status();
        if (words.size() != 3) {
            extract.fail("extract takes a library path, a picture number and a PNG file (see --help)");
            return extract.status();
        }
        return piclib::extractPicture(words[0], n, words[2], error) ? 0 : failure(error);
    }
    args.fail("unknown command " + command + " (see --help)");
    return args.status();
}
