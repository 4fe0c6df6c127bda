// The window's device clock: it stands still while paused and goes on from
// where it stood, across the host clock's wrap too.

#include "platform/sdl/PausableClock.h"

#include <gtest/gtest.h>

TEST(PausableClock, StandsStillWhilePausedAndGoesOnFromThere)
{
    device::PausableClock c;
    EXPECT_EQ(c.at(1000), 1000u);
    c.pause(1500);
    EXPECT_TRUE(c.paused());
    EXPECT_EQ(c.at(1500), 1500u);
    EXPECT_EQ(c.at(9000), 1500u) << "no time passes";
    c.pause(9500); // a second pause changes nothing
    c.resume(10000);
    EXPECT_FALSE(c.paused());
    EXPECT_EQ(c.at(10000), 1500u);
    EXPECT_EQ(c.at(10250), 1750u);
    c.resume(11000); // resuming a running clock changes nothing
    EXPECT_EQ(c.at(11000), 2500u);
    // Across the host's 32-bit wrap: paused 0x200 ms, it resumes where it stood.
    const uint32_t stood = c.at(0xFFFFFF00u);
    EXPECT_EQ(stood, 0xFFFFFF00u - 8500u);
    c.pause(0xFFFFFF00u);
    c.resume(0x100u);
    EXPECT_EQ(c.at(0x100u), stood);
    EXPECT_EQ(c.at(0x200u) - stood, 0x100u);
}
