/*
 * Checks that painting brings the game's pixels to the emulated screen, through GDI or straight
 * into the raw frame buffer. A test fills the game with a pattern computed from the position,
 * paints through the window procedure and compares screen pixels with the same pattern reduced to
 * 5-6-5. The device's call counters tell which path ran. Which one is taken depends on shared
 * globals: g_useRawFrameBuffer, g_active and g_paintCountdown, so tests set these after start-up
 * and before the paint. Further tests cover the hand-shake in which repaint waits for the window
 * thread to paint.
 */
#include "shell/Paint.h"
#include "platform/Backend.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/WideText.h"
#include "platform/Window.h"
#include "shell/Resources.h"
#include "shell/Vscreen.h"
#include "shell/WinMain.h"
#include "shell/tests/ShellFixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// A pattern whose every pixel differs from its neighbours in all channels.
uint32_t patternAt(int x, int y)
{
    // The top byte stays 0, so the result compares directly with a screen colour. At (3, 5) red is
    // 21 + 15 = 36, green 15 and blue 55 + 3 = 58, that is 0x240F3A.
    return uint32_t((x * 7 + y * 3) & 0xFF) << 16 | uint32_t((x * 5) & 0xFF) << 8 | uint32_t((y * 11 + x) & 0xFF);
}

// Writes into the game's present buffer by its present width and height, so it has to run after
// start-up and again after a change of size.
void fillGame()
{
    Viewport& g = *g_game;
    for (int y = 0; y < g.m_height; ++y)
        for (int x = 0; x < g.m_width; ++x)
            g.m_pixels[y * g.m_width + x] = int32_t(0x7F000000u | patternAt(x, y)); // top byte: depth, ignored
}

// What the 5-6-5 screen shows for a colour.
uint32_t shown(uint32_t rgb)
{
    // The top bits are repeated in the low bits, so that full intensity comes back as 255 and not
    // 248. 0xFF8040 becomes the word 0xFC08 and is shown as 0xFF8242.
    uint16_t p = to565(rgb);
    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Takes a byte offset, not a pixel index; memcpy reads the word without asking anything of its
// alignment.
uint16_t frameBufferWord(size_t byteOffset)
{
    uint16_t v;
    std::memcpy(&v, device::frameBufferMemory() + byteOffset, 2);
    return v;
}

} // namespace

class PaintTest : public ShellTest {
protected:
    // Paints the game rectangle through the window procedure.
    void paint(RECT r)
    {
        // The rectangle is in window pixels, which differ from game pixels when the window is
        // zoomed or doubled. The message goes straight to the procedure, so the paint is over when
        // this returns.
        InvalidateRect(g_window, &r, FALSE);
        send(WM_PAINT);
    }
    void paintAll() { paint(RECT { 0, 0, g_clientWidth, g_clientHeight }); }
    // Expects the window at the screen's top left corner and the pattern of fillGame unchanged. k
    // walks the block of one game pixel: at scale 2 it visits (0,0), (1,0), (0,1) and (1,1).
    // Mismatches are counted so that a bad paint gives one failure instead of thousands.
    void expectScreenShowsGame(int scale)
    {
        int mismatches = 0;
        for (int y = 0; y < g_game->m_height; ++y)
            for (int x = 0; x < g_game->m_width; ++x)
                for (int k = 0; k < scale * scale; ++k)
                    if (device::screenPixel(x * scale + k % scale, y * scale + k / scale) != shown(patternAt(x, y)))
                        ++mismatches;
        EXPECT_EQ(mismatches, 0);
    }
};

TEST(Conversion, TopBitsOfEachChannelWithoutRounding)
{
    EXPECT_EQ(to565(0x00FF8040u), 0xFC08);
    EXPECT_EQ(to565(0xFFFFFFFFu), 0xFFFF);
    // Each channel is one below its first step of 8, 4 and 8, so rounding up anywhere would show.
    // The next line sits exactly on those steps and sets the lowest bit of each field.
    EXPECT_EQ(to565(0x00070307u), 0x0000);
    EXPECT_EQ(to565(0x00080408u), 0x0821);
}

