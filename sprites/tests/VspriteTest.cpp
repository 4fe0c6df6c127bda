#include "sprites/Vsprite.h"
#include "runtime/Fixed.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using fx::kOne;

// Counts destructions so tests can see exactly when a sprite dies.
int g_destroyed;

class Probe : public Vsprite {
public:
    ~Probe() override { ++g_destroyed; }
};

// A root that logs the redraw rectangles its subtree asks for.
class Recorder : public Vsprite {
public:
    void update(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        rects.push_back({ left, top, right, bottom });
    }
    std::vector<std::array<int32_t, 4>> rects;
};

Ref<Vsprite> makeSprite(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color = 0, int32_t depth = 0)
{
    Ref<Vsprite> s = create<Vsprite>();
    s->setPosition(x, y);
    s->setSize(w, h);
    s->setColor(color);
    s->setDepth(depth);
    return s;
}

std::vector<Vsprite*> childrenOf(Vsprite* parent)
{
    std::vector<Vsprite*> out;
    for (Vsprite* c = parent->m_firstChild.get(); c; c = c->m_next.get())
        out.push_back(c);
    return out;
}

TEST(VspriteTest, NewSpriteHasItsDefaults)
{
    Ref<Vsprite> s = create<Vsprite>();
    EXPECT_EQ(s->m_opacity, kOne);
    EXPECT_EQ(s->m_pictureIndex, -1);
    EXPECT_EQ(s->m_scale, kOne);
    EXPECT_EQ(s->m_minScale, 1);
    EXPECT_EQ(s->m_maxScale, 0x7FFFFFFF);
    EXPECT_EQ(s->m_absScale, 0);
    EXPECT_EQ(s->m_color, 0);
    EXPECT_FALSE(s->hasParent());
    EXPECT_STREQ(s->toString()->chars(), "Sprite image -1");
}

TEST(VspriteTest, AddKeepsLargestDepthFirstAndEqualDepthsInArrivalOrder)
{
    Ref<Vsprite> root = makeSprite(0, 0, 8, 1, int32_t(0xFF000000));
    Ref<Vsprite> a = makeSprite(0, 0, 8, 1, int32_t(0xFF0000AA), 5 * kOne);
    Ref<Vsprite> b = makeSprite(0, 0, 8, 1, int32_t(0xFF0000BB), 9 * kOne);
    Ref<Vsprite> c = makeSprite(0, 0, 8, 1, int32_t(0xFF0000CC), 5 * kOne);
    root->add(a);
    root->add(b);
    root->add(c);
    EXPECT_EQ(childrenOf(root.get()), (std::vector<Vsprite*> { b.get(), a.get(), c.get() }));

    // Drawn in list order: the last equal-depth child ends on top.
    root->renderChangeDetect(0, 0, kOne);
    IntArray pixels = allocInt(8);
    root->draw(pixels, 8, 1, 0, 0, 8, 1);
    EXPECT_EQ(uint32_t(pixels[0]), 0xFF0000CCu);

    // A sprite that already has a parent is left where it is.
    Ref<Vsprite> other = create<Vsprite>();
    other->add(a);
    root->add(a);
    EXPECT_EQ(other->m_firstChild, nullptr);
    EXPECT_EQ(childrenOf(root.get()), (std::vector<Vsprite*> { b.get(), a.get(), c.get() }));
    EXPECT_EQ(a->m_parent, root);
    // Parent and child hold each other: take the trees apart.
    root->removeTree();
}

