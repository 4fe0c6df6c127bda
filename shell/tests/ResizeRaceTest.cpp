// A size change replaces the game's pixel buffer on the game thread while the
// window thread may be painting from it: the paint must never read a buffer
// that is being freed (AddressSanitizer) and the two threads must meet only
// through the paint hand-shake (ThreadSanitizer).

#include "platform/Screen.h"
#include "shell/Paint.h"
#include "shell/WindowProc.h"
#include "shell/tests/ShellFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class ResizeRaceTest : public ShellTest {
protected:
    static void paintWhole()
    {
        RECT r { 0, 0, 240, 320 };
        InvalidateRect(g_window, &r, FALSE);
        windowProc(g_window, WM_PAINT, 0, 0);
    }
};

TEST_F(ResizeRaceTest, PaintsWhileTheBufferIsReplacedAgainAndAgain)
{
    for (const char* profile : { "pocketpc", "smartphone-qvga" }) {
        SCOPED_TRACE(profile);
        startShell(profile);
        // Both paths: the raw frame buffer while active, GDI while not.
        std::atomic<bool> stop { false };
        std::atomic<int> paints { 0 };
        std::thread window([&] {
            while (!stop.load()) {
                g_active = uint8_t(paints.load() & 1);
                g_paintCountdown = 0;
                paintWhole();
                paints.fetch_add(1);
            }
        });
        for (int i = 0; i < 400 || paints.load() < 50; ++i)
            g_game->setSize(i % 2 ? 240 : 200 + i % 7, i % 2 ? 320 : 300);
        stop = true;
        window.join();
        EXPECT_TRUE(device::frameBufferGuardsIntact());
        device::reset();
        resetShellGlobals();
    }
}

TEST_F(ResizeRaceTest, TheOldBufferLivesUntilThePaintThatReadsItEnds)
{
    startShell("pocketpc");
    g_game->m_pixels[0] = 0x123456;
    int32_t width = 0, height = 0;
    const int32_t* shown = g_game->beginPaintRead(width, height);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    std::atomic<bool> resized { false };
    std::thread game([&] {
        g_game->setSize(200, 300);
        resized = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(resized.load()) << "the buffer was replaced during the paint";
    EXPECT_EQ(shown[0], 0x123456) << "the paint still reads the old buffer";
    g_game->endPaintRead();
    game.join();
    EXPECT_TRUE(resized.load());
    shown = g_game->beginPaintRead(width, height);
    EXPECT_EQ(shown, g_game->m_pixels.data());
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 300);
    g_game->endPaintRead();
}

TEST_F(ResizeRaceTest, AFreedBufferIsNotPainted)
{
    startShell("pocketpc");
    g_game->freeBuffer();
    int32_t width = 1, height = 1;
    EXPECT_EQ(g_game->beginPaintRead(width, height), nullptr);
    g_game->endPaintRead();
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    int before = device::counters().setDIBits;
    g_active = 0;
    paintWhole();
    EXPECT_EQ(device::counters().setDIBits, before) << "nothing to paint from";
    EXPECT_EQ(g_paintPending.load(), 0);
}

} // namespace
