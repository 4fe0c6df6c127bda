/*
 * Draws a freshly created picture into four pixels and expects 0 back.
 */
#include "sprites/Vpicture.h"

#include <gtest/gtest.h>

TEST(PictureDraw, ScaleZeroDrawsNothing)
{
    Ref<Vpicture> p = create<Vpicture>();
    IntArray target = allocInt(4);
    EXPECT_EQ(p->draw(target, 2, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0x8000), 0);
}