TEST(VspriteTest, RemoveUnlinksTheChildAndAsksForItsOldArea)
{
    Ref<Recorder> root = create<Recorder>();
    Ref<Vsprite> a = makeSprite(0, 0, 4, 4);
    Ref<Vsprite> b = makeSprite(10, 20, 5, 6);
    Ref<Vsprite> c = makeSprite(30, 0, 4, 4);
    root->addTail(a);
    root->addTail(b);
    root->addTail(c);
    root->renderChangeDetect(0, 0, kOne);
    root->rects.clear();

    root->remove(b);
    EXPECT_EQ(childrenOf(root.get()), (std::vector<Vsprite*> { a.get(), c.get() }));
    EXPECT_EQ(b->m_parent, nullptr);
    EXPECT_EQ(b->m_next, nullptr);
    ASSERT_EQ(root->rects.size(), 1u);
    EXPECT_EQ(root->rects[0], (std::array<int32_t, 4> { 10, 20, 15, 26 }));

    // Removing again, or removing a stranger, changes nothing.
    root->remove(b);
    Ref<Vsprite> stranger = create<Vsprite>();
    Ref<Vsprite> elsewhere = create<Vsprite>();
    elsewhere->addTail(stranger);
    root->remove(stranger);
    EXPECT_EQ(stranger->m_parent, elsewhere);
    EXPECT_EQ(childrenOf(root.get()), (std::vector<Vsprite*> { a.get(), c.get() }));

    c->removeFromParent();
    a->removeFromParent();
    EXPECT_EQ(root->m_firstChild, nullptr);
    elsewhere->removeTree();
}

TEST(VspriteTest, AttachedSpriteLivesUntilRemoved)
{
    g_destroyed = 0;
    Ref<Vsprite> parent = create<Vsprite>();
    Vsprite* child;
    {
        Ref<Probe> probe = create<Probe>();
        child = probe.get();
        parent->add(probe);
    }
    EXPECT_EQ(g_destroyed, 0); // held by the parent alone now
    EXPECT_EQ(child->refCount(), 1);
    EXPECT_EQ(parent->refCount(), 2); // the outside reference and the child's

    parent->remove(child);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(parent->m_firstChild, nullptr);
    EXPECT_EQ(parent->refCount(), 1);

    // A parent kept only by its child goes too when the child leaves.
    g_destroyed = 0;
    Ref<Probe> kid = create<Probe>();
    {
        Ref<Probe> holder = create<Probe>();
        holder->add(kid);
    }
    EXPECT_EQ(g_destroyed, 0);
    kid->removeFromParent();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_FALSE(kid->hasParent());

    // removeTree takes a whole subtree apart so nothing is left alive.
    g_destroyed = 0;
    {
        Ref<Probe> top = create<Probe>();
        for (int i = 0; i < 3; ++i) {
            Ref<Probe> mid = create<Probe>();
            top->addTail(mid);
            for (int j = 0; j < 2; ++j)
                mid->addTail(create<Probe>());
        }
        top->removeTree();
    }
    EXPECT_EQ(g_destroyed, 10);
}

TEST(VspriteTest, GroupIsHitThroughItsChildrenAndPassesTheClipOn)
{
    Ref<Vsprite> root = makeSprite(0, 0, 40, 40);
    Ref<Vsprite> group = create<Vsprite>(); // width 0
    group->setPosition(10, 10);
    Ref<Vsprite> left = makeSprite(0, 0, 5, 5, int32_t(0xFF00FF00));
    Ref<Vsprite> right = makeSprite(15, 0, 5, 5, int32_t(0xFF0000FF));
    root->addTail(group);
    group->addTail(left);
    group->addTail(right);
    root->renderChangeDetect(0, 0, kOne);

    // The group never gets bounds of its own...
    EXPECT_EQ(group->m_right, 0);
    // ...but is hit where either child is, children placed from its origin.
    EXPECT_TRUE(group->hitTest(12, 12, 0));
    EXPECT_TRUE(group->hitTest(29, 14, 0));
    EXPECT_FALSE(group->hitTest(20, 12, 0));
    EXPECT_TRUE(group->hitTest(20, 12, 6));
    EXPECT_FALSE(group->contains(9, 9));

    // Drawn with the parent's clip, not clipped to its empty bounds.
    IntArray pixels = allocInt(40 * 40);
    root->draw(pixels, 40, 40, 0, 0, 40, 40);
    EXPECT_EQ(uint32_t(pixels[12 * 40 + 12]), 0xFF00FF00u);
    EXPECT_EQ(uint32_t(pixels[12 * 40 + 27]), 0xFF0000FFu);
    EXPECT_EQ(pixels[12 * 40 + 20], 0);

    // A clip that cuts a child draws only the part inside.
    IntArray cut = allocInt(40 * 40);
    root->draw(cut, 40, 40, 0, 0, 12, 40);
    EXPECT_EQ(uint32_t(cut[12 * 40 + 11]), 0xFF00FF00u);
    EXPECT_EQ(cut[12 * 40 + 12], 0);
    root->removeTree();
}