TEST_F(PaintTest, DirectGdiPathCopiesTheBufferToTheWindow)
{
    startShell("smartphone-qvga");
    // The raw path must be available here, or the GDI call below would not prove that the inactive
    // state chose it.
    ASSERT_TRUE(g_useRawFrameBuffer);
    g_active = 0; // inactive: always GDI
    fillGame();
    int before = device::counters().setDIBits;
    paintAll();
    EXPECT_EQ(device::counters().setDIBits, before + 1);
    expectScreenShowsGame(1);
    EXPECT_EQ(g_paintPending.load(), 0);
}

TEST_F(PaintTest, StretchedPathDoublesTheHalfSizeGame)
{
    startShell("pocketpc-vga");
    ASSERT_TRUE(g_doubleSize);
    EXPECT_FALSE(g_useRawFrameBuffer) << "double size paints through GDI";
    EXPECT_EQ(g_game->m_width, 240);
    EXPECT_EQ(g_game->m_height, 320);
    fillGame();
    // The stretching call has its own counter, which tells this path from the plain copy.
    int before = device::counters().stretchDIBits;
    paintAll();
    EXPECT_EQ(device::counters().stretchDIBits, before + 1);
    expectScreenShowsGame(2);
}

TEST_F(PaintTest, AZoomedWindowShowsEachGamePixelAsABlockAndRepaintsZoomedRectangles)
{
    startShell(pocketPCWithWindow(720, 960));
    ASSERT_EQ(g_zoom, 3);
    EXPECT_FALSE(g_useRawFrameBuffer);
    fillGame();
    paintAll();
    expectScreenShowsGame(3);
    // Nobody paints while repaint waits, so it gives up and leaves the update rectangle for the
    // checks. The edges are multiplied by the zoom of 3: 10, 20, 30, 40 become 30, 60, 90, 120.
    g_display->repaint(10, 20, 30, 40);
    ASSERT_TRUE(g_window->hasUpdate);
    EXPECT_EQ(g_window->update.left, 30);
    EXPECT_EQ(g_window->update.top, 60);
    EXPECT_EQ(g_window->update.right, 90);
    EXPECT_EQ(g_window->update.bottom, 120);
}

TEST_F(PaintTest, RepaintInDoubleSizeInvalidatesWindowPixelsAndGivesUpAfter500Polls)
{
    startShell("pocketpc-vga");
    uint32_t start = now();
    g_display->repaint(10, 20, 30, 40);
    // Exact equality works because the clock is virtual and moves only with the waits.
    EXPECT_EQ(now() - start, 500u) << "nobody painted: 500 polls of 1 ms";
    ASSERT_TRUE(g_window->hasUpdate);
    EXPECT_EQ(g_window->update.left, 20);
    EXPECT_EQ(g_window->update.top, 40);
    EXPECT_EQ(g_window->update.right, 60);
    EXPECT_EQ(g_window->update.bottom, 80);
    // Giving up does not withdraw the request: it stays pending, with its rectangle, until a paint
    // arrives.
    EXPECT_EQ(g_paintPending.load(), 1);
    send(WM_PAINT);
    EXPECT_EQ(g_paintPending.load(), 0);
    EXPECT_FALSE(g_window->hasUpdate);
}

TEST_F(PaintTest, RepaintAtNaturalSizeInvalidatesTheGameRectangleAsItIs)
{
    startShell("pocketpc");
    g_display->repaint(10, 20, 30, 40);
    ASSERT_TRUE(g_window->hasUpdate);
    EXPECT_EQ(g_window->update.left, 10);
    EXPECT_EQ(g_window->update.top, 20);
    // The third and fourth arguments are edges, not a width and height; those would give 40 and 60
    // here.
    EXPECT_EQ(g_window->update.right, 30);
    EXPECT_EQ(g_window->update.bottom, 40);
}

