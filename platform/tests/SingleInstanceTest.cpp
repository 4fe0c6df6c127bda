/*
 * Takes one lock file through several SingleInstance objects in a single process: the first holds
 * it, the second is refused but can reach the first's callback, and a later one gets it after the
 * first is destroyed.
 */
#include "platform/SingleInstance.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(SingleInstance, TheSecondHolderIsRefusedAndCanCallTheFirstForward)
{
    char pattern[] = "/tmp/fernhill-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string lock = std::string(pattern) + "/program.lock";
    std::atomic<int> requests { 0 };
    {
        device::SingleInstance first(lock);
        ASSERT_TRUE(first.acquire([&] { ++requests; }));
        EXPECT_TRUE(first.acquire(nullptr)) << "holding it again is fine";
        device::SingleInstance second(lock);
        EXPECT_FALSE(second.acquire(nullptr));
        EXPECT_TRUE(second.requestForward());
        // Waits up to 200 x 5 ms, one second, since the callback may run after requestForward()
        // has returned.
        for (int i = 0; i < 200 && requests == 0; ++i)
            usleep(5000);
        EXPECT_EQ(requests.load(), 1);
    }
    // Once the holder is gone the lock is free and nobody answers.
    device::SingleInstance later(lock);
    EXPECT_FALSE(later.requestForward());
    EXPECT_TRUE(later.acquire(nullptr));
    std::string cleanup = std::string("rm -rf ") + pattern;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}