TEST(VspriteTest, HitTestWithMarginAndShadow)
{
    Ref<Vsprite> s = create<Vsprite>();
    s->setSize(10, 8);
    s->m_shadow = 1;
    s->computeBounds(20 * kOne, 30 * kOne, kOne);
    EXPECT_EQ(s->m_left, 16); // extended by half the height for the shadow
    EXPECT_FALSE(s->contains(17, 31)); // the extension is not hit
    EXPECT_TRUE(s->contains(20, 30));
    EXPECT_TRUE(s->contains(29, 37));
    EXPECT_FALSE(s->contains(30, 37));
    EXPECT_TRUE(s->hitTest(30, 38, 1));
    EXPECT_FALSE(s->hitTest(31, 38, 1));
}

TEST(VspriteTest, ScaleIsClampedAfterTheParentScaleApplies)
{
    struct Case {
        int32_t parentScale, ownScale, minScale, maxScale, expected;
    } cases[] = {
        { kOne / 4, kOne, kOne / 2, 0x7FFFFFFF, kOne / 2 }, // below the minimum
        { 3 * kOne, kOne, 1, 2 * kOne, 2 * kOne }, // above the maximum
        { 3 * kOne, kOne, kOne, kOne, kOne }, // both clamps 1.0: natural size
        { kOne / 8, kOne, kOne, kOne, kOne }, { kOne / 2, kOne / 2, 1, 0x7FFFFFFF, kOne / 4 }, // no clamp: the product
    };
    for (const Case& c : cases) {
        Ref<Vsprite> parent = create<Vsprite>();
        parent->setSize(100, 100);
        parent->setScale(c.parentScale);
        Ref<Vsprite> child = makeSprite(4, 2, 10, 20);
        child->setScale(c.ownScale);
        child->setMinScale(c.minScale);
        child->setMaxScale(c.maxScale);
        parent->addTail(child);
        parent->renderChangeDetect(0, 0, kOne);
        EXPECT_EQ(child->m_absScale, c.expected) << c.parentScale;
        // Position follows the parent's scale, size the clamped scale.
        int32_t x = fx::fmul(4 * kOne, c.parentScale);
        EXPECT_EQ(child->m_left, (x + 32767) >> 15);
        EXPECT_EQ(child->m_right, (x + 32767 + 10 * c.expected) >> 15);
        parent->removeTree();
    }
}

