/*
 * Checks the manifest parser, the encoders, the library builder and the piclib program itself. The
 * encoder tests compare exact bytes, while the round-trip tests pack generated pictures into part
 * files, open them through the library reader and compare the decoded pixels with the source.
 * Pictures come from formulas and fixed seeds, so no image files are needed. The command tests run
 * the built program through the shell and look at its exit status, its output and the files it
 * leaves, so the program must be built first.
 */
#include "hostio/Png.h"
#include "tools/piclib/LibraryReader.h"
#include "tools/piclib/LibraryWriter.h"
#include "tools/piclib/Manifest.h"
#include "tools/piclib/PictureEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace piclib;
using hostio::readPng;
using hostio::writePng;

namespace {

// A scratch folder removed at the end.
struct Scratch {
    std::filesystem::path path;
    Scratch()
    {
        // mkdtemp replaces the six X's in place with a unique ending, so it needs a writable
        // buffer that ends in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "fernhill-piclib-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    // Runs as well when an ASSERT leaves the test early, so a failed test cleans up too.
    ~Scratch() { std::filesystem::remove_all(path); }
    // Just builds the path; nothing is created. The name may hold subfolders, as in
    // "data/golf0.bin".
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// The colour is stored even where alpha is 0, so a test can make a pixel visible later by raising
// its alpha alone.
Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int i = 0; i < w * h; ++i) {
        image.rgba[size_t(i) * 4] = r;
        image.rgba[size_t(i) * 4 + 1] = g;
        image.rgba[size_t(i) * 4 + 2] = b;
        image.rgba[size_t(i) * 4 + 3] = a;
    }
    return image;
}

// Flat-coloured shapes of a few colours with soft and hard edges and long
// transparent stretches: the kind of picture 'r' is for.
Image iconImage(int w, int h, unsigned seed)
{
    // The same seed gives the same sequence and so the same picture in each run. Adding, removing
    // or reordering a draw changes every pixel that follows.
    std::mt19937 random(seed);
    Image image = solid(w, h, 0, 0, 0, 0);
    uint8_t palette[6][3];
    for (auto& c : palette)
        for (uint8_t& v : c)
            v = uint8_t(random());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            // Diagonal bands of the six colours; one pixel in three or so is pushed into the next
            // band, which makes the borders ragged. The remainder keeps the index within 0..5.
            int band = (x / 3 + y / 2 + int(random() % 3 == 0)) % 6;
            double dx = x - w / 2.0, dy = y - h / 2.0;
            // Distance from the centre in units of half the width, for both axes, so the shape is
            // a circle even when the picture is not square.
            double r = std::sqrt(dx * dx + dy * dy) / (w / 2.0);
            // Outside the circle the pixel keeps the transparent black from solid(), giving the
            // long skips.
            if (r > 0.95)
                continue;
            p[0] = palette[band][0];
            p[1] = palette[band][1];
            p[2] = palette[band][2];
            // The ring from 0.8 to 0.95 gets random alpha, which spreads it over the eight levels,
            // including 0 inside the shape.
            p[3] = uint8_t(r > 0.8 ? random() % 256 : 255);
            // Now and then a colour outside the palette, so that the colour history also meets
            // values that hardly repeat.
            if (random() % 97 == 0) {
                p[0] = uint8_t(random());
                p[1] = uint8_t(random());
            }
        }
    return image;
}

// A smooth photographic-looking picture with a soft-edged mask.
Image photoImage(int w, int h, unsigned seed)
{
    Image image = solid(w, h, 0, 0, 0, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            double fx = double(x) / w, fy = double(y) / h;
            // The three formulas stay within a byte: 28..228 for red, 38..218 for green and
            // 60..180 for blue.
            p[0] = uint8_t(128 + 100 * std::sin(6 * fx + seed));
            p[1] = uint8_t(128 + 90 * std::cos(5 * fy + 2 * fx));
            p[2] = uint8_t(60 + 120 * fx * fy);
            double r = std::hypot(fx - 0.5, fy - 0.5);
            // Opaque up to 0.35 from the centre, then a straight fall to 0 at 0.48. Halfway, at
            // 0.415, alpha is 255 * 0.065 / 0.13, about 127. The corners, about 0.7 away, are
            // transparent.
            p[3] = uint8_t(r < 0.35 ? 255 : r < 0.48 ? 255 * (0.48 - r) / 0.13 : 0);
        }
    return image;
}

