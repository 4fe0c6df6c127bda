#include "sprites/Vilib.h"
#include "sprites/Vpicture.h"
#include "sprites/Vsprite.h"
#include "sprites/tests/PictureTestFiles.h"

#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

using namespace picturetest;

namespace {

constexpr int32_t kOne = fx::kOne;

uint32_t word(uint32_t level, uint32_t colour) { return level << 29 | colour; }

Ref<Vpicture> pictureOf(int width, int height, const std::vector<uint32_t>& words)
{
    Ref<Vpicture> p = create<Vpicture>();
    p->m_width = int16_t(width);
    p->m_height = int16_t(height);
    p->m_pixels = allocInt(width * height);
    for (int i = 0; i < width * height; ++i)
        p->m_pixels[i] = int32_t(words[size_t(i)]);
    return p;
}

// A target buffer filled with one pixel word.
struct Target {
    int stride;
    int height;
    IntArray pixels;
    Target(int w, int h, uint32_t fill)
        : stride(w)
        , height(h)
        , pixels(allocInt(w * h))
    {
        for (int i = 0; i < w * h; ++i)
            pixels[i] = int32_t(fill);
    }
    uint32_t at(int x, int y) const { return uint32_t(pixels[y * stride + x]); }
    std::vector<uint32_t> all() const
    {
        return std::vector<uint32_t>(
            reinterpret_cast<uint32_t*>(pixels.data()), reinterpret_cast<uint32_t*>(pixels.data()) + stride * height);
    }
};

int32_t drawAll(Vpicture& p, Target& t, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t absX,
    int32_t absY, int32_t scale, int32_t depth = 0, int32_t opacity = kOne)
{
    return p.draw(t.pixels, t.stride, t.height, left, top, right, bottom, absX, absY, scale, depth, opacity);
}

// Whole pixels covered by a picture drawn at (absX, absY) with a scale, as a
// sprite's bounds are computed: edges rounded up.
struct Bounds {
    int32_t left, top, right, bottom;
};
Bounds boundsOf(const Vpicture& p, int32_t absX, int32_t absY, int32_t scale)
{
    return { (absX + 32767) >> 15, (absY + 32767) >> 15, (absX + 32767 + p.m_width * scale) >> 15,
        (absY + 32767 + p.m_height * scale) >> 15 };
}

// A random picture of opaque, blended and transparent runs. The transparent
// runs hold their countdowns, or 0 everywhere when countdowns is false.
std::vector<uint32_t> randomWords(int count, unsigned seed, bool countdowns)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> words;
    while (int(words.size()) < count) {
        int run = 1 + int(random() % 12);
        if (random() % 2) {
            for (int k = run - 1; k >= 0 && int(words.size()) < count; --k)
                words.push_back(countdowns ? uint32_t(k) : 0u);
        } else {
            for (int k = 0; k < run && int(words.size()) < count; ++k)
                words.push_back(word(1 + random() % 7, random() & 0xFFFFFF));
        }
    }
    return words;
}

} // namespace

TEST(PictureDraw, LevelBlendsMixByEighthsWithoutCarries)
{
    // The exact case: level 4 of red over blue at depth 10.
    {
        Ref<Vpicture> p = pictureOf(1, 1, { word(4, 0xFF0000) });
        Target t(1, 1, 0xFF0000FF);
        EXPECT_EQ(drawAll(*p, t, 0, 0, 1, 1, 0, 0, kOne, 10), 0);
        EXPECT_EQ(t.at(0, 0), 0x0A7F007Fu);
    }
    // Every level against the per-channel model s x L/8 + t x (8 - L)/8: the
    // shifted terms drop at most a few units and never carry over.
    const uint32_t colours[]
        = { 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFEDCBA, 0x7F8081, 0x010203 };
    for (uint32_t level = 1; level <= 7; ++level) {
        for (uint32_t s : colours) {
            for (uint32_t t0 : colours) {
                Ref<Vpicture> p = pictureOf(1, 1, { word(level, s) });
                Target t(1, 1, 0xC8000000u | t0);
                drawAll(*p, t, 0, 0, 1, 1, 0, 0, kOne, 3);
                uint32_t got = t.at(0, 0);
                EXPECT_EQ(got >> 24, 3u);
                for (int shift = 0; shift <= 16; shift += 8) {
                    double sc = (s >> shift) & 255;
                    double tc = (t0 >> shift) & 255;
                    double model = level == 7 ? sc : (sc * level + tc * (8 - level)) / 8;
                    int channel = int((got >> shift) & 255);
                    EXPECT_NEAR(channel, model, 3.0) << "level " << level << std::hex << " s " << s << " t " << t0;
                }
            }
        }
    }
}