// Sizes and positions whose fixed-point products leave the 32-bit range: a
// text 65,536 pixels or more wide or high, a damaged picture's hot spot of
// 36,479 (stored as -29,057) at scale 3.0, scales near the largest. The
// position is held to the fixed-point range and the bounds follow from it,
// held to the int range: no bound wraps to the other side.
TEST(VspriteTest, BoundsBeyondTheFixedPointRangeDoNotWrap)
{
    struct Case {
        const char* what;
        int32_t width, height, anchorX, absX, scale;
        uint8_t shadow;
        int64_t left, top, right, bottom;
    } cases[] = {
        { "text 90001 wide", 90001, 13, 0, 0, kOne, 0, 0, 0, 90001, 13 },
        { "text 70000 high with a shadow", 10, 70000, 0, 0, kOne, 1, -35000, 0, 10, 70000 },
        { "hot spot -29057 at scale 3", 8, 8, -29057, 0, 3 * kOne, 0, 65536, 0, 65536 + 24, 24 },
        { "hot spot 29057 at scale 3", 8, 8, 29057, 0, 3 * kOne, 0, -65536, 0, -65536 + 24, 24 },
        { "largest scale", 40000, 2, 0, 0, 0x7FFFFFFF, 0, 0, 0, INT32_MAX, 131072 },
    };
    for (const Case& c : cases) {
        Ref<Vsprite> s = create<Vsprite>();
        s->setSize(c.width, c.height);
        s->setAnchor(c.anchorX, 0);
        s->m_shadow = c.shadow;
        s->computeBounds(c.absX, 0, c.scale);
        EXPECT_EQ(s->m_left, c.left) << c.what;
        EXPECT_EQ(s->m_top, c.top) << c.what;
        EXPECT_EQ(s->m_right, c.right) << c.what;
        EXPECT_EQ(s->m_bottom, c.bottom) << c.what;
        // Hit tests near the ends of the range stay exact.
        EXPECT_EQ(s->hitTest(int32_t(c.right) - 1, 0, 0), c.right > c.left) << c.what;
        EXPECT_EQ(s->hitTest(INT32_MAX, 0, 5), c.right + 5 > INT32_MAX) << c.what;
    }
}

TEST(VspriteTest, SnapDropsTheFractionBeforeRounding)
{
    for (uint8_t snap : { 0, 1 }) {
        Ref<Vsprite> s = create<Vsprite>();
        s->setSize(4, 4);
        s->setPositionFixed(10 * kOne + 3 * kOne / 4, 5 * kOne / 2); // 10.75, 2.5
        s->m_snap = snap;
        s->renderChangeDetect(0, 0, kOne);
        EXPECT_EQ(s->m_left, snap ? 10 : 11);
        EXPECT_EQ(s->m_top, snap ? 2 : 3);
        EXPECT_EQ(s->m_right - s->m_left, 4);
    }
}

TEST(VspriteTest, LayoutReportsOldAndNewBoundsOnlyWhenTheKeyChanges)
{
    Ref<Recorder> root = create<Recorder>();
    Ref<Vsprite> s = makeSprite(2, 3, 4, 5, int32_t(0xFF112233));
    root->addTail(s);
    root->renderChangeDetect(0, 0, kOne);
    using R = std::array<int32_t, 4>;
    // First layout: the empty initial bounds are not forwarded, the new ones are.
    EXPECT_EQ(root->rects, (std::vector<R> { R { 2, 3, 6, 8 } }));

    root->rects.clear();
    root->renderChangeDetect(0, 0, kOne);
    EXPECT_TRUE(root->rects.empty());

    s->moveBy(10 * kOne, 0);
    root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(root->rects, (std::vector<R> { R { 2, 3, 6, 8 }, R { 12, 3, 16, 8 } }));

    // Refresh forces a redraw although nothing changed.
    root->rects.clear();
    s->refresh();
    root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(root->rects, (std::vector<R> { R { 12, 3, 16, 8 }, R { 12, 3, 16, 8 }, R { 12, 3, 16, 8 } }));

    // Colour changes are noticed; the second colour is not part of the key.
    root->rects.clear();
    s->setColor2(int32_t(0xFF000000));
    root->renderChangeDetect(0, 0, kOne);
    EXPECT_TRUE(root->rects.empty());
    s->setColor(int32_t(0xFF112234));
    root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(root->rects.size(), 2u);
    root->removeTree();
}