// A grainy ground texture: noise smoothed over a few pixels.
Image textureImage(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<double> noise(size_t(w) * size_t(h));
    for (double& v : noise)
        v = double(random() % 1000) / 1000.0;
    Image image = solid(w, h, 0, 0, 0, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            // Mean of the 3 x 3 neighbourhood. Adding h or w before the remainder wraps the edges
            // round: for y = 0 and dy = -1 the row is h - 1, not a negative index.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += noise[size_t((y + dy + h) % h) * size_t(w) + size_t((x + dx + w) % w)];
            double v = sum / 9;
            uint8_t* p = image.pixel(x, y);
            p[0] = uint8_t(40 + 60 * v);
            p[1] = uint8_t(90 + 110 * v);
            p[2] = uint8_t(30 + 40 * v);
        }
    return image;
}

// Packs the pictures into <dir>/<name>N.bin and opens them through Vilib.
Ref<Vilib> packAndOpen(const Scratch& dir, const std::vector<std::pair<char, Image>>& images, int partSize,
    std::vector<Bytes>* partsOut = nullptr)
{
    std::vector<PackedPicture> packed(images.size());
    for (size_t n = 0; n < images.size(); ++n) {
        ManifestEntry e;
        e.number = int(n);
        e.type = images[n].first;
        // Middle and Last make the expected hot spot depend on the picture's size, so the
        // round-trip test can work it out as width / 2 and height - 1.
        e.hotX.kind = HotSpot::Middle;
        e.hotY.kind = HotSpot::Last;
        std::string error;
        // EXPECT, not ASSERT: a fatal assertion returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(packPicture(e, images[n].second, packed[n], error)) << error;
    }
    std::vector<Bytes> parts;
    std::string error;
    EXPECT_TRUE(buildLibrary(packed, partSize, parts, error)) << error;
    for (size_t k = 0; k < parts.size(); ++k) {
        // The reader is given the path without number and ending, so parts are named lib0.bin,
        // lib1.bin and so on. The stream closes at the end of each turn, so the parts are on disk
        // before the library is opened.
        std::ofstream f(dir.file("lib" + std::to_string(k) + ".bin"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(parts[k].data()), std::streamsize(parts[k].size()));
    }
    if (partsOut)
        *partsOut = parts;
    return openPackedLibrary(dir.file("lib"), error);
}

// Peak signal-to-noise ratio of the colours in dB; higher is closer. A mean squared error of 1
// gives 10 * log10(65025), about 48.1. Both pictures must have the same size, and the order of the
// arguments matters: the alpha of b, the decoded picture, decides which pixels count.
double psnr(const Image& a, const Image& b)
{
    double sum = 0;
    long n = 0;
    for (int i = 0; i < a.width * a.height; ++i) {
        if (b.rgba[size_t(i) * 4 + 3] == 0)
            continue; // colour under a transparent pixel is not shown
        for (int c = 0; c < 3; ++c) {
            double d = double(a.rgba[size_t(i) * 4 + size_t(c)]) - double(b.rgba[size_t(i) * 4 + size_t(c)]);
            sum += d * d;
            // Counts channel values, three for each visible pixel, to match what sum adds up.
            ++n;
        }
    }
    // Identical colours would divide by zero, and so would a picture without visible pixels, where
    // n is 0 as well. Both give 99.
    if (sum == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

} // namespace

TEST(PiclibManifest, ParsesEntriesCommentsAndKeywords)
{
    std::vector<ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(parseManifest("# pictures\n\n1 r b.png mid max # arrow\n   0 j a.png 3 4\n", "m", entries, error))
        << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].image, "a.png");
    EXPECT_EQ(entries[0].type, 'j');
    EXPECT_EQ(entries[0].hotX.resolve(10), 3);
    EXPECT_EQ(entries[0].hotY.resolve(10), 4);
    EXPECT_EQ(entries[1].type, 'r');
    // "mid" of 7 is 7 / 2 = 3, rounded down, and "max" is 7 - 1 = 6.
    EXPECT_EQ(entries[1].hotX.resolve(7), 3);
    EXPECT_EQ(entries[1].hotY.resolve(7), 6);
    EXPECT_EQ(entries[1].line, 3);
}

