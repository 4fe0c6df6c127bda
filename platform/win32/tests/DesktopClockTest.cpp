// The game's clock on the desktop stands still while the game is paused:
// the tick does not move, a sleeping game thread stays asleep until the
// pause ends, and the window's thread, whose messages end the pause, never
// waits for it.

#include "platform/win32/DesktopClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(DesktopClockTest, TheTickStandsStillWhilePausedAndGoesOnFromThere)
{
    desktop::setWindowThread(GetCurrentThreadId());
    EXPECT_FALSE(desktop::clockPaused());
    desktop::pauseClock();
    desktop::pauseClock(); // twice is once
    EXPECT_TRUE(desktop::clockPaused());
    DWORD frozen = desktop::deviceTick();
    Sleep(300);
    EXPECT_EQ(desktop::deviceTick(), frozen);
    DWORD resumedAt = GetTickCount();
    desktop::resumeClock();
    desktop::resumeClock();
    EXPECT_FALSE(desktop::clockPaused());
    DWORD after = desktop::deviceTick();
    DWORD readAt = GetTickCount();
    // The pause's 300 ms are not the game's: from the frozen tick the clock
    // went on by no more than the system's time since the resume (and never
    // back, which would wrap to a huge difference).
    EXPECT_LE(after - frozen, readAt - resumedAt);
    bool moved = false;
    for (int i = 0; i < 500 && !moved; ++i) {
        Sleep(10);
        moved = desktop::deviceTick() - after >= 20;
    }
    EXPECT_TRUE(moved) << "a running clock moves";
}

TEST(DesktopClockTest, AGameThreadSleepsThroughThePauseTheWindowThreadDoesNot)
{
    desktop::setWindowThread(GetCurrentThreadId());
    desktop::pauseClock();
    std::atomic<bool> woke { false };
    std::thread game([&] {
        desktop::deviceSleep(1);
        woke = true;
    });
    // The window's own sleeps return while paused.
    desktop::deviceSleep(200);
    EXPECT_FALSE(woke.load()) << "the game thread went on during the pause";
    desktop::resumeClock();
    game.join();
    EXPECT_TRUE(woke.load());
}

} // namespace
