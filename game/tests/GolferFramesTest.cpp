// The golfer's animation pictures: decoded ahead, one a frame, loaded before
// a swing, thinned out once when the picture library is short of memory.

#include "game/tests/GameFixture.h"

#include "game/Pictures.h"

#include <map>
#include <vector>

namespace {

class GolferFramesTest : public GameTest { };

// A library that notes every decode: the picture and the frame it fell in.
class DecodeLog : public Vilib {
public:
    DecodeLog(Ref<Vdisplay> display, Viewport& game)
        : Vilib(display, str("golf"))
        , m_game(game)
    {
    }
    Ref<Vpicture> loadPicture(int32_t n) override
    {
        Ref<Vpicture> p = getPicture(n);
        if (p && p->m_pixels.isNull())
            decodes.push_back({ n, m_game.m_frameTick });
        return Vilib::loadPicture(n);
    }
    struct Decode {
        int32_t picture;
        uint32_t frame;
    };
    std::vector<Decode> decodes;
    Viewport& m_game; // the game outlives its library in these tests
};

TEST_F(GolferFramesTest, TheSwingAndPuttAreDecodedOneAFrameWhileTheHoleIsWipedIn)
{
    Golf& g = bind(240, 320, true);
    Ref<DecodeLog> log = create<DecodeLog>(m_display, g);
    g.m_pictures = log;
    g.init();
    g.makeTerrainView();
    g.render();
    uint32_t loaded = g.m_frameTick;
    playHole(0, 0);
    int32_t b = g.m_golferBase;
    std::map<uint32_t, int32_t> golferDecodesPerFrame;
    for (const DecodeLog::Decode& d : log->decodes) {
        if (d.picture > b && d.picture < b + 23 && d.picture != b + pictures::kPuttingStance) {
            EXPECT_NE(d.frame, loaded) << "the frame that loads the hole file decodes nothing ahead";
            EXPECT_EQ(++golferDecodesPerFrame[d.frame], 1) << "picture " << d.picture;
        }
    }
    // The wipe's 24 frames are enough for all 21.
    for (int32_t n : { b + pictures::kSwingFirst, b + pictures::kSwingLast, b + pictures::kPuttFirst,
             b + pictures::kPuttLast })
        EXPECT_FALSE(g.m_pictures->getPicture(n)->m_pixels.isNull()) << n;
    EXPECT_EQ(golferDecodesPerFrame.size(), 21u);
    // The swing then decodes nothing.
    size_t before = log->decodes.size();
    g.prepareGolferFrames(b + pictures::kSwingFirst, b + pictures::kSwingLast);
    EXPECT_EQ(log->decodes.size(), before);
}

TEST_F(GolferFramesTest, TheLastHoleOfARoundDecodesTheNextCoursesOwnPictures)
{
    Golf& g = bind(240, 320, true);
    Ref<DecodeLog> log = create<DecodeLog>(m_display, g);
    g.m_pictures = log;
    g.init();
    playHole(1, 17);
    runFor(1000);
    // Maritime Moors follows Desert Palms: its trees, heather and moor.
    for (int32_t n : { pictures::kTreeMoor, 10, 11 })
        EXPECT_FALSE(g.m_pictures->getPicture(n)->m_pixels.isNull()) << n;
    EXPECT_TRUE(g.m_pictures->getPicture(pictures::kTreeParkland)->m_pixels.isNull()) << "only the next course's";
}

TEST_F(GolferFramesTest, EnoughMemoryLoadsTheFramesAndKeepsThemAll)
{
    Golf& g = start(240, 320, true);
    g.prepareGolferFrames(33, 48);
    EXPECT_EQ(g.m_golferLoaded, 0);
    for (int32_t n = 33; n <= 48; ++n) {
        ASSERT_TRUE(g.m_pictures->getPicture(n)) << n;
        EXPECT_FALSE(g.m_pictures->getPicture(n)->m_pixels.isNull()) << n << " is decoded";
    }
}

TEST_F(GolferFramesTest, ShortOfMemoryEverySecondSwingAndPuttPictureGoesOnce)
{
    Golf& g = bind(240, 320, true);
    g.m_pictures = create<ScarceLibrary>(m_display);
    g.init();
    g.prepareGolferFrames(33, 48);
    EXPECT_EQ(g.m_golferLoaded, 1);
    for (int32_t n = 32; n <= pictures::kLastGolferPicture; ++n) {
        bool released = (n >= 33 && n <= 48 && n % 2 == 1) || (n >= 50 && n <= 54 && n % 2 == 0)
            || (n >= 56 && n <= 71 && n % 2 == 0) || (n >= 73 && n <= 77 && n % 2 == 1);
        EXPECT_EQ(g.m_pictures->getPicture(n) == nullptr, released) << "picture " << n;
    }
    // The stances stay.
    EXPECT_TRUE(g.m_pictures->getPicture(32));
    EXPECT_TRUE(g.m_pictures->getPicture(49));
    EXPECT_TRUE(g.m_pictures->getPicture(55));
    EXPECT_TRUE(g.m_pictures->getPicture(72));
    int loads = static_cast<ScarceLibrary*>(g.m_pictures.get())->m_golferLoads;
    g.prepareGolferFrames(50, 54);
    EXPECT_EQ(static_cast<ScarceLibrary*>(g.m_pictures.get())->m_golferLoads, loads) << "once thinned, never again";
}

TEST_F(GolferFramesTest, AReleasedFrameLeavesThePreviousOneOnScreenForItsTime)
{
    Golf& g = bind(240, 320, true);
    g.m_pictures = create<ScarceLibrary>(m_display);
    g.init();
    playHole(0, 0);
    g.prepareGolferFrames(33, 48);
    ASSERT_EQ(g.m_golferLoaded, 1);
    g.m_state = Golf::kStateSwing;
    std::vector<int32_t> shown;
    for (int32_t n = 33; n <= 48; ++n) {
        uint32_t before = testclock::now();
        g.playGolferFrame(n);
        EXPECT_GE(testclock::now() - before, 96u) << "each frame lasts about 96 ms";
        shown.push_back(g.m_golfer->m_pictureIndex);
    }
    std::vector<int32_t> expected;
    for (int32_t n = 33; n <= 48; ++n)
        expected.push_back(n % 2 ? (n == 33 ? g.m_golferBase : n - 1) : n);
    EXPECT_EQ(shown, expected) << "b + 2, b + 4, ... of the swing";
    g.m_state = Golf::kStateAiming;
    g.playGolferFrame(34);
    EXPECT_EQ(g.m_golfer->m_pictureIndex, 48) << "frames play only in the swing, putt and flight states";
}

} // namespace