TEST(PictureDraw, DepthTestPerPixel)
{
    struct Case {
        int32_t depth;
        uint32_t targetDepth;
        bool drawn;
        uint32_t writtenDepth;
    };
    const Case cases[] = {
        { 20, 10, false, 0 }, { 10, 10, true, 10 }, { 9, 10, true, 9 }, { 0, 255, true, 0 }, { 255, 255, true, 255 },
        { -1, 0, true, 255 }, // negative passes every test
    };
    for (const Case& c : cases) {
        Ref<Vpicture> p = pictureOf(2, 1, { word(7, 0x112233), 0 });
        Target t(2, 1, c.targetDepth << 24 | 0x445566);
        int32_t hidden = drawAll(*p, t, 0, 0, 2, 1, 0, 0, kOne, c.depth);
        EXPECT_EQ(hidden, c.drawn ? 0 : 1) << c.depth;
        EXPECT_EQ(t.at(0, 0), c.drawn ? (c.writtenDepth << 24 | 0x112233) : (c.targetDepth << 24 | 0x445566))
            << c.depth;
        EXPECT_EQ(t.at(1, 0), c.targetDepth << 24 | 0x445566); // transparent pixel untouched
    }
}

TEST(PictureDraw, OpacityScalesTheLevels)
{
    const uint32_t s = 0xFF8040;
    const uint32_t back = 0x20406080;
    // Opacity 0.5: level 7 draws as level 3, level 1 not at all.
    Ref<Vpicture> faded = pictureOf(2, 1, { word(7, s), word(1, s) });
    Target t(2, 1, back);
    drawAll(*faded, t, 0, 0, 2, 1, 0, 0, kOne, 0, fx::kHalf);
    Ref<Vpicture> level3 = pictureOf(1, 1, { word(3, s) });
    Target expected(1, 1, back);
    drawAll(*level3, expected, 0, 0, 1, 1, 0, 0, kOne, 0);
    EXPECT_EQ(t.at(0, 0), expected.at(0, 0));
    EXPECT_EQ(t.at(1, 0), back);
    // Opacity 0 draws nothing, yet the depth test still counts.
    Target none(2, 1, back);
    drawAll(*faded, none, 0, 0, 2, 1, 0, 0, kOne, 0, 0);
    EXPECT_EQ(none.all(), std::vector<uint32_t>(2, back));
    Target behind(2, 1, back);
    EXPECT_EQ(drawAll(*faded, behind, 0, 0, 2, 1, 0, 0, kOne, 0x30, 0), 2);
}

