#include "sprites/Viewport.h"
#include "runtime/Clock.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

using fx::kOne;
using Rect = std::array<int32_t, 4>;

std::vector<Rect> recorded(const Viewport& v)
{
    std::vector<Rect> out;
    for (int32_t i = 0; i < v.updateCount(); i += 4)
        out.push_back({ v.updateRects()[i], v.updateRects()[i + 1], v.updateRects()[i + 2], v.updateRects()[i + 3] });
    return out;
}

Ref<Viewport> makeRoot(int32_t w, int32_t h)
{
    Ref<Viewport> v = create<Viewport>();
    v->setSize(w, h);
    v->m_updateCount = 0; // forget the full redraw that setSize asks for
    return v;
}

TEST(ViewportUpdateTest, MergeRules)
{
    struct Case {
        const char* name;
        std::vector<Rect> in;
        std::vector<Rect> out;
    } cases[] = {
        { "overlap merges", { { 10, 10, 20, 20 }, { 15, 15, 30, 30 } }, { { 10, 10, 30, 30 } } },
        { "column edge stays apart", { { 10, 10, 20, 20 }, { 20, 10, 30, 20 } },
            { { 10, 10, 20, 20 }, { 20, 10, 30, 20 } } },
        { "row edge merges", { { 10, 10, 20, 20 }, { 10, 20, 20, 30 } }, { { 10, 10, 20, 30 } } },
        { "inside is dropped", { { 0, 0, 10, 10 }, { 2, 2, 5, 5 } }, { { 0, 0, 10, 10 } } },
        { "covering replaces", { { 2, 2, 5, 5 }, { 0, 0, 10, 10 } }, { { 0, 0, 10, 10 } } },
        { "clipped to the viewport", { { -5, -5, 10, 10 }, { 90, 95, 120, 130 } },
            { { 0, 0, 10, 10 }, { 90, 95, 100, 100 } } },
        { "outside, empty and inverted are ignored", { { 200, 0, 300, 10 }, { 5, 5, 5, 9 }, { 8, 8, 4, 9 } }, {} },
        // The new one meets the first and the third, not the second: the
        // second stays first, then the union of the other three.
        { "chain of unions", { { 0, 0, 10, 10 }, { 50, 0, 60, 10 }, { 0, 20, 10, 30 }, { 5, 5, 8, 25 } },
            { { 50, 0, 60, 10 }, { 0, 0, 10, 30 } } },
        // A union can reach a rectangle that the new one alone missed.
        { "union grows into another", { { 0, 0, 10, 10 }, { 12, 8, 20, 20 }, { 5, 5, 15, 7 } }, { { 0, 0, 20, 20 } } },
    };
    for (const Case& c : cases) {
        Ref<Viewport> v = makeRoot(100, 100);
        for (const Rect& r : c.in)
            v->update(r[0], r[1], r[2], r[3]);
        EXPECT_EQ(recorded(*v), c.out) << c.name;
    }
}

TEST(ViewportUpdateTest, SeventeenthRectangleIsNotRecorded)
{
    Ref<Viewport> v = makeRoot(200, 10);
    for (int32_t i = 0; i < 17; ++i)
        v->update(i * 10, 0, i * 10 + 5, 5);
    std::vector<Rect> rects = recorded(*v);
    ASSERT_EQ(rects.size(), 16u);
    EXPECT_EQ(rects.back(), (Rect { 150, 0, 155, 5 }));
    // Still full: a rectangle that merges makes room and is recorded.
    v->update(160, 0, 165, 5);
    EXPECT_EQ(recorded(*v).size(), 16u);
    v->update(0, 0, 15, 5);
    rects = recorded(*v);
    ASSERT_EQ(rects.size(), 15u);
    EXPECT_EQ(rects.back(), (Rect { 0, 0, 15, 5 }));
}