TEST(VspriteTest, StackingOperationsUseTheLayoutMargin)
{
    Vsprite::setLayoutMargin(2);
    Ref<Vsprite> panel = create<Vsprite>();
    Ref<Vsprite> a = makeSprite(0, 0, 30, 10);
    Ref<Vsprite> b = makeSprite(0, 0, 51, 7);
    panel->addBelow(a);
    panel->addBelowCentered(b);
    EXPECT_EQ(panel->getWidth(), 55);
    EXPECT_EQ(panel->getHeight(), 17);
    EXPECT_EQ(a->getX(), 2 * kOne);
    EXPECT_EQ(a->getY(), 0);
    EXPECT_EQ(b->getX(), 2 * kOne); // (55 - 51) / 2
    EXPECT_EQ(b->getY(), 10 * kOne);
    Ref<Vsprite> c = makeSprite(0, 0, 20, 4);
    panel->addBelowCentered(c);
    EXPECT_EQ(c->getX(), 35 * kOne / 2); // half-pixel precision: 17.5
    EXPECT_EQ(c->getY(), 17 * kOne);

    Ref<Vsprite> d = makeSprite(0, 0, 10, 10);
    panel->addCentered(d);
    EXPECT_EQ(d->getX(), 22 * kOne);
    EXPECT_EQ(d->getY(), 5 * kOne); // (21 - 10) >> 1
    EXPECT_EQ(childrenOf(panel.get()), (std::vector<Vsprite*> { a.get(), b.get(), c.get(), d.get() }));
    Vsprite::setLayoutMargin(0);
    panel->removeTree();
}

TEST(VspriteTest, CenterInClampsOnlyVertically)
{
    struct Case {
        int32_t w, h, left, top, right, bottom, x, y;
    } cases[] = {
        { 20, 60, 0, 0, 100, 40, 40, 0 }, // taller than the box: clamped to y = 0
        { 20, 10, 0, 0, 100, 40, 40, 15 },
        { 20, 60, 0, 50, 100, 100, 40, 40 }, // would reach past the bottom
        { 200, 10, 0, 0, 100, 40, -50, 15 }, // wider: not clamped
        { 21, 11, 10, 10, 50, 50, 19, 24 },
    };
    for (const Case& c : cases) {
        Ref<Vsprite> s = makeSprite(0, 0, c.w, c.h);
        s->centerIn(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(s->getX(), c.x * kOne) << c.w << "x" << c.h;
        EXPECT_EQ(s->getY(), c.y * kOne) << c.w << "x" << c.h;
    }
}

class FillTest : public ::testing::Test {
protected:
    static constexpr int32_t kW = 6, kH = 5;
    void SetUp() override
    {
        m_pixels = allocInt(kW * kH);
        for (int32_t i = 0; i < kW * kH; ++i)
            m_pixels[i] = int32_t(0xFF0000FF);
    }
    void fill(int32_t color) { m_sprite->fillRect(m_pixels, kW, kH, 1, 1, 4, 3, color); }
    bool inside(int32_t i) const
    {
        int32_t x = i % kW, y = i / kW;
        return x >= 1 && x < 4 && y >= 1 && y < 3;
    }
    IntArray m_pixels;
    Ref<Vsprite> m_sprite = create<Vsprite>();
};

TEST_F(FillTest, ThreePathsTouchOnlyTheRectangle)
{
    struct Case {
        uint32_t color, expected;
    } cases[] = {
        { 0x00FF0000, 0xFF0000FF }, // transparent: nothing
        { 0xFFFF0000, 0xFFFF0000 }, // opaque: the colour word itself
        { 0x80FF0000, 0x007F007F }, // half: exact average, top byte 0
        { 0x40FF0000, 0x003F00BE }, // 64: red (255 * 64) >> 8, blue (255 * 191) >> 8
    };
    for (const Case& c : cases) {
        SetUp();
        fill(int32_t(c.color));
        for (int32_t i = 0; i < kW * kH; ++i)
            EXPECT_EQ(uint32_t(m_pixels[i]), inside(i) ? c.expected : 0xFF0000FFu) << std::hex << c.color << " " << i;
    }
}

// One channel of the blend, written out channel by channel.
uint32_t modelChannel(uint32_t src, uint32_t dst, uint32_t a)
{
    if (a == 128)
        return (dst >> 1) + (src >> 1);
    return ((src * a) >> 8) + ((dst * (255 - a)) >> 8);
}

TEST_F(FillTest, BlendMatchesAPerChannelModelOverRandomColours)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 4000; ++round) {
        uint32_t dst = rng();
        uint32_t color = rng();
        if (round < 256) // every opacity at least once
            color = (color & 0xFFFFFF) | (uint32_t(round) << 24);
        uint32_t a = color >> 24;
        m_pixels[kW + 1] = int32_t(dst);
        fill(int32_t(color));
        uint32_t got = uint32_t(m_pixels[kW + 1]);
        if (a == 0) {
            ASSERT_EQ(got, dst);
            continue;
        }
        if (a == 255) {
            ASSERT_EQ(got, color);
            continue;
        }
        ASSERT_EQ(got >> 24, 0u) << std::hex << color;
        for (int shift = 0; shift <= 16; shift += 8) {
            uint32_t s = (color >> shift) & 0xFF, d = (dst >> shift) & 0xFF, out = (got >> shift) & 0xFF;
            ASSERT_EQ(out, modelChannel(s, d, a)) << std::hex << color << " over " << dst;
            // And within three steps of the exact blend (two truncations and
            // the division by 256 for 255).
            double exact = (s * a + d * (255.0 - a)) / 255.0;
            ASSERT_LE(std::fabs(out - exact), 3.0) << std::hex << color << " over " << dst;
        }
    }
}