TEST(PictureDraw, ScaleTwoDrawsBlocksScaleZeroNothing)
{
    std::vector<uint32_t> words = { word(7, 1), word(7, 2), word(7, 3), word(7, 4), word(7, 5), word(7, 6) };
    Ref<Vpicture> p = pictureOf(3, 2, words);
    Target t(6, 4, 0xFF000000);
    EXPECT_EQ(drawAll(*p, t, 0, 0, 6, 4, 0, 0, 2 * kOne), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(t.at(x, y) & 0xFFFFFF, words[size_t((y / 2) * 3 + x / 2)] & 0xFFFFFF) << x << "," << y;

    Target untouched(6, 4, 0xFF000000);
    EXPECT_EQ(drawAll(*p, untouched, 0, 0, 6, 4, 0, 0, 0), 1);
    EXPECT_EQ(untouched.all(), std::vector<uint32_t>(24, 0xFF000000));

    // Half size: every second pixel of every second row.
    Ref<Vpicture> q = pictureOf(4, 2, { word(7, 1), word(7, 2), word(7, 3), word(7, 4), 0, 0, 0, 0 });
    Target half(2, 1, 0xFF000000);
    drawAll(*q, half, 0, 0, 2, 1, 0, 0, fx::kHalf);
    EXPECT_EQ(half.at(0, 0), 1u);
    EXPECT_EQ(half.at(1, 0), 3u);
}

TEST(PictureDraw, SkippingTransparentRunsMatchesDrawingEveryPixel)
{
    // The countdowns only make drawing faster: the same picture with every
    // transparent word 0 (skip just this pixel) must draw identically.
    const int w = 37, h = 11;
    const int32_t scales[] = { kOne, 2 * kOne, fx::kHalf, 0x6000, 0xB000, 0x3000, 0x1A000 };
    const int32_t offsets[] = { 0, 0x4000, 0x1234, 3 * kOne + 0x7FFF };
    for (unsigned seed = 1; seed <= 4; ++seed) {
        Ref<Vpicture> fast = pictureOf(w, h, randomWords(w * h, seed, true));
        Ref<Vpicture> slow = pictureOf(w, h, randomWords(w * h, seed, false));
        for (int32_t scale : scales) {
            for (int32_t offset : offsets) {
                Bounds b = boundsOf(*fast, offset, offset / 2, scale);
                Target a(b.right + 2, b.bottom + 2, 0x80102030);
                Target c(b.right + 2, b.bottom + 2, 0x80102030);
                int32_t ha = drawAll(*fast, a, b.left, b.top, b.right, b.bottom, offset, offset / 2, scale, 0x40);
                int32_t hc = drawAll(*slow, c, b.left, b.top, b.right, b.bottom, offset, offset / 2, scale, 0x40);
                ASSERT_EQ(a.all(), c.all()) << "seed " << seed << " scale " << scale << " offset " << offset;
                ASSERT_EQ(ha, hc);
            }
        }
    }
}

TEST(PictureDraw, TilesOfTheClipDrawTheSameAsTheWhole)
{
    const int w = 23, h = 17;
    Ref<Vpicture> p = pictureOf(w, h, randomWords(w * h, 9, true));
    const int32_t scales[] = { kOne, 0x9000, 0x5555, 3 * kOne };
    for (int32_t scale : scales) {
        int32_t absX = 5 * kOne + 0x2345, absY = 2 * kOne + 0x6789;
        Bounds b = boundsOf(*p, absX, absY, scale);
        Target whole(b.right + 3, b.bottom + 3, 0x80000000);
        drawAll(*p, whole, b.left, b.top, b.right, b.bottom, absX, absY, scale);
        Target tiled(b.right + 3, b.bottom + 3, 0x80000000);
        int32_t midX = (b.left + b.right) / 2 + 1, midY = (b.top + b.bottom) / 2 - 1;
        drawAll(*p, tiled, b.left, b.top, midX, midY, absX, absY, scale);
        drawAll(*p, tiled, midX, b.top, b.right, midY, absX, absY, scale);
        drawAll(*p, tiled, b.left, midY, midX, b.bottom, absX, absY, scale);
        drawAll(*p, tiled, midX, midY, b.right, b.bottom, absX, absY, scale);
        EXPECT_EQ(whole.all(), tiled.all()) << scale;
    }
}

TEST(PictureDraw, ClipBeyondThePictureIsCutToIt)
{
    // A clip one pixel larger than the picture's area on every side reads no
    // sample outside the picture and leaves the pixels around it alone.
    Ref<Vpicture> p = pictureOf(3, 3, std::vector<uint32_t>(9, word(7, 0xABCDEF)));
    Target t(9, 9, 0x80000000);
    drawAll(*p, t, 2, 2, 7, 7, 3 * kOne, 3 * kOne, kOne);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            bool inside = x >= 3 && x < 6 && y >= 3 && y < 6;
            EXPECT_EQ(t.at(x, y), inside ? 0xABCDEFu : 0x80000000u) << x << "," << y;
        }
}