TEST(ViewportUpdateTest, RandomRectanglesKeepTheListDisjointAndCovering)
{
    // The merged list never holds two rectangles that overlap under the merge
    // rule, stays inside the viewport and, while it is not full, covers every
    // pixel that was asked for.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        Ref<Viewport> v = makeRoot(64, 48);
        std::vector<uint8_t> asked(64 * 48);
        bool dropped = false;
        int n = 1 + int(rng() % 24);
        for (int k = 0; k < n; ++k) {
            int32_t l = int32_t(rng() % 80) - 8, t = int32_t(rng() % 60) - 6;
            int32_t r = l + int32_t(rng() % 20), b = t + int32_t(rng() % 16);
            bool full = v->updateCount() == 64;
            v->update(l, t, r, b);
            dropped |= full;
            for (int32_t y = std::max(t, 0); y < std::min(b, 48); ++y)
                for (int32_t x = std::max(l, 0); x < std::min(r, 64); ++x)
                    asked[y * 64 + x] = 1;
        }
        std::vector<Rect> rects = recorded(*v);
        for (size_t i = 0; i < rects.size(); ++i) {
            const Rect& a = rects[i];
            ASSERT_TRUE(a[0] >= 0 && a[1] >= 0 && a[2] <= 64 && a[3] <= 48 && a[0] < a[2] && a[1] < a[3]);
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& b = rects[j];
                bool overlap
                    = std::max(a[0], b[0]) < std::min(a[2], b[2]) && std::max(a[1], b[1]) <= std::min(a[3], b[3]);
                ASSERT_FALSE(overlap) << round;
            }
        }
        if (dropped)
            continue;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                if (!asked[y * 64 + x])
                    continue;
                bool covered = false;
                for (const Rect& a : rects)
                    covered |= x >= a[0] && x < a[2] && y >= a[1] && y < a[3];
                ASSERT_TRUE(covered) << round << ": " << x << "," << y;
            }
    }
}

TEST(ViewportKeyTest, SelectWhileADirectionIsHeldIsNotQueued)
{
    using namespace gamekey;
    Ref<Viewport> v = create<Viewport>();
    // Any of the keys 0 to 4 held holds select back; other held keys do not.
    for (int32_t held : { kNone, kLeft, kRight, kUp, kDown, kSoftKey2, kBack, kSpace }) {
        v->keyDown(held);
        v->nextKey();
        v->keyDown(kSelect);
        EXPECT_TRUE(v->isKeyDown(kSelect)) << held;
        EXPECT_EQ(v->nextKey(), isDirection(held) || held == kNone ? kNone : kSelect) << held;
        v->keyUp(kSelect);
        v->keyUp(held);
    }
    v->keyDown(kRight);
    EXPECT_EQ(v->nextKey(), kRight);
    v->keyDown(kSelect);
    EXPECT_TRUE(v->isKeyDown(kSelect));
    EXPECT_FALSE(v->hasKeys());
    v->keyUp(kRight);
    v->keyUp(kSelect);
    EXPECT_FALSE(v->isKeyDown(kRight));
    v->keyDown(kSelect);
    EXPECT_EQ(v->nextKey(), kSelect);
    v->keyUp(kSelect);
    // Only the low byte counts as select: 261 is held back too while a
    // direction key is down, and being above 57 it never has a held bit.
    constexpr int32_t kSelectAbove = 256 + kSelect;
    v->keyDown(kLeft);
    EXPECT_EQ(v->nextKey(), kLeft);
    v->keyDown(kSelectAbove);
    EXPECT_FALSE(v->hasKeys());
    EXPECT_FALSE(v->isKeyDown(kSelectAbove));
    v->keyUp(kLeft);
    v->keyDown(kSelectAbove);
    EXPECT_EQ(v->nextKey(), kSelect);
}