TEST(VspriteDrawTest, GradientRowsFollowTheAbsoluteRow)
{
    // Two rows from black to white: the second row is half way.
    Ref<Vsprite> g = makeSprite(0, 0, 3, 2, int32_t(0xFF000000));
    g->setColor2(int32_t(0xFFFFFFFF));
    g->renderChangeDetect(0, 0, kOne);
    IntArray pixels = allocInt(3 * 2);
    g->draw(pixels, 3, 2, 0, 0, 3, 2);
    EXPECT_EQ(uint32_t(pixels[0]), 0xFF000000u);
    EXPECT_EQ(uint32_t(pixels[3]), 0xFF7F7F7Fu);

    // Taller, channels rising and falling, drawn from a clip that starts
    // mid-way: each row's colour depends on its distance from the top edge.
    uint32_t c1 = 0xFF10C020, c2 = 0xFFF02080;
    Ref<Vsprite> t = makeSprite(1, 2, 4, 7, int32_t(c1));
    t->setColor2(int32_t(c2));
    t->renderChangeDetect(0, 0, kOne);
    IntArray buf = allocInt(6 * 10);
    t->draw(buf, 6, 10, 2, 4, 5, 9);
    int32_t step = 32768 / 7;
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            uint32_t got = uint32_t(buf[y * 6 + x]);
            if (x < 2 || x >= 5 || y < 4 || y >= 9) {
                EXPECT_EQ(got, 0u);
                continue;
            }
            int32_t f = (y - 2) * step;
            for (int shift = 0; shift <= 16; shift += 8) {
                int32_t a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
                EXPECT_EQ(int32_t((got >> shift) & 0xFF), a + (((b - a) * f) >> 15)) << y;
                double exact = a + (b - a) * (y - 2) / 7.0;
                EXPECT_LE(std::fabs(((got >> shift) & 0xFF) - exact), 1.0) << y;
            }
            EXPECT_EQ(got >> 24, 0xFFu);
        }
    }

    // Equal colours: the colour itself, its opacity kept.
    Ref<Vsprite> same = makeSprite(0, 0, 1, 1, int32_t(0x80FF0000));
    same->setColor2(int32_t(0x80FF0000));
    same->renderChangeDetect(0, 0, kOne);
    IntArray one = allocInt(1);
    one[0] = int32_t(0xFF0000FF);
    same->draw(one, 1, 1, 0, 0, 1, 1);
    EXPECT_EQ(uint32_t(one[0]), 0x007F007Fu);
}

} // namespace
