// The pictures artgen draws: reproducible to the byte, listed completely by
// the library manifest, and of the sizes, types and hot spots the game
// relies on.

#include "hostio/Png.h"
#include "tools/piclib/Manifest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using piclib::HotSpot;
using piclib::ManifestEntry;
using hostio::Image;

// The manifest as the library compiler reads it: a fault in it fails the test.
std::vector<ManifestEntry> readManifest()
{
    std::vector<ManifestEntry> entries;
    std::string error;
    EXPECT_TRUE(piclib::readManifest(ARTGEN_MANIFEST, entries, error)) << error;
    return entries;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A written picture with straight alpha (empty when unreadable).
Image loadPng(const fs::path& path)
{
    Image image;
    std::string error;
    EXPECT_TRUE(hostio::readPng(path.string(), image, error)) << error;
    return image;
}

int alpha(const Image& image, int x, int y) { return image.pixel(x, y)[3]; }

// Runs artgen once into a fresh folder shared by the tests of this file.
class ArtgenOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new fs::path(makeTempDir());
        s_ok = run(*s_dir);
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*s_dir);
        delete s_dir;
    }
    static fs::path makeTempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "artgen-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }
    static bool run(const fs::path& dir)
    {
        std::string command = std::string("\"") + ARTGEN_EXE + "\" --pictures \"" + (dir / "pictures").string()
            + "\" --icons \"" + (dir / "icons").string() + "\"";
        return std::system(command.c_str()) == 0;
    }
    static Image picture(const std::string& file) { return loadPng(*s_dir / "pictures" / file); }

    static fs::path* s_dir;
    static bool s_ok;
};

fs::path* ArtgenOutput::s_dir = nullptr;
bool ArtgenOutput::s_ok = false;

const ManifestEntry* find(const std::vector<ManifestEntry>& lines, int number)
{
    for (const ManifestEntry& m : lines)
        if (m.number == number)
            return &m;
    return nullptr;
}

} // namespace

TEST_F(ArtgenOutput, TwoRunsGiveIdenticalFiles)
{
    ASSERT_TRUE(s_ok);
    fs::path second = makeTempDir();
    ASSERT_TRUE(run(second));
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(*s_dir)) {
        if (!entry.is_regular_file())
            continue;
        fs::path other = second / fs::relative(entry.path(), *s_dir);
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(readBytes(entry.path()), readBytes(other)) << "differs between runs: " << entry.path().filename();
        ++compared;
    }
    fs::remove_all(second);
    EXPECT_EQ(compared, 78 + 2); // every picture and the two icon files
}

TEST_F(ArtgenOutput, ManifestListsEveryPictureOnceWithTheTypesTheGameExpects)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestEntry> lines = readManifest();
    ASSERT_EQ(lines.size(), 78u);
    std::map<int, int> seen;
    for (const ManifestEntry& m : lines)
        ++seen[m.number];
    for (int n = 0; n < 78; ++n)
        EXPECT_EQ(seen[n], 1) << "picture " << n;
    // JPEG with mask for the title, textures, scenery and golfers; run-coded
    // for the flat pictures (arrows, icons, buttons, flag, ball, shadow).
    for (const ManifestEntry& m : lines) {
        bool jpeg = m.number <= 11 || (m.number >= 26 && m.number <= 29) || m.number >= 32;
        EXPECT_EQ(m.type, jpeg ? 'j' : 'r') << "picture " << m.number;
        EXPECT_TRUE(fs::exists(*s_dir / "pictures" / m.image)) << m.image;
    }
}

TEST_F(ArtgenOutput, SizesAndHotSpotsFitWhereTheGameDrawsThem)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestEntry> lines = readManifest();
    std::map<int, Image> images;
    for (const ManifestEntry& m : lines) {
        images[m.number] = picture(m.image);
        const Image& image = images[m.number];
        ASSERT_GT(image.width, 0) << m.image;
        int hx = m.hotX.resolve(image.width), hy = m.hotY.resolve(image.height);
        EXPECT_TRUE(hx >= 0 && hx < image.width && hy >= 0 && hy < image.height) << "hot spot outside " << m.image;
    }
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(images[n].width, 64) << n;
        EXPECT_EQ(images[n].height, 64) << n;
    }
    // The title fits a 176 x 220 screen above the about panel.
    EXPECT_LE(images[0].width, 172);
    EXPECT_LE(images[0].height, 220 - 24 - 40);
    // Scroll arrows and the close mark sit in the help screen's 12-pixel
    // margin; the down arrow stands 10 pixels above the bottom.
    for (int n : { 14, 15, 18 })
        EXPECT_LE(images[n].width, 12) << n;
    EXPECT_LE(images[15].height, 10);
    // Icons are centred in 48-pixel key-bar cells: the hot spot must be 0, 0.
    for (int n = 12; n <= 22; ++n) {
        EXPECT_LE(images[n].width, 48) << n;
        EXPECT_LE(images[n].height, 48) << n;
        EXPECT_EQ(find(lines, n)->hotX, (HotSpot { HotSpot::Pixels, 0 })) << n;
        EXPECT_EQ(find(lines, n)->hotY, (HotSpot { HotSpot::Pixels, 0 })) << n;
    }
    // Buttons hold one text line; the narrow one serves menus up to 60 wide.
    EXPECT_GE(images[23].width, 60);
    EXPECT_GT(images[24].width, images[23].width);
    EXPECT_EQ(images[23].height, images[24].height);
    EXPECT_GE(images[23].height, 16);
    // Objects standing on the ground are anchored at their bottom row.
    for (int n : { 25, 26, 27, 28, 29, 30 }) {
        EXPECT_EQ(find(lines, n)->hotX.kind, HotSpot::Middle) << n;
        EXPECT_EQ(find(lines, n)->hotY.kind, HotSpot::Last) << n;
    }
    // Every golfer frame has one size and one anchor, so frames swap in place.
    for (int n = 33; n < 78; ++n) {
        EXPECT_EQ(images[n].width, images[32].width) << n;
        EXPECT_EQ(images[n].height, images[32].height) << n;
        EXPECT_EQ(find(lines, n)->hotX, find(lines, 32)->hotX) << n;
        EXPECT_EQ(find(lines, n)->hotY, find(lines, 32)->hotY) << n;
    }
}