TEST_F(PaintTest, TheFirstThreePaintsAfterASizeChangeUseGdiThenTheRawPath)
{
    startShell("pocketpc");
    ASSERT_TRUE(g_useRawFrameBuffer);
    ASSERT_TRUE(g_active);
    // The size is the one the window already has; the message alone sets the countdown.
    send(WM_SIZE, 0, MAKELPARAM(240, 320));
    EXPECT_EQ(g_paintCountdown, 3);
    fillGame();
    int before = device::counters().setDIBits;
    for (int i = 0; i < 3; ++i)
        paintAll();
    EXPECT_EQ(device::counters().setDIBits, before + 3);
    EXPECT_EQ(g_paintCountdown, 0);
    // Wiped so that the fourth paint has to bring the pixels itself; otherwise those of the third
    // would satisfy the comparison.
    device::clearScreen(0);
    paintAll();
    EXPECT_EQ(device::counters().setDIBits, before + 3) << "the fourth paint goes straight to the frame buffer";
    expectScreenShowsGame(1);
    // While inactive every paint is GDI again.
    send(WM_ACTIVATE, WA_INACTIVE);
    // The countdown is already 0, so the inactive state alone sends this paint through GDI.
    paintAll();
    EXPECT_EQ(device::counters().setDIBits, before + 4);
}

// The raw path on each mounting: the screen shows the game, and the words
// sit where the frame-buffer description puts them.
struct Mounting {
    const char* profile;
    int orientationCase; // 0 upright, 1 turned 90, 2 turned 270
};

class RawPathTest : public PaintTest, public ::testing::WithParamInterface<Mounting> { };

TEST_P(RawPathTest, WritesFiveSixFiveWordsAtTheDescribedAddresses)
{
    startShell(GetParam().profile);
    ASSERT_TRUE(g_useRawFrameBuffer);
    // A countdown above 0 would send this paint through GDI, and the addresses would not be put to
    // the test.
    g_paintCountdown = 0;
    fillGame();
    // Marks game pixel (3, 5) with a colour whose word is 0xFC08, so that it can be looked up by
    // address.
    g_game->m_pixels[5 * 240 + 3] = int32_t(0x00FF8040);
    device::clearScreen(0);
    int before = device::counters().setDIBits;
    paintAll();
    EXPECT_EQ(device::counters().setDIBits, before);
    const RawFrameBufferInfo& fb = g_frameBuffer;
    size_t offset;
    switch (GetParam().orientationCase) {
    case 0:
        // Upright, cyStride leads to the next row and a pixel takes two bytes.
        offset = size_t(5 * fb.cyStride + 3 * 2);
        break;
    case 1:
        offset = size_t(5 * fb.cxStride + (fb.cyPixels - 1 - 3) * fb.cyStride);
        break;
    default:
        // Turned by 270, a step right moves forward by cyStride and a step down moves back by
        // cxStride. With cxPixels at 320, y = 5 lies at 314.
        offset = size_t((fb.cxPixels - 1 - 5) * fb.cxStride + 3 * fb.cyStride);
        break;
    }
    EXPECT_EQ(frameBufferWord(offset), 0xFC08);
    // Puts the pattern back, since the comparison below recomputes it for this pixel too.
    g_game->m_pixels[5 * 240 + 3] = int32_t(0x7F000000u | patternAt(3, 5));
    paintAll();
    expectScreenShowsGame(1);
    EXPECT_TRUE(device::frameBufferGuardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Mountings, RawPathTest,
    ::testing::Values(
        Mounting { "pocketpc", 0 }, Mounting { "pocketpc-sideways", 1 }, Mounting { "pocketpc-sideways270", 2 }));

TEST_F(PaintTest, OnlyThePaintRectangleIsCopied)
{
    startShell("pocketpc-sideways");
    g_paintCountdown = 0;
    fillGame();
    device::clearScreen(0);
    paint(RECT { 10, 20, 30, 25 });
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            // Right and bottom are exclusive, so 20 x 5 pixels change. The rest must still show
            // the black of the cleared screen.
            bool inside = x >= 10 && x < 30 && y >= 20 && y < 25;
            ASSERT_EQ(device::screenPixel(x, y), inside ? shown(patternAt(x, y)) : 0u) << x << "," << y;
        }
}

