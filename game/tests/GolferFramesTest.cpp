// The golfer's animation pictures: decoded ahead, one a frame, loaded before
// a swing, thinned out once when the picture library is short of memory;
// and a new round's first hole, set up without decoding a picture.

#include "game/tests/GameFixture.h"

#include "game/Pictures.h"

#include "course/GroundKinds.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks how the golfer's pictures are loaded for a swing and what is shown when some of them have
// been released. With the normal library prepareGolferFrames() leaves m_golferLoaded at 0 and the
// requested range decoded. With a ScarceLibrary it sets the flag to 1 and thins the swing and putt
// pictures beyond the requested range as well. The flag then keeps later calls from loading again,
// and playGolferFrame() holds the previous picture in place of a released one.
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

// A new round chosen straight after the title, its keys typed ahead so that
// the course menu takes them in its first pass: the saved round's course
// (-1: a fresh install), the keys after "New Game", the course chosen.
struct NewRound {
    const char* name;
    int32_t savedCourse;
    std::vector<int32_t> keys;
    int32_t course;
};
void PrintTo(const NewRound& r, std::ostream* os) { *os << r.name; }

class NewRoundTest : public GolferFramesTest, public ::testing::WithParamInterface<NewRound> { };

TEST_P(NewRoundTest, TheFrameThatSetsItsFirstHoleUpDecodesNoPicture)
{
    const NewRound& r = GetParam();
    if (r.savedCourse >= 0)
        writeSave(savedRound(4, 17, r.savedCourse));
    Golf& g = bind(240, 320, true);
    Ref<DecodeLog> log = create<DecodeLog>(m_display, g);
    g.m_pictures = log;
    g.init();
    pass(); // the title, and the main menu up
    press('N');
    for (int32_t key : r.keys)
        press(key);
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateStartHole);
    ASSERT_EQ(g.m_course, r.course);
    uint32_t setUp = g.m_frameTick;
    size_t before = log->decodes.size();
    pass();
    ASSERT_EQ(g.m_state, Golf::kStateAiming);
    ASSERT_GT(g.m_frameTick, setUp) << "the view was wiped in";
    for (size_t i = before; i < log->decodes.size(); ++i)
        EXPECT_NE(log->decodes[i].frame, setUp) << "picture " << log->decodes[i].picture;
    // Not vacuous: the ground of the course, which its first view shows, is decoded.
    for (int32_t kind : { classifyGround(0x00FF00FF, r.course).kind, classifyGround(0, r.course).kind })
        EXPECT_FALSE(g.m_pictures->getPicture(kind)->m_pixels.isNull()) << kind;
}

INSTANTIATE_TEST_SUITE_P(Courses, NewRoundTest,
    ::testing::Values(NewRound { "FreshInstallDesertPalms", -1, { '2' }, 1 },
        NewRound { "FreshInstallMaritimeMoors", -1, { '3' }, 2 },
        NewRound { "SavedOnMaritimeMoorsFernhillClassic", 2, { '1' }, 0 },
        NewRound { "SavedOnDesertPalmsMaritimeMoors", 1, { '3' }, 2 },
        NewRound { "GolferSwitchedDesertPalms", -1, { 'P', '2' }, 1 }),
    [](const ::testing::TestParamInfo<NewRound>& param) { return std::string(param.param.name); });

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
    // The scarce library goes in between bind() and init(), so that init() already works with it.
    g.m_pictures = create<ScarceLibrary>(m_display);
    g.init();
    g.prepareGolferFrames(33, 48);
    EXPECT_EQ(g.m_golferLoaded, 1);
    for (int32_t n = 32; n <= pictures::kLastGolferPicture; ++n) {
        // In each range the picture right after the stance goes, then every second one: 33, 35 to
        // 47 after stance 32, but 50, 52, 54 after stance 49. So the parity changes with the
        // range.
        bool released = (n >= 33 && n <= 48 && n % 2 == 1) || (n >= 50 && n <= 54 && n % 2 == 0)
            || (n >= 56 && n <= 71 && n % 2 == 0) || (n >= 73 && n <= 77 && n % 2 == 1);
        EXPECT_EQ(g.m_pictures->getPicture(n) == nullptr, released) << "picture " << n;
    }
    // The stances stay.
    EXPECT_TRUE(g.m_pictures->getPicture(32));
    EXPECT_TRUE(g.m_pictures->getPicture(49));
    EXPECT_TRUE(g.m_pictures->getPicture(55));
    EXPECT_TRUE(g.m_pictures->getPicture(72));
    // Counted before the second call, so that any further load would show as a difference.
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
    // Picture 33 has no earlier frame, so the base picture stays. After that 34 shows twice, for
    // 34 and 35, then 36 twice, up to 48.
    for (int32_t n = 33; n <= 48; ++n)
        expected.push_back(n % 2 ? (n == 33 ? g.m_golferBase : n - 1) : n);
    EXPECT_EQ(shown, expected) << "b + 2, b + 4, ... of the swing";
    g.m_state = Golf::kStateAiming;
    g.playGolferFrame(34);
    EXPECT_EQ(g.m_golfer->m_pictureIndex, 48) << "frames play only in the swing, putt and flight states";
}

} // namespace