TEST(PictureDraw, ShadowIsFlattenedLeansRightAndDarkensNearGroundOnly)
{
    Ref<Vpicture> p = pictureOf(4, 4, std::vector<uint32_t>(16, word(7, 0xFFFFFF)));
    Target t(12, 2, 0x05808080);
    p->drawShadow(t.pixels, t.stride, t.height, 0, 0, 12, 2, 2 * kOne, 0, kOne, 5, kOne);
    const uint32_t dark = 0x05202020; // a quarter of the brightness for level 7
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(t.at(x, 0), x >= 2 && x < 6 ? dark : 0x05808080u) << x;
        EXPECT_EQ(t.at(x, 1), x >= 3 && x < 7 ? dark : 0x05808080u) << x;
    }
    // Depth window: ground 0..3 units behind the shadow's depth darkens.
    struct Case {
        uint32_t ground;
        bool darkened;
    };
    const Case cases[] = { { 5, true }, { 8, true }, { 9, false }, { 4, false } };
    for (const Case& c : cases) {
        Target g(4, 1, c.ground << 24 | 0x808080);
        p->drawShadow(g.pixels, 4, 1, 0, 0, 4, 1, 0, 0, kOne, 5, kOne);
        EXPECT_EQ(g.at(1, 0), c.darkened ? 0x05202020u : (c.ground << 24 | 0x808080)) << c.ground;
    }
    // Row by row the same as in one go: each row's lean follows from its
    // distance to the picture's top, whatever the clip.
    Ref<Vpicture> q = pictureOf(5, 6, randomWords(30, 4, true));
    Target whole(14, 4, 0x06808080), rows(14, 4, 0x06808080);
    const int32_t absX = 3 * kOne + 0x1800, absY = 0x3000;
    q->drawShadow(whole.pixels, 14, 4, 0, 0, 14, 4, absX, absY, kOne, 5, kOne);
    for (int y = 0; y < 4; ++y)
        q->drawShadow(rows.pixels, 14, 4, 0, y, 14, y + 1, absX, absY, kOne, 5, kOne);
    EXPECT_EQ(whole.all(), rows.all());
    EXPECT_NE(whole.all(), std::vector<uint32_t>(56, 0x06808080)); // something was darkened

    // Strength scales the levels: half strength turns 7 into 3 (half brightness).
    Target h(4, 1, 0x05808080);
    p->drawShadow(h.pixels, 4, 1, 0, 0, 4, 1, 0, 0, kOne, 5, fx::kHalf);
    EXPECT_EQ(h.at(0, 0), 0x05404040u);
}

namespace {

// An 'r' library of one picture, made in a scratch directory.
struct CodedPicture {
    ScratchDirectory dir;
    Ref<Vilib> lib;
    CodedPicture(int width, int height, const Bytes& codes)
    {
        dir.writeParts("cp", buildLibrary({ { 'r', width, height, 1, 2, codes, {} } }, {}).bytes);
        lib = openLibrary("cp");
    }
};

// Random codes whose levels are 2, 4, 6 or 7: for these the direct copy and
// the decoded draw blend alike.
Bytes randomCodes(int count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes codes;
    int pos = 0;
    while (pos < count) {
        switch (random() % 5) {
        case 0: {
            int n = 1 + int(random() % 15);
            codes.push_back(uint8_t(134 + n));
            pos += n;
            break;
        }
        case 1: {
            uint32_t n = random() % 256;
            codes.push_back(134);
            codes.push_back(uint8_t((n & ~7u) | 7)); // no level for the next pixel
            pos += int(n >> 3) + 16;
            break;
        }
        case 2:
            codes.push_back(uint8_t(150 + random() % 106));
            ++pos;
            break;
        default: {
            const uint8_t levels[] = { 129, 131, 133 };
            if (random() % 2)
                codes.push_back(levels[random() % 3]);
            uint32_t v = random() & 0x7FFF;
            codes.push_back(uint8_t(v >> 8));
            codes.push_back(uint8_t(v));
            ++pos;
        }
        }
    }
    return codes;
}

} // namespace

TEST(PictureCopy, UndecodedRunCodedPictureIsCopiedStraightFromItsCodes)
{
    // White at levels 7, 2, 4, 6, then a skip, over grey at depth 0x40.
    CodedPicture c(5, 1, { 0x7F, 0xFF, 0x81, 0x96, 0x83, 0x96, 0x85, 0x96, 0x87 });
    Target t(7, 3, 0x40404040);
    EXPECT_EQ(c.lib->drawPicture(0, t.pixels, 7, 3, 1, 1, 6, 2, 9 * kOne, 9 * kOne, kOne, 30, kOne), 0);
    const uint32_t row[] = { 0x40404040, 0x00F8F8F8, 0x006E6E6E, 0x009C9C9C, 0x00CACACA, 0x40404040, 0x40404040 };
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(t.at(x, 1), row[x]) << x;
    EXPECT_EQ(t.at(1, 0), 0x40404040u);
    EXPECT_TRUE(c.lib->getPicture(0)->m_pixels.isNull());
    EXPECT_EQ(c.lib->getPicture(0)->m_used, 0);
}

