// wavsynth: renders a sound recipe into a plain PCM WAV file.
//   wavsynth RECIPE OUT.wav

#include "hostio/CommandLine.h"
#include "hostio/Files.h"
#include "tools/wavsynth/Synth.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

const char kUsage[] = "usage: wavsynth RECIPE OUT.wav\n"
                      "Renders the sound recipe RECIPE (the format is in tools/wavsynth/Synth.h) into a mono PCM WAV\n"
                      "file of 8000 samples a second.\n";

} // namespace

// Renders the whole recipe in memory before touching the output path, so a recipe that fails to
// parse leaves an existing OUT.wav as it was.
int main(int argc, char** argv)
{
    hostio::CommandLine args("wavsynth", kUsage, argc, argv);
    std::vector<std::string> files;
    while (args.next()) {
        if (args.isValue())
            files.push_back(args.word());
        else
            args.unknown();
    }
    // Comes before the file count check, so a stop during parsing returns its own status instead
    // of a usage error.
    if (args.stopped())
        return args.status();
    // Guards the files[0] and files[1] accesses below.
    if (files.size() != 2)
        return args.usageError();
    std::ifstream in(files[0]);
    if (!in) {
        std::fprintf(stderr, "wavsynth: cannot read %s\n", files[0].c_str());
        return 1;
    }
    std::stringstream text;
    // An empty file sets failbit on text, but str() still yields an empty string, so render
    // decides the outcome.
    text << in.rdbuf();
    wavsynth::Sound sound;
    std::string error;
    if (!wavsynth::render(text.str(), sound, error)) {
        std::fprintf(stderr, "wavsynth: %s: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }
    // The message is printed without a path prefix, unlike the render failure above.
    if (!hostio::writeFile(files[1], wavsynth::wavFile(sound), error)) {
        std::fprintf(stderr, "wavsynth: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