TEST(PiclibManifest, Faults)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Faults of a single line carry its number; gaps in the numbering and an empty list concern
    // the whole file and carry just its name.
    const Case cases[] = {
        { "0 j a.png 0\n", "m:1: expected <number> <type> <image-file> <hotX> <hotY>" },
        { "0 x a.png 0 0\n", "m:1: type 'x' is neither j nor r" },
        { "0 j a.png 0 0\nzero r b.png 0 0\n", "m:2: picture number 'zero'" },
        { "0 j a.png -1 0\n", "m:1: hot spot x '-1'" },
        { "0 j a.png 0 middle\n", "m:1: hot spot y 'middle'" },
        { "0 j a.png 0 0\n0 r b.png 0 0\n", "m:2: picture 0 is listed again (first on line 1)" },
        { "0 j a.png 0 0\n2 r b.png 0 0\n", "m: picture 1 is missing" },
        { "1 j a.png 0 0\n", "m: picture 0 is missing" },
        { "# nothing\n", "m: no pictures listed" },
    };
    for (const Case& c : cases) {
        std::vector<ManifestEntry> entries;
        std::string error;
        EXPECT_FALSE(parseManifest(c.text, "m", entries, error)) << c.text;
        // rfind from position 0 finds the text at the very start or not at all, so this is a
        // prefix test: the message may go on after the expected part.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(PiclibEncoder, LevelsOfAlphaRoundTrip)
{
    for (int level = 0; level <= 7; ++level)
        EXPECT_EQ(levelOfAlpha(alphaOfLevel(level)), level);
    EXPECT_EQ(levelOfAlpha(255), 7);
    EXPECT_EQ(levelOfAlpha(0), 0);
    // Level 1 is an opacity of 1/8, about 32 of 255, so the change from level 0 to 1 lies near 16.
    // The test takes a value on either side of it.
    EXPECT_EQ(levelOfAlpha(15), 0);
    EXPECT_EQ(levelOfAlpha(17), 1);
}

TEST(PiclibEncoder, RunCodesChooseShortCodes)
{
    struct Case {
        const char* what;
        Image image;
        Bytes codes;
    };
    Image twoRed = solid(2, 1, 255, 0, 0, 255);
    Image skipThenBlend = solid(21, 1, 255, 0, 0, 0);
    skipThenBlend.pixel(20, 0)[3] = 96; // level 3 after 20 transparent pixels
    Image shortSkipThenBlend = solid(4, 1, 0, 0, 255, 0);
    shortSkipThenBlend.pixel(3, 0)[3] = 64; // level 2 after 3
    Image longSkip = solid(60, 1, 0, 0, 0, 0);
    longSkip.pixel(59, 0)[3] = 255; // black: history entry 0 from the start
    Image trailing = solid(5, 1, 0, 255, 0, 0);
    trailing.pixel(0, 0)[3] = 255;
    // Pure red is 31 << 10 = 0x7C00 in 15 bits, and 0x96 is history entry 0. A short skip of n
    // pixels is 0x86 + n, so 3 gives 0x89. A plain 0x86 is the long skip: its next byte holds the
    // length less 16 in the upper five bits and the level in the lower three. 20 pixels at level 3
    // give (4 << 3) | 3, and 0xFF means 31 + 16 = 47 pixels with level 7.
    const Case cases[] = {
        { "a repeated colour comes from the history", twoRed, { 0x7C, 0x00, 0x96 } },
        { "the long skip carries the level", skipThenBlend, { 0x86, (4 << 3) | 3, 0x7C, 0x00 } },
        { "a short skip and a level code", shortSkipThenBlend, { 0x89, 0x81, 0x00, 0x1F } },
        { "47 + 12 pixels skipped, black from the history", longSkip, { 0x86, 0xFF, 0x86 + 12, 0x96 } },
        { "trailing transparent pixels need no codes", trailing, { 0x03, 0xE0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodeRunCodes(c.image), c.codes) << c.what;

    // A single colour costs 2 bytes, then one byte a pixel.
    EXPECT_EQ(encodeRunCodes(solid(9, 9, 12, 34, 56, 255)).size(), 2u + 80u);
}

TEST(PiclibEncoder, MaskRuns)
{
    EXPECT_TRUE(encodeMask(solid(5, 5, 1, 2, 3, 255)).empty()); // opaque: no mask
    Image image = solid(4, 2, 9, 9, 9, 255);
    for (int x = 0; x < 4; ++x)
        image.pixel(x, 1)[3] = 0;
    // Has to follow the loop, which clears the whole second row.
    image.pixel(0, 1)[3] = 96;
    // 0x27 is 4 << 3 | 7, the opaque first row; 0x0B is one pixel of level 3; 0x18 is three pixels
    // of level 0. Unlike the 'r' codes, the mask spells out trailing transparent pixels.
    EXPECT_EQ(encodeMask(image), (Bytes { 0x27, 0x0B, 0x18 }));
    // Runs go on across row ends: 40 pixels in rows of 8 make one run of 32, whose length is
    // written as 0, and one of 8 (8 << 3 = 0x40).
    EXPECT_EQ(encodeMask(solid(8, 5, 0, 0, 0, 0)), (Bytes { 0x00, 0x40 })); // 32 + 8 transparent
}

TEST(PiclibRoundTrip, RunCodedPicturesAreExactTo15BitColourAndEightLevels)
{
    Scratch dir;
    std::vector<std::pair<char, Image>> images;
    // Sizes grow from 17 x 13 to 52 x 38, so both odd and even widths and heights occur.
    for (unsigned seed = 1; seed <= 6; ++seed)
        images.push_back({ 'r', iconImage(10 + int(seed) * 7, 8 + int(seed) * 5, seed) });
    images.push_back({ 'r', solid(3, 3, 0, 0, 0, 0) }); // fully transparent
    // Parts of 100 bytes are far smaller than the library, so reading has to carry on from one
    // part file to the next.
    Ref<Vilib> lib = packAndOpen(dir, images, 100);
    ASSERT_TRUE(lib);
    ASSERT_EQ(lib->m_count, int32_t(images.size()));
    EXPECT_GT(lib->m_nextPart, 3);
    for (size_t n = 0; n < images.size(); ++n) {
        const Image& source = images[n].second;
        EXPECT_EQ(lib->getPicture(int32_t(n))->m_hotX, source.width / 2);
        EXPECT_EQ(lib->getPicture(int32_t(n))->m_hotY, source.height - 1);
        Image decoded;
        std::string error;
        ASSERT_TRUE(decodePicture(*lib, int(n), decoded, error)) << error;
        ASSERT_EQ(decoded.width, source.width);
        ASSERT_EQ(decoded.height, source.height);
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x) {
                const uint8_t* s = source.pixel(x, y);
                const uint8_t* d = decoded.pixel(x, y);
                int level = levelOfAlpha(s[3]);
                // Levels are compared, not alpha values, because a picture keeps just eight
                // levels: a source alpha of 17 comes back as the alpha of level 1.
                ASSERT_EQ(levelOfAlpha(d[3]), level) << n << ": " << x << "," << y;
                // The colour of a transparent pixel is skipped over, not stored, so there is
                // nothing to compare.
                if (level == 0)
                    continue;
                // 15-bit colour keeps the upper five bits of a channel and the decoder leaves the
                // lower three at 0, so 255 comes back as 248.
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(d[c], s[c] & 0xF8) << n << ": " << x << "," << y;
            }
    }
}

TEST(PiclibRoundTrip, JpegPicturesStayWithinJpegErrorWithAnExactMask)
{
    // PSNR of the colour of every visible pixel against the source, in dB,
    // with the lowest value allowed for each picture (measured values are
    // printed and recorded with the test result; the bounds leave a few dB
    // of room). Tiny pictures suffer most from the halved colour resolution.
    Scratch dir;
    struct Case {
        Image image;
        double bound;
    };
    // The order matters: picture 5 is looked up by number below. A bound of 0 marks a picture to
    // be packed as 'r'.
    const Case cases[] = {
        { photoImage(64, 64, 1), 41 }, { iconImage(20, 20, 4), 0 }, // an 'r' picture among them
        { photoImage(240, 200, 2), 44 }, { photoImage(13, 7, 3), 24 }, { textureImage(64, 64, 5), 33 },
        { solid(16, 16, 200, 100, 50, 255), 60 }, // opaque: no mask
    };
    std::vector<std::pair<char, Image>> images;
    for (const Case& c : cases)
        images.push_back({ c.bound > 0 ? 'j' : 'r', c.image });
    std::vector<Bytes> parts;
    Ref<Vilib> lib = packAndOpen(dir, images, 2048, &parts);
    ASSERT_TRUE(lib);
    EXPECT_GT(parts.size(), 3u);
    // Picture 5 is opaque and has no mask, so its data ends where the JPEG stream ends.
    EXPECT_EQ(lib->getPicture(5)->m_data.length(), lib->getPicture(5)->m_jpegLength);
    double worst = 99;
    // 'r' pictures are exact and have their own test; here the 'r' picture just shows that the two
    // types can be mixed in a library.
    for (size_t n = 0; n < images.size(); ++n) {
        if (images[n].first != 'j')
            continue;
        const Image& source = images[n].second;
        Image decoded;
        std::string error;
        ASSERT_TRUE(decodePicture(*lib, int(n), decoded, error)) << error;
        // The mask is stored apart from the JPEG stream and without loss, so levels must match at
        // every pixel, whatever the colour error.
        for (int i = 0; i < source.width * source.height; ++i)
            ASSERT_EQ(levelOfAlpha(decoded.rgba[size_t(i) * 4 + 3]), levelOfAlpha(source.rgba[size_t(i) * 4 + 3]))
                << n << ": pixel " << i;
        double p = psnr(source, decoded);
        RecordProperty("psnr_" + std::to_string(n), std::to_string(p));
        std::printf("picture %zu (%dx%d): PSNR %.2f dB\n", n, source.width, source.height, p);
        EXPECT_GE(p, cases[n].bound) << n;
        worst = std::min(worst, p);
    }
    // 99 is both the starting value of worst and what psnr() returns when it finds no difference,
    // so this fails if no 'j' picture was really measured.
    EXPECT_LT(worst, 99.0); // JPEG is lossy: the measurement is real
}

TEST(PiclibLibrary, PartsAreCutBetweenNumbersAndPackingIsDeterministic)
{
    std::vector<PackedPicture> packed(3);
    std::string error;
    // Both entries keep number 0 and a hot spot of 0,0; the place in packed is what sets the
    // picture's number in the library.
    ManifestEntry j, r;
    j.type = 'j';
    r.type = 'r';
    ASSERT_TRUE(packPicture(j, photoImage(30, 20, 1), packed[0], error));
    ASSERT_TRUE(packPicture(r, iconImage(25, 25, 2), packed[1], error));
    ASSERT_TRUE(packPicture(j, photoImage(20, 30, 3), packed[2], error));
    // 16 is kSmallestPartSize. 17 moves the cuts to other places in the same stream, and the
    // larger sizes put longer stretches into a part.
    for (int partSize : { 16, 17, 100, 1000 }) {
        std::vector<Bytes> a, b;
        ASSERT_TRUE(buildLibrary(packed, partSize, a, error)) << error;
        ASSERT_TRUE(buildLibrary(packed, partSize, b, error));
        // The same input must give the same bytes, cuts included.
        EXPECT_EQ(a, b);
        for (const Bytes& part : a) {
            EXPECT_LE(part.size(), size_t(partSize));
            EXPECT_FALSE(part.empty());
        }
    }
    std::vector<Bytes> none;
    // One byte below kSmallestPartSize, which has to be refused and not packed badly.
    EXPECT_FALSE(buildLibrary(packed, 15, none, error));
}

TEST(PiclibLibrary, AStreamBreakingTheSharedHeaderIsRefused)
{
    std::vector<PackedPicture> packed(2);
    std::string error;
    ManifestEntry j;
    j.type = 'j';
    ASSERT_TRUE(packPicture(j, photoImage(30, 20, 1), packed[0], error));
    ASSERT_TRUE(packPicture(j, photoImage(20, 30, 3), packed[1], error));
    // Flipping one bit is undone by the same operation, which restores the stream before the
    // second case below.
    packed[1].jpeg[30] ^= 1; // a quantisation table entry
    std::vector<Bytes> parts;
    EXPECT_FALSE(buildLibrary(packed, 1000, parts, error));
    // The entry's own number is 0 here, so "picture 1" comes from the place in packed. The
    // expected text stops before the byte values.
    EXPECT_NE(error.find("picture 1: its JPEG stream breaks the shared 623-byte header (byte 30 is"), std::string::npos)
        << error;
    packed[1].jpeg[30] ^= 1;
    // In a JPEG frame header the height comes before the width, two bytes each with the high byte
    // first. Byte 165 is therefore the high byte of the width, and the flip turns 20 into 276.
    // These bytes may differ between pictures but must agree with the picture's own size.
    packed[1].jpeg[165] ^= 1; // the frame width no longer matches
    EXPECT_FALSE(buildLibrary(packed, 1000, parts, error));
    EXPECT_NE(error.find("bytes 163-166"), std::string::npos) << error;
}

namespace {

// Without the variable the program is looked for below the current folder.
std::string toolPath()
{
    const char* build = std::getenv("FERNHILL_BUILD_DIR");
    return std::string(build ? build : ".") + "/tools/piclib/piclib";
}

// Runs a shell command and returns its exit status, or -1 when it did not end by a normal exit.
int run(const std::string& command, std::string* output = nullptr)
{
    // The order of the redirections matters: output goes to the file first and errors then follow
    // it, so the messages written to std::cerr are caught too. The file lies in the current folder
    // under a fixed name, so two runs there must not overlap.
    std::string line = command + " > out.txt 2>&1";
    int status = std::system(line.c_str());
    if (output) {
        std::ifstream f("out.txt");
        std::stringstream s;
        s << f.rdbuf();
        *output = s.str();
    }
    std::remove("out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(PiclibCommand, PackListAndExtract)
{
    Scratch dir;
    std::string error;
    ASSERT_TRUE(writePng(dir.file("photo.png"), photoImage(50, 40, 1), error)) << error;
    ASSERT_TRUE(writePng(dir.file("icon.png"), iconImage(30, 30, 2), error)) << error;
    {
        // The inner block closes the stream, so the manifest is fully written before the program
        // reads it.
        std::ofstream m(dir.file("test.manifest"));
        m << "# two pictures\n0 j photo.png mid max\n1 r icon.png 2 3  # an icon\n";
    }
    std::string out;
    std::string tool = toolPath();
    ASSERT_EQ(run(tool + " pack --manifest " + dir.file("test.manifest") + " --images " + dir.path.string() + " --out "
                      + dir.file("data") + " --name golf --part-size 512",
                  &out),
        0)
        << out;
    EXPECT_NE(out.find("golf: 2 pictures (1 j, 1 r)"), std::string::npos) << out;
    // The expected text ends before the figure, which depends on the JPEG coding.
    EXPECT_NE(out.find("golf: read back exact (15-bit colour, 8 levels); JPEG colour PSNR at least"), std::string::npos)
        << out;
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/golf0.bin")));
    // Part 2 shows that 512 bytes a part gave at least three files, which the repack at the end
    // relies on.
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/golf2.bin")));

    ASSERT_EQ(run(tool + " list " + dir.file("data/golf"), &out), 0) << out;
    // "mid" of the width 50 is 25 and "max" of the height 40 is 39. The match includes the column
    // spacing, so a change of the list layout shows up here.
    EXPECT_NE(out.find("   0  j        50 x 40         25,39"), std::string::npos) << out;
    EXPECT_NE(out.find("   1  r        30 x 30          2,3"), std::string::npos) << out;
    EXPECT_NE(out.find("2 pictures"), std::string::npos) << out;

    ASSERT_EQ(run(tool + " extract " + dir.file("data/golf") + " 1 " + dir.file("one.png"), &out), 0) << out;
    Image extracted, direct;
    ASSERT_TRUE(readPng(dir.file("one.png"), extracted, error)) << error;
    // The extracted PNG is compared with a direct decode, not with icon.png, because packing has
    // already cut the colours to 15 bits and the alpha to eight levels.
    Ref<Vilib> lib = openPackedLibrary(dir.file("data/golf"), error);
    ASSERT_TRUE(lib) << error;
    ASSERT_TRUE(decodePicture(*lib, 1, direct, error)) << error;
    EXPECT_EQ(extracted.rgba, direct.rgba);

    // A repack into fewer parts removes the stale ones.
    ASSERT_EQ(run(tool + " pack --manifest " + dir.file("test.manifest") + " --images " + dir.path.string() + " --out "
                  + dir.file("data") + " --name golf"),
        0);
    // With the default part size the library fits into golf0.bin, so a golf1.bin found here would
    // be left from the first pack.
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/golf1.bin")));
}

TEST(PiclibCommand, FaultsGiveAClearLineAndAFailingStatus)
{
    Scratch dir;
    std::string error;
    ASSERT_TRUE(writePng(dir.file("a.png"), solid(4, 4, 1, 2, 3, 255), error));
    {
        // Two kinds of fault: the first manifest has a gap in its numbers and fails on parsing;
        // the second is well formed but names an image that does not exist.
        std::ofstream m(dir.file("gap.manifest"));
        m << "0 j a.png 0 0\n2 r a.png 0 0\n";
        std::ofstream n(dir.file("nofile.manifest"));
        n << "0 r missing.png 0 0\n";
    }
    std::string tool = toolPath();
    std::string out;
    EXPECT_EQ(run(tool + " pack --manifest " + dir.file("gap.manifest") + " --images " + dir.path.string() + " --out "
                      + dir.file("o"),
                  &out),
        1);
    EXPECT_NE(out.find("picture 1 is missing"), std::string::npos) << out;
    EXPECT_EQ(run(tool + " pack --manifest " + dir.file("nofile.manifest") + " --images " + dir.path.string()
                      + " --out " + dir.file("o"),
                  &out),
        1);
    // A fault in reading an image is still reported with the manifest line that lists it.
    EXPECT_NE(out.find("nofile.manifest:1: picture 0 (missing.png)"), std::string::npos) << out;
    EXPECT_EQ(run(tool + " list " + dir.file("nothing"), &out), 1);
    EXPECT_NE(out.find("no pictures"), std::string::npos) << out;
    // Status 2 stands for a wrong command line, against 1 above for work that failed; asking for
    // help is no fault and gives 0.
    EXPECT_EQ(run(tool + " frobnicate", &out), 2);
    EXPECT_EQ(run(tool + " --help", &out), 0);
    EXPECT_NE(out.find("piclib pack --manifest FILE"), std::string::npos);
}