// Windows partly off the screen, on every mounting: nothing may land outside
// the frame buffer, and what does land is on the visible screen where the
// window shows it.
TEST_F(PaintTest, RawPathNeverWritesOutsideTheFrameBuffer)
{
    for (const char* name : { "pocketpc", "pocketpc-sideways", "pocketpc-sideways270" }) {
        // -40 cuts off the first 40 rows, 26 and 200 push the last ones off the bottom, and 400
        // puts the whole window below the screen, where the guards are the only check.
        for (int top : { -40, 26, 200, 400 }) {
            SCOPED_TRACE(std::string(name) + " top " + std::to_string(top));
            startShell(name);
            MoveWindow(g_window, 0, top, 240, 320, FALSE);
            g_paintCountdown = 0;
            fillGame();
            device::clearScreen(0);
            copyToFrameBuffer(0, 0, 240, 320, top);
            EXPECT_TRUE(device::frameBufferGuardsIntact());
            for (int y = 0; y < 320; ++y) {
                int sy = y + top;
                // Rows off the screen have no pixel to compare; with top at 200 just rows 0 to 119
                // are checked.
                if (sy < 0 || sy >= 320)
                    continue;
                ASSERT_EQ(device::screenPixel(7, sy), shown(patternAt(7, y)));
            }
            // The next pass needs a fresh device and fresh globals. Ending on SetUp also leaves
            // the state that the framework's own TearDown expects.
            TearDown();
            SetUp();
        }
    }
}

TEST_F(PaintTest, SmartphoneWindowBelowTheTitleBarStaysInsideTheFrameBuffer)
{
    // A phone whose window rectangle ends at the screen's bottom: the
    // stretched window reaches 26 rows below the screen.
    device::Profile p = *device::findProfile("smartphone");
    p.windowRect = RECT { 0, 26, 176, 220 };
    p.rawEscape = true;
    p.formatCode = FORMAT_565;
    p.bitsPerPixel = 16;
    startShell(p);
    ASSERT_TRUE(g_useRawFrameBuffer);
    EXPECT_EQ(g_clientHeight, 220);
    g_paintCountdown = 0;
    fillGame();
    paintAll();
    EXPECT_TRUE(device::frameBufferGuardsIntact());
    EXPECT_EQ(device::screenPixel(5, 26), shown(patternAt(5, 0)));
    // The window starts at row 26, so the last screen row, 219, shows game row 219 - 26 = 193.
    EXPECT_EQ(device::screenPixel(5, 219), shown(patternAt(5, 193)));
}

TEST_F(PaintTest, PaintingBeforeTheGameExistsOnlyValidates)
{
    startDevice("pocketpc");
    static PlatformModule module;
    // Makes the window but stops short of the game, unlike startShell.
    ASSERT_TRUE(initInstance(&module, SW_SHOW));
    device::clearScreen(0x123456);
    // Stands for a repaint that is waiting. The paint has to clear it even with nothing to draw,
    // or the waiting side would use up its polls.
    g_paintPending = 1;
    RECT r { 0, 0, 240, 320 };
    InvalidateRect(g_window, &r, FALSE);
    send(WM_PAINT);
    EXPECT_FALSE(g_window->hasUpdate);
    EXPECT_EQ(g_paintPending.load(), 0);
    EXPECT_EQ(device::screenPixel(100, 100), shown(0x123456));
}

// What the device answers about its frame buffer, and whether the shell should then use it.
struct Answer {
    bool escape;
    WORD format;
    WORD bits;
    bool accepted;
};

class FrameBufferQueryTest : public ShellTest, public ::testing::WithParamInterface<Answer> { };

TEST_P(FrameBufferQueryTest, OnlyFiveSixFiveIsUsed)
{
    device::Profile p = *device::findProfile("pocketpc");
    p.rawEscape = GetParam().escape;
    p.formatCode = GetParam().format;
    p.bitsPerPixel = GetParam().bits;
    startDevice(p);
    queryRawFrameBuffer();
    EXPECT_EQ(bool(g_useRawFrameBuffer), GetParam().accepted);
}