TEST(PictureCopy, DirectCopyMatchesTheDecodedDrawAtDepthZero)
{
    const int w = 29, h = 13;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Bytes codes = randomCodes(w * h, seed);
        CodedPicture direct(w, h, codes);
        CodedPicture decoded(w, h, codes);
        Target a(w + 4, h + 4, 0x60336699);
        Target b(w + 4, h + 4, 0x60336699);
        direct.lib->drawPicture(0, a.pixels, a.stride, a.height, 2, 3, 2 + w, 3 + h, 2 * kOne, 3 * kOne, kOne, 0, kOne);
        ASSERT_TRUE(direct.lib->getPicture(0)->m_pixels.isNull());
        decoded.lib->loadPicture(0);
        decoded.lib->drawPicture(
            0, b.pixels, b.stride, b.height, 2, 3, 2 + w, 3 + h, 2 * kOne, 3 * kOne, kOne, 0, kOne);
        EXPECT_EQ(a.all(), b.all()) << seed;
    }
}

TEST(PictureCopy, ANarrowerClipDecodesAndDrawsThroughDraw)
{
    const int w = 8, h = 4;
    Bytes codes = randomCodes(w * h, 3);
    CodedPicture c(w, h, codes);
    Target t(w, h, 0x08000000);
    c.lib->drawPicture(0, t.pixels, w, h, 0, 0, w - 1, h, 0, 0, kOne, 5, kOne);
    Ref<Vpicture> p = c.lib->getPicture(0);
    ASSERT_FALSE(p->m_pixels.isNull());
    EXPECT_EQ(p->m_used, 1);
    Target model(w, h, 0x08000000);
    p->draw(model.pixels, w, h, 0, 0, w - 1, h, 0, 0, kOne, 5, kOne);
    EXPECT_EQ(t.all(), model.all());
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(t.at(w - 1, y), 0x08000000u); // outside the clip
}

TEST(PictureCopy, OnlyAWholeNaturalSizeOpaqueDrawIsCopied)
{
    // Each of these breaks one condition of the direct copy: the picture is
    // decoded and drawn through draw, at the drawing's depth, inside the clip.
    const int w = 8, h = 4;
    struct Case {
        const char* what;
        int32_t right, bottom, scale, opacity;
    };
    const Case cases[] = {
        { "one row shorter", w, h - 1, kOne, kOne },
        { "half opaque", w, h, kOne, fx::kHalf },
        { "twice the size", w, h, 2 * kOne, kOne },
        { "nearly natural size", w, h, kOne + 1, kOne },
    };
    for (const Case& k : cases) {
        CodedPicture c(w, h, randomCodes(w * h, 5));
        Target t(w + 1, h + 1, 0x08000000);
        c.lib->drawPicture(0, t.pixels, t.stride, t.height, 0, 0, k.right, k.bottom, 0, 0, k.scale, 5, k.opacity);
        Ref<Vpicture> p = c.lib->getPicture(0);
        ASSERT_FALSE(p->m_pixels.isNull()) << k.what;
        EXPECT_EQ(p->m_used, 1) << k.what;
        Target model(w + 1, h + 1, 0x08000000);
        p->draw(model.pixels, model.stride, model.height, 0, 0, k.right, k.bottom, 0, 0, k.scale, 5, k.opacity);
        EXPECT_EQ(t.all(), model.all()) << k.what;
        for (int y = 0; y <= h; ++y) {
            for (int x = 0; x <= w; ++x) {
                if (x >= k.right || y >= k.bottom) {
                    EXPECT_EQ(t.at(x, y), 0x08000000u) << k.what << " " << x << "," << y;
                }
            }
        }
    }
}