TEST(ViewportKeyTest, QueueHoldsNineKeysInOrder)
{
    Ref<Viewport> v = create<Viewport>();
    for (int32_t k = 0; k < 10; ++k)
        v->keyDown(40 + k);
    for (int32_t k = 0; k < 9; ++k)
        EXPECT_EQ(v->nextKey(), 40 + k);
    EXPECT_EQ(v->nextKey(), 0);
    EXPECT_FALSE(v->hasKeys());
    // The tenth press was dropped from the queue, but it is held.
    EXPECT_TRUE(v->isKeyDown(49));

    // Keys above 57 are queued, never held; bytes come back sign-extended.
    v->keyDown(60);
    v->keyDown(200);
    EXPECT_FALSE(v->isKeyDown(60));
    EXPECT_FALSE(v->isKeyDown(-3));
    EXPECT_EQ(v->nextKey(), 60);
    EXPECT_EQ(v->nextKey(), 200 - 256);
    EXPECT_TRUE(v->isKeyOrHeld(7, 7));
    EXPECT_TRUE(v->isKeyOrHeld(3, 49));
    EXPECT_FALSE(v->isKeyOrHeld(3, 50));
    // The ring wraps around many times without losing order.
    for (int32_t k = 0; k < 50; ++k) {
        v->keyDown(48 + k % 10);
        ASSERT_EQ(v->nextKey(), 48 + k % 10);
    }
}

TEST(ViewportKeyTest, KeysCrossThreadsInOrder)
{
    // One producer thread (the window) and this thread as the consumer (the
    // game). The producer never lets the queue fill, so nothing is dropped.
    Ref<Viewport> v = create<Viewport>();
    constexpr int kCount = 20000;
    std::atomic<int> consumed { 0 };
    Viewport* target = v.get(); // outlives the thread, which is joined below
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) {
            while (i - consumed.load(std::memory_order_acquire) >= 9)
                std::this_thread::yield();
            target->keyDown(10 + i % 40);
            target->keyUp(10 + i % 40);
        }
    });
    for (int i = 0; i < kCount;) {
        int32_t key = v->nextKey();
        if (key == gamekey::kNone) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(key, 10 + i % 40) << i;
        ++i;
        consumed.store(i, std::memory_order_release);
    }
    producer.join();
    EXPECT_FALSE(v->hasKeys());
}

uint32_t g_now;
std::vector<uint32_t> g_sleeps;
uint32_t fakeTick() { return g_now; }
void fakeSleep(uint32_t ms)
{
    g_sleeps.push_back(ms);
    g_now += ms;
}

// A display that records every present and what the buffer showed then.
class FakeDisplay : public Vdisplay {
public:
    void repaint(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        rects.push_back({ left, top, right, bottom });
        if (viewport)
            frames.push_back(std::vector<int32_t>(
                viewport->m_pixels.data(), viewport->m_pixels.data() + viewport->m_pixels.length()));
    }
    bool playWave(Ref<String>) override { return true; }
    Ref<String> platformName() override { return str("PocketPC"); }
    void exitProgram(int32_t) override { }

    Viewport* viewport = nullptr; // the test keeps the viewport alive
    std::vector<Rect> rects;
    std::vector<std::vector<int32_t>> frames;
};

class ViewportFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = 1000;
        g_sleeps.clear();
        setClock(fakeTick, fakeSleep);
        m_display = create<FakeDisplay>();
    }
    void TearDown() override { setClock(nullptr, nullptr); }
    Ref<FakeDisplay> m_display;
};

TEST_F(ViewportFrameTest, WaitFrameSleepsTheRestOfTheFrame)
{
    Ref<Viewport> v = create<Viewport>();
    v->setDisplay(m_display);
    EXPECT_EQ(v->m_frameTick, 1000u);

    g_now += 5;
    EXPECT_EQ(v->waitFrame(16), 1016u);
    EXPECT_EQ(g_sleeps, std::vector<uint32_t> { 11 });
    EXPECT_EQ(v->m_frameTime, 16);

    g_now += 16; // exactly on time: no sleep at all
    EXPECT_EQ(v->waitFrame(16), 1032u);
    EXPECT_EQ(g_sleeps.size(), 1u);

    g_now += 20; // a slow frame: no sleep, no catching up
    EXPECT_EQ(v->waitFrame(16), 1052u);
    EXPECT_EQ(g_sleeps.size(), 1u);
    EXPECT_EQ(v->m_frameTime, 20);

    // The tick wraps around: the signed difference still says "4 ms left".
    g_now = 0xFFFFFFF0u;
    v->setDisplay(m_display);
    g_now += 12;
    EXPECT_EQ(v->waitFrame(16), 0u);
    EXPECT_EQ(g_sleeps.back(), 4u);
    EXPECT_EQ(v->m_frameTime, 16);

    // A suspended viewport neither waits nor renders.
    v->m_suspended = 1;
    EXPECT_FALSE(v->isActive());
    EXPECT_EQ(v->waitFrame(16), 0u);
    EXPECT_EQ(g_sleeps.size(), 2u);
    v->setSize(10, 10);
    v->render();
    EXPECT_TRUE(m_display->rects.empty());
    EXPECT_EQ(v->updateCount(), 4);
}

