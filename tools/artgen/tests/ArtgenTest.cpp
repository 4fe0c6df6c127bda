// The pictures artgen draws: reproducible to the byte, listed completely by
// the library manifest, and of the sizes, types and hot spots the game
// relies on.

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>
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

struct ManifestLine {
    int number;
    char type;
    std::string file;
    std::string hotX, hotY;
};

std::vector<ManifestLine> readManifest()
{
    std::vector<ManifestLine> lines;
    std::ifstream in(ARTGEN_MANIFEST);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        ManifestLine m;
        std::string type;
        if (fields >> m.number >> type >> m.file >> m.hotX >> m.hotY) {
            m.type = type.size() == 1 ? type[0] : '?';
            lines.push_back(m);
        }
    }
    return lines;
}

int hotValue(const std::string& field, int size)
{
    if (field == "mid")
        return size / 2;
    if (field == "max")
        return size - 1;
    return std::atoi(field.c_str());
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A decoded PNG with straight alpha per pixel.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> argb; // premultiplied, as cairo gives it
    int alpha(int x, int y) const { return int(argb[size_t(y * width + x)] >> 24); }
    int channel(int x, int y, int shift) const { return int((argb[size_t(y * width + x)] >> shift) & 255); }
};

Image loadPng(const fs::path& path)
{
    Image image;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        image.width = cairo_image_surface_get_width(s);
        image.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s) / 4;
        const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.argb.push_back(data[y * stride + x]);
    }
    cairo_surface_destroy(s);
    return image;
}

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

const ManifestLine* find(const std::vector<ManifestLine>& lines, int number)
{
    for (const ManifestLine& m : lines)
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
    std::vector<ManifestLine> lines = readManifest();
    ASSERT_EQ(lines.size(), 78u);
    std::map<int, int> seen;
    for (const ManifestLine& m : lines)
        ++seen[m.number];
    for (int n = 0; n < 78; ++n)
        EXPECT_EQ(seen[n], 1) << "picture " << n;
    // JPEG with mask for the title, textures, scenery and golfers; run-coded
    // for the flat pictures (arrows, icons, buttons, flag, ball, shadow).
    for (const ManifestLine& m : lines) {
        bool jpeg = m.number <= 11 || (m.number >= 26 && m.number <= 29) || m.number >= 32;
        EXPECT_EQ(m.type, jpeg ? 'j' : 'r') << "picture " << m.number;
        EXPECT_TRUE(fs::exists(*s_dir / "pictures" / m.file)) << m.file;
    }
}

TEST_F(ArtgenOutput, SizesAndHotSpotsFitWhereTheGameDrawsThem)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestLine> lines = readManifest();
    std::map<int, Image> images;
    for (const ManifestLine& m : lines) {
        images[m.number] = picture(m.file);
        const Image& image = images[m.number];
        ASSERT_GT(image.width, 0) << m.file;
        int hx = hotValue(m.hotX, image.width), hy = hotValue(m.hotY, image.height);
        EXPECT_TRUE(hx >= 0 && hx < image.width && hy >= 0 && hy < image.height) << "hot spot outside " << m.file;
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
        EXPECT_EQ(find(lines, n)->hotX, "0") << n;
        EXPECT_EQ(find(lines, n)->hotY, "0") << n;
    }
    // Buttons hold one text line; the narrow one serves menus up to 60 wide.
    EXPECT_GE(images[23].width, 60);
    EXPECT_GT(images[24].width, images[23].width);
    EXPECT_EQ(images[23].height, images[24].height);
    EXPECT_GE(images[23].height, 16);
    // Objects standing on the ground are anchored at their bottom row.
    for (int n : { 25, 26, 27, 28, 29, 30 }) {
        EXPECT_EQ(find(lines, n)->hotX, "mid") << n;
        EXPECT_EQ(find(lines, n)->hotY, "max") << n;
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
    std::vector<ManifestLine> lines = readManifest();
    for (int n = 1; n <= 11; ++n) {
        Image t = picture(find(lines, n)->file);
        ASSERT_EQ(t.width, 64);
        double inner = 0, seam = 0;
        int innerCount = 0, seamCount = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(t.alpha(x, y), 255) << "texture " << n << " at " << x << "," << y;
                for (int shift : { 0, 8, 16 }) {
                    // Neighbours to the right and below, wrapping at the edges.
                    double dx = std::abs(t.channel(x, y, shift) - t.channel((x + 1) % 64, y, shift));
                    double dy = std::abs(t.channel(x, y, shift) - t.channel(x, (y + 1) % 64, shift));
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
    std::vector<ManifestLine> lines = readManifest();
    for (const ManifestLine& m : lines) {
        if (m.number < 26 || m.number == 30 || m.number == 31)
            continue;
        Image image = picture(m.file);
        int opaque = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.alpha(x, y) == 0)
                    continue;
                ++opaque;
                // Only the bottom row (the ground) may be touched; nothing is cut off
                // at the sides or the top.
                bool border = x == 0 || x == image.width - 1 || y == 0;
                EXPECT_FALSE(border) << m.file << " is clipped at " << x << "," << y;
                if (border)
                    break;
            }
        }
        EXPECT_GT(opaque, image.width * image.height / 40) << m.file << " is nearly empty";
    }
}

TEST_F(ArtgenOutput, AtAddressTheClubRestsAtTheBallsPlace)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestLine> lines = readManifest();
    // Stances of both golfers, with an iron and with the putter.
    for (int n : { 32, 49, 55, 72 }) {
        const ManifestLine* m = find(lines, n);
        Image image = picture(m->file);
        int hx = hotValue(m->hotX, image.width), hy = hotValue(m->hotY, image.height);
        int near = 0;
        for (int y = hy - 6; y <= hy; ++y)
            for (int x = hx - 6; x <= hx + 6; ++x)
                if (x >= 0 && x < image.width && image.alpha(x, y) > 128)
                    ++near;
        EXPECT_GT(near, 4) << "no club head at the hot spot of " << m->file;
    }
}

TEST_F(ArtgenOutput, EverySwingFrameMovesTheFigure)
{
    ASSERT_TRUE(s_ok);
    std::vector<ManifestLine> lines = readManifest();
    auto differing = [&](int a, int b) {
        Image p = picture(find(lines, a)->file), q = picture(find(lines, b)->file);
        int count = 0;
        for (size_t i = 0; i < p.argb.size(); ++i)
            if (std::abs(int(p.argb[i] >> 24) - int(q.argb[i] >> 24)) > 64)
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

namespace {

// The PNG's own straight-alpha bytes (cairo's loader would premultiply them
// and lose the colour of transparent pixels).
std::vector<uint8_t> rawRgba(const fs::path& path, int& width, int& height)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> out;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    image.format = PNG_FORMAT_RGBA;
    out.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr))
        out.clear();
    width = int(image.width);
    height = int(image.height);
    return out;
}

} // namespace

TEST_F(ArtgenOutput, TransparentEdgesCarryTheColourOfTheirNeighbours)
{
    // JPEG pictures are compressed across their mask edges: the hidden
    // pixels next to visible ones must not be black, or edges turn dark.
    ASSERT_TRUE(s_ok);
    for (const ManifestLine& m : readManifest()) {
        if (m.type != 'j')
            continue;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba = rawRgba(*s_dir / "pictures" / m.file, w, h);
        ASSERT_EQ(rgba.size(), size_t(w) * h * 4) << m.file;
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
            EXPECT_LT(error / count, 40.0) << m.file << ": hidden pixels differ from the visible edge";
        }
    }
}
