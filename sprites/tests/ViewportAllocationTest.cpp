#include "sprites/tests/AllocationCounter.h"
#include "sprites/tests/SpriteForest.h"

#include <gtest/gtest.h>

namespace {

int32_t countSprites(Vsprite* s)
{
    int32_t n = 1;
    for (Vsprite* c = s->m_firstChild.get(); c; c = c->m_next.get())
        n += countSprites(c);
    return n;
}

TEST(TreeAllocationTest, FramesAllocateNothing)
{
    Ref<Viewport> root = makeSpriteForest();
    ASSERT_GT(countSprites(root.get()), 300);
    root->render(); // first layout and full draw

    // A still screen: one layout pass, nothing recorded, nothing allocated.
    uint32_t before = allocationCount();
    root->renderChangeDetect(0, 0, fx::kOne);
    EXPECT_EQ(root->updateCount(), 0);
    root->render();
    EXPECT_EQ(allocationCount(), before);

    // A moving sprite costs redraws, still without allocation.
    Vsprite* mover = root->m_firstChild->m_firstChild.get();
    for (int i = 0; i < 10; ++i) {
        mover->moveBy(fx::kOne, fx::kOne / 2);
        root->render();
    }
    EXPECT_EQ(allocationCount(), before);

    // The counter does see the game libraries' allocations.
    Ref<Vsprite> extra = create<Vsprite>();
    IntArray more = allocInt(4);
    EXPECT_GE(allocationCount(), before + 3); // object, array counter, elements
    root->removeTree(); // parent and child hold each other
}

} // namespace
