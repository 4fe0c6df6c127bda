// wavsynth: renders a sound recipe into a plain PCM WAV file.
//   wavsynth RECIPE OUT.wav

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/wavsynth/Synth.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wavsynth RECIPE OUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "wavsynth: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    wavsynth::Sound sound;
    std::string error;
    if (!wavsynth::render(text.str(), sound, error)) {
        std::fprintf(stderr, "wavsynth: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes = wavsynth::wavFile(sound);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "wavsynth: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
