// The window thread asks for sizes and paints while the game thread applies
// them: they meet only through atomics and the paint hand-shake (run under
// ThreadSanitizer by scripts/tsan-shell-test.sh).

#include "game/Golf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(ResizeThreads, RequestsPaintsAndResizesRunTogether)
{
    Ref<Golf> game = create<Golf>();
    game->setSize(240, 320);
    std::atomic<bool> stop { false };
    // 32-bit: the ARM target has no 64-bit atomics.
    std::atomic<int32_t> painted { 0 };
    std::atomic<int32_t> checksum { 0 };
    std::thread window([&] {
        for (int i = 0; !stop.load(); ++i) {
            game->setSize(i % 3 == 0 ? 320 : 240, i % 3 == 0 ? 240 : 320);
            int32_t w = 0, h = 0;
            if (const int32_t* pixels = game->beginPaintRead(w, h)) {
                int32_t sum = 0;
                for (int32_t k = 0; k < w * h; k += 97)
                    sum += pixels[k];
                checksum += sum;
                painted += 1;
            }
            game->endPaintRead();
        }
    });
    int rebuilt = 0;
    // Until both sides have done some work (the window thread may start late
    // on a busy machine).
    for (int32_t i = 0; i < 50000000 && (rebuilt < 50 || painted.load() < 50); ++i) {
        rebuilt += game->checkResize();
        std::this_thread::yield();
    }
    stop = true;
    window.join();
    EXPECT_GT(rebuilt, 0);
    EXPECT_EQ(checksum.load(), 0) << "every buffer a paint read was a whole, fresh one";
    int32_t w = 0, h = 0;
    EXPECT_EQ(game->beginPaintRead(w, h), game->m_pixels.data());
    game->endPaintRead();
    EXPECT_EQ(w, game->m_width);
    EXPECT_EQ(h, game->m_height);
    EXPECT_EQ(int64_t(w) * h, game->m_pixels.length());
}

} // namespace