TEST_F(ViewportFrameTest, SetSizeToTheSameSizeDoesNothing)
{
    Ref<Viewport> v = create<Viewport>();
    v->setSize(30, 20);
    EXPECT_EQ(v->m_pixels.length(), 600);
    EXPECT_EQ(recorded(*v), (std::vector<Rect> { { 0, 0, 30, 20 } }));
    EXPECT_EQ(v->m_right, 30);
    EXPECT_EQ(v->m_bottom, 20);
    int32_t* buffer = v->m_pixels.data();
    v->m_updateCount = 0;
    v->setSize(30, 20);
    EXPECT_EQ(v->m_pixels.data(), buffer);
    EXPECT_EQ(v->updateCount(), 0);
    v->setSize(20, 30);
    EXPECT_EQ(v->m_pixels.length(), 600);
    EXPECT_EQ(recorded(*v), (std::vector<Rect> { { 0, 0, 20, 30 } }));
    v->freeBuffer();
    EXPECT_TRUE(v->m_pixels.isNull());
}

TEST_F(ViewportFrameTest, RenderDrawsAndPresentsEachRectangleInTurn)
{
    constexpr uint32_t kBack = 0xFF102030, kBall = 0xFFFFFFFF;
    Ref<Viewport> v = create<Viewport>();
    m_display->viewport = v.get();
    v->setSize(40, 30);
    v->setColor(int32_t(kBack));
    v->setDisplay(m_display);
    Ref<Vsprite> ball = create<Vsprite>();
    ball->setSize(4, 4);
    ball->setPosition(2, 3);
    ball->setColor(int32_t(kBall));
    v->add(ball);

    // First frame: the whole buffer (the child's rectangles merge into it).
    v->render();
    ASSERT_EQ(m_display->rects, (std::vector<Rect> { { 0, 0, 40, 30 } }));
    const std::vector<int32_t>& first = m_display->frames[0];
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            bool onBall = x >= 2 && x < 6 && y >= 3 && y < 7;
            ASSERT_EQ(uint32_t(first[y * 40 + x]), onBall ? kBall : kBack) << x << "," << y;
        }
    EXPECT_EQ(v->updateCount(), 0);

    // Nothing changed: nothing is drawn or presented.
    v->render();
    EXPECT_EQ(m_display->rects.size(), 1u);

    // A move presents the old area, then the new one, each right after it is
    // drawn: at the first present the new area is still untouched.
    ball->setPosition(30, 20);
    v->render();
    ASSERT_EQ(m_display->rects, (std::vector<Rect> { { 0, 0, 40, 30 }, { 2, 3, 6, 7 }, { 30, 20, 34, 24 } }));
    EXPECT_EQ(uint32_t(m_display->frames[1][4 * 40 + 3]), kBack);
    EXPECT_EQ(uint32_t(m_display->frames[1][21 * 40 + 31]), kBack);
    EXPECT_EQ(uint32_t(m_display->frames[2][21 * 40 + 31]), kBall);

    // Without a display nothing is presented, but the buffer is drawn.
    Ref<Viewport> offscreen = create<Viewport>();
    offscreen->setSize(8, 8);
    offscreen->setColor(int32_t(kBall));
    offscreen->render();
    EXPECT_EQ(uint32_t(offscreen->m_pixels[63]), kBall);
    EXPECT_EQ(m_display->rects.size(), 3u);
    // Parent and child hold each other: take the tree apart.
    v->removeTree();
}