TEST_F(ArtgenOutput, GroundTexturesAreOpaqueAndSeamless)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestEntry> lines = readManifest();
    for (int n = 1; n <= 11; ++n) {
        Image t = picture(find(lines, n)->image);
        ASSERT_EQ(t.width, 64);
        double inner = 0, seam = 0;
        int innerCount = 0, seamCount = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(alpha(t, x, y), 255) << "texture " << n << " at " << x << "," << y;
                for (int c = 0; c < 3; ++c) {
                    // Neighbours to the right and below, wrapping at the edges.
                    double dx = std::abs(t.pixel(x, y)[c] - t.pixel((x + 1) % 64, y)[c]);
                    double dy = std::abs(t.pixel(x, y)[c] - t.pixel(x, (y + 1) % 64)[c]);
                    bool onSeamX = x == 63, onSeamY = y == 63;
                    (onSeamX ? seam : inner) += dx;
                    (onSeamX ? seamCount : innerCount) += 1;
                    (onSeamY ? seam : inner) += dy;
                    (onSeamY ? seamCount : innerCount) += 1;
                }
            }
        }
        // Across the seam the texture changes no more than between neighbours.
        EXPECT_LE(seam / seamCount, 1.5 * (inner / innerCount) + 1.0) << "texture " << n << " shows a seam";
    }
}

TEST_F(ArtgenOutput, StandingPicturesAreWhollyInsideTheirFrame)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestEntry> lines = readManifest();
    for (const ManifestEntry& m : lines) {
        if (m.number < 26 || m.number == 30 || m.number == 31)
            continue;
        Image image = picture(m.image);
        int opaque = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (alpha(image, x, y) == 0)
                    continue;
                ++opaque;
                // Only the bottom row (the ground) may be touched; nothing is cut off
                // at the sides or the top.
                bool border = x == 0 || x == image.width - 1 || y == 0;
                EXPECT_FALSE(border) << m.image << " is clipped at " << x << "," << y;
                if (border)
                    break;
            }
        }
        EXPECT_GT(opaque, image.width * image.height / 40) << m.image << " is nearly empty";
    }
}

TEST_F(ArtgenOutput, AtAddressTheClubRestsAtTheBallsPlace)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestEntry> lines = readManifest();
    // Stances of both golfers, with an iron and with the putter.
    for (int n : { 32, 49, 55, 72 }) {
        const ManifestEntry* m = find(lines, n);
        Image image = picture(m->image);
        int hx = m->hotX.resolve(image.width), hy = m->hotY.resolve(image.height);
        int near = 0;
        for (int y = hy - 6; y <= hy; ++y)
            for (int x = hx - 6; x <= hx + 6; ++x)
                if (x >= 0 && x < image.width && alpha(image, x, y) > 128)
                    ++near;
        EXPECT_GT(near, 4) << "no club head at the hot spot of " << m->image;
    }
}

TEST_F(ArtgenOutput, EverySwingFrameMovesTheFigure)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestEntry> lines = readManifest();
    auto differing = [&](int a, int b) {
        Image p = picture(find(lines, a)->image), q = picture(find(lines, b)->image);
        int count = 0;
        for (size_t i = 3; i < p.rgba.size() && i < q.rgba.size(); i += 4)
            if (std::abs(int(p.rgba[i]) - int(q.rgba[i])) > 64)
                ++count;
        return count;
    };
    for (int base : { 32, 55 }) {
        for (int f = 0; f < 16; ++f)
            EXPECT_GT(differing(base + f, base + f + 1), 20) << base + f;
        for (int f = 17; f < 22; ++f)
            EXPECT_GT(differing(base + f, base + f + 1), 4) << base + f;
        // Male and female frames are different figures.
        EXPECT_GT(differing(32 + (base - 32), base == 32 ? 55 : 32), 50);
    }
}

TEST_F(ArtgenOutput, TransparentEdgesCarryTheColourOfTheirNeighbours)
{
    // JPEG pictures are compressed across their mask edges: the hidden
    // pixels next to visible ones must not be black, or edges turn dark.
    ASSERT_TRUE(s_ok);
    for (const ManifestEntry& m : readManifest()) {
        if (m.type != 'j')
            continue;
        Image image = picture(m.image);
        const int w = image.width, h = image.height;
        const std::vector<uint8_t>& rgba = image.rgba;
        ASSERT_EQ(rgba.size(), size_t(w) * h * 4) << m.image;
        double error = 0;
        int count = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 1; x < w; ++x) {
                const uint8_t* a = &rgba[(size_t(y) * w + x - 1) * 4];
                const uint8_t* b = a + 4;
                if ((a[3] == 0) == (b[3] == 0) || std::max(a[3], b[3]) < 255)
                    continue;
                for (int c = 0; c < 3; ++c)
                    error += std::abs(int(a[c]) - int(b[c]));
                count += 3;
            }
        }
        if (count > 0) {
            EXPECT_LT(error / count, 40.0) << m.image << ": hidden pixels differ from the visible edge";
        }
    }
}