TEST(PictureSprite, SpriteTakesSizeAndHotSpotAndDrawsItsPicture)
{
    CodedPicture c(3, 2, { 0x7C, 0x00, 0x96, 0x96, 0x96, 0x96, 0x96 });
    Ref<Vsprite> s = create<Vsprite>();
    s->setPicture(c.lib, 0);
    EXPECT_EQ(s->m_width, 3);
    EXPECT_EQ(s->m_height, 2);
    EXPECT_EQ(s->m_anchorX, 1);
    EXPECT_EQ(s->m_anchorY, 2);
    s->setPosition(5, 4); // anchor at (5, 4): top-left corner at (4, 2)
    s->setDepth(7 * kOne);
    s->renderChangeDetect(0, 0, kOne);
    ASSERT_EQ(s->m_left, 4);
    ASSERT_EQ(s->m_top, 2);
    // Drawn whole: copied from the codes at depth 0.
    Target t(10, 6, 0xFF000000);
    s->draw(t.pixels, 10, 6, s->m_left, s->m_top, s->m_right, s->m_bottom);
    EXPECT_EQ(t.at(4, 2), 0x00F80000u);
    EXPECT_EQ(t.at(6, 3), 0x00F80000u);
    EXPECT_EQ(t.at(3, 2), 0xFF000000u);
    EXPECT_EQ(t.at(7, 3), 0xFF000000u);
    EXPECT_TRUE(c.lib->getPicture(0)->m_pixels.isNull());
    // Drawn in part: decoded and drawn at the sprite's depth.
    Target part(10, 6, 0xFF000000);
    s->draw(part.pixels, 10, 6, s->m_left, s->m_top, s->m_right - 1, s->m_bottom);
    EXPECT_EQ(part.at(4, 2), 0x07F80000u);
    EXPECT_EQ(part.at(5, 3), 0x07F80000u);
    EXPECT_EQ(part.at(6, 3), 0xFF000000u);

    // releasePicture makes this picture the next eviction candidate.
    Ref<Vpicture> p = c.lib->getPicture(0);
    ASSERT_EQ(p->m_used, 1);
    c.lib->m_evictHand = 5;
    s->releasePicture();
    EXPECT_EQ(p->m_used, 0);
    EXPECT_EQ(c.lib->m_evictHand, 0);
    EXPECT_TRUE(c.lib->evict(1));
    EXPECT_TRUE(p->m_pixels.isNull());
}

TEST(PictureSprite, SpriteDrawsWithItsLaidOutScaleOpacityAndSignedDepth)
{
    // Six red pixels; the sprite sits under a group of scale 2.0, is half
    // opaque and has the raw depth -1000 of a menu: its pixel depth is
    // -1000 >> 15 = -1 (arithmetic), which passes every depth test and
    // leaves a depth byte of 255.
    CodedPicture c(3, 2, { 0x7C, 0x00, 0x96, 0x96, 0x96, 0x96, 0x96 });
    Ref<Vsprite> group = create<Vsprite>();
    group->setScale(2 * kOne);
    Ref<Vsprite> s = create<Vsprite>();
    s->setPicture(c.lib, 0);
    s->setPosition(5, 4); // anchor (1, 2) at (10, 8) after the parent's scale
    s->setOpacity(fx::kHalf);
    s->setDepth(-1000);
    group->addTail(s);
    group->renderChangeDetect(0, 0, kOne);
    ASSERT_EQ(s->m_absScale, 2 * kOne);
    ASSERT_EQ(s->m_left, 8);
    ASSERT_EQ(s->m_top, 4);
    ASSERT_EQ(s->m_right, 14);
    ASSERT_EQ(s->m_bottom, 8);

    // The target's depth bytes are 0: only a negative depth draws over them.
    Target t(16, 10, 0x00000000);
    group->draw(t.pixels, 16, 10, 0, 0, 16, 10);
    // Level 7 at half opacity is level 3: 3/8 of 0xF8 over black is 0x5D.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 8 && x < 14 && y >= 4 && y < 8;
            EXPECT_EQ(t.at(x, y), inside ? 0xFF5D0000u : 0u) << x << "," << y;
        }
    group->removeTree();
}

TEST(PictureSprite, SetPictureTakesSizeAndHotSpotOnlyOnAChange)
{
    ScratchDirectory dir;
    dir.writeParts("two",
        buildLibrary({ { 'r', 3, 2, 1, 2, { 0x7C, 0x00 }, {} }, { 'r', 4, 5, 3, 0, { 0x7C, 0x00 }, {} } }, {}).bytes);
    Ref<Vilib> lib = openLibrary("two");
    Ref<Vsprite> s = create<Vsprite>();
    s->setPicture(lib, 0);
    // The same library and number again change nothing, not even a size the
    // game has set since.
    s->setSize(9, 9);
    s->setAnchor(0, 0);
    s->setPicture(lib, 0);
    EXPECT_EQ(s->m_width, 9);
    EXPECT_EQ(s->m_anchorX, 0);
    // Another number of the same library takes that picture's size and hot spot.
    s->setPictureIndex(1);
    EXPECT_EQ(s->getPictureIndex(), 1);
    EXPECT_EQ(s->m_pictureLib, lib);
    EXPECT_EQ(s->m_width, 4);
    EXPECT_EQ(s->m_height, 5);
    EXPECT_EQ(s->m_anchorX, 3);
    EXPECT_EQ(s->m_anchorY, 0);
}