TEST_F(ViewportFrameTest, ChildViewportCopiesItsBufferIntoTheParent)
{
    Ref<Viewport> root = create<Viewport>();
    root->setSize(20, 12);
    Ref<Viewport> inner = create<Viewport>();
    inner->setSize(6, 4);
    for (int32_t i = 0; i < 24; ++i)
        inner->m_pixels[i] = 100 + i;
    inner->setPosition(5, 3);
    root->add(inner);
    root->renderChangeDetect(0, 0, kOne);
    EXPECT_EQ(inner->m_left, 5);
    EXPECT_EQ(inner->m_bottom, 7);
    // A child viewport forwards its updates to the parent unchanged.
    root->m_updateCount = 0;
    inner->update(1, 1, 3, 3);
    EXPECT_EQ(recorded(*root), (std::vector<Rect> { { 1, 1, 3, 3 } }));

    IntArray target = allocInt(20 * 12);
    root->Vsprite::draw(target, 20, 12, 7, 0, 20, 12); // clip cuts the inner buffer
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            bool in = x >= 7 && x < 11 && y >= 3 && y < 7;
            ASSERT_EQ(target[y * 20 + x], in ? 100 + (y - 3) * 6 + (x - 5) : 0) << x << "," << y;
        }
    root->removeTree();
}

TEST_F(ViewportFrameTest, WipesRedrawEverythingInStrips)
{
    Ref<Viewport> v = create<Viewport>();
    v->setSize(25, 14);
    v->setColor(int32_t(0xFF00FF00));
    v->setDisplay(m_display);
    v->wipeColumns();
    EXPECT_EQ(m_display->rects, (std::vector<Rect> { { 0, 0, 10, 14 }, { 10, 0, 20, 14 }, { 20, 0, 25, 14 } }));
    EXPECT_EQ(g_sleeps, (std::vector<uint32_t> { 10, 10, 10 })); // a 10 ms frame after each strip
    EXPECT_EQ(v->updateCount(), 0);
    EXPECT_EQ(uint32_t(v->m_pixels[14 * 25 - 1]), 0xFF00FF00u);

    // Nothing changed: no wipe at all.
    v->wipeColumns();
    v->wipeRows();
    EXPECT_EQ(m_display->rects.size(), 3u);

    // A small change still redraws the whole viewport, row strips this time.
    m_display->rects.clear();
    Ref<Vsprite> dot = create<Vsprite>();
    dot->setSize(1, 1);
    dot->setColor(int32_t(0xFFFF0000));
    v->add(dot);
    v->wipeRows();
    EXPECT_EQ(m_display->rects, (std::vector<Rect> { { 0, 0, 25, 10 }, { 0, 10, 25, 14 } }));
    EXPECT_EQ(uint32_t(v->m_pixels[0]), 0xFFFF0000u);
    EXPECT_EQ(v->updateCount(), 0);
    v->removeTree();
}

TEST(ViewportTest, OverlapsNeedsAHorizontallyNonEmptySprite)
{
    Ref<Viewport> v = create<Viewport>();
    v->setSize(50, 40);
    struct Case {
        Rect bounds;
        bool overlaps;
    } cases[] = {
        { { 10, 10, 20, 20 }, true }, { { -10, -10, 1, 1 }, true },
        { { -10, 0, 0, 10 }, false }, // ends where the viewport starts
        { { 50, 0, 60, 10 }, false }, { { 10, 40, 20, 50 }, false }, { { 20, 10, 20, 20 }, false }, // no width
        { { 10, 20, 20, 20 }, true }, // no height but inside: the rule only asks for width
    };
    for (const Case& c : cases) {
        Ref<Vsprite> s = create<Vsprite>();
        s->setBounds(c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3]);
        EXPECT_EQ(v->overlaps(s), c.overlaps) << c.bounds[0] << "," << c.bounds[1];
    }
}

} // namespace