// The format code and the depth must both fit: 33 passes with 16 bits and fails with 24. Without
// the escape even a fitting answer counts for nothing.
INSTANTIATE_TEST_SUITE_P(Answers, FrameBufferQueryTest,
    ::testing::Values(Answer { true, 1, 16, true }, Answer { true, 33, 16, true }, Answer { true, 33, 24, false },
        Answer { true, 2, 16, false }, Answer { false, 1, 16, false }));

// The hand-shake with a real game thread on a real clock: the window thread
// paints while the game thread polls, and every requested area reaches the
// screen (under ThreadSanitizer this also shows the hand-shake race-free).
namespace {
// Takes time and sleep from the real system, so that two threads can meet in the hand-shake.
// Waiting for messages returns at once and waking does nothing, as the test pumps the paints
// itself; audio is reported as unavailable.
class RealClockBackend final : public device::Backend {
public:
    uint32_t tick() override
    {
        using namespace std::chrono;
        // The cut to 32 bits may wrap, but unsigned differences between two ticks stay right
        // across the wrap.
        return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void startThread(std::function<void()> body) override { std::thread(std::move(body)).detach(); }
    void waitForMessage(const std::function<bool()>&) override { }
    void wake() override { }
    void screenChanged() override { }
    bool audioOpen() override { return false; }
    void audioQueued() override { }
    void audioStopped() override { }
    uint32_t audioPosition() override { return 0; }
    bool otherInstanceRunning() override { return false; }
    void bringOtherInstanceForward() override { }
    void windowCreated(HWND) override { }
    void finish(int) override { }
};
} // namespace

TEST_F(PaintTest, RepaintHandShakeAcrossRealThreads)
{
    // Kept in the fixture because the start options hold only a pointer to it.
    m_profile = *device::findProfile("pocketpc");
    device::StartOptions o;
    o.profile = &m_profile;
    o.resources = &g_programResources;
    o.modulePath = device::widen(m_dir + "/fernhill.exe");
    device::start(o, std::make_unique<RealClockBackend>());
    static PlatformModule module;
    ASSERT_TRUE(startProgram(&module, SW_SHOW));
    fillGame();
    device::clearScreen(0);
    constexpr int kRequests = 100;
    std::vector<bool> covered(240 * 320);
    // Worked out before the game thread starts, with the same formulas as its requests. The start
    // stays below 200 and 280, so each 40 x 40 area fits the screen; request 6 starts at (22, 38).
    for (int i = 0; i < kRequests; ++i)
        for (int y = (i * 53) % 280; y < (i * 53) % 280 + 40; ++y)
            for (int x = (i * 37) % 200; x < (i * 37) % 200 + 40; ++x)
                covered[size_t(y * 240 + x)] = true;
    std::atomic<bool> done { false };
    std::thread game([&] {
        for (int i = 0; i < kRequests; ++i) {
            int x = (i * 37) % 200, y = (i * 53) % 280;
            g_display->repaint(x, y, x + 40, y + 40);
        }
        done = true;
    });
    auto paintPending = [&] {
        bool update;
        {
            // The lock covers just the read of the flag and is released before the paint is sent,
            // since a std::mutex must not be locked again by the thread that holds it.
            std::lock_guard<std::mutex> guard(device::lock());
            update = g_window->hasUpdate;
        }
        if (update)
            send(WM_PAINT);
        else
            std::this_thread::yield();
    };
    while (!done)
        paintPending();
    game.join();
    // Catches an update left over when the loop saw done before it looked for one, as after a
    // repaint that gave up.
    paintPending();
    int wrong = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            if (covered[size_t(y * 240 + x)]) // paints may cover more: the update is a bounding rectangle
                wrong += device::screenPixel(x, y) != shown(patternAt(x, y));
    EXPECT_EQ(wrong, 0);
}
