/*
 * Runs several fibers on one thread by passing the turn round at each wait. sleep and waitFor note
 * a wake time in the running thread's record and call yieldTurn, which scans the records in
 * circular order through mayRun and switches straight to the first that may go on. m_running names
 * the holder of the turn, so it changes with each fiber switch.
 */
#include "platform/web/CooperativeThreads.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace device {
namespace {
constexpr size_t kStackBytes = 1024 * 1024;
// Waits shorter than this spin here: the browser's timers, chained, fire
// 4 ms late at best.
constexpr uint32_t kShortestPageWaitMs = 3;
// The page gets the time at least this often, however busy the threads are.
constexpr uint32_t kPageEveryMs = 16;
} // namespace

CooperativeThreads::CooperativeThreads()
{
    auto main = std::make_unique<Thread>();
    main->fiber = Fiber::adoptCurrent();
    m_threads.push_back(std::move(main));
    m_lastPageVisit = SDL_GetTicks();
}

CooperativeThreads::~CooperativeThreads() = default;

void CooperativeThreads::start(std::function<void()> body)
{
    auto t = std::make_unique<Thread>();
    Thread* self = t.get();
    t->fiber = std::make_unique<Fiber>(
        [this, self, body = std::move(body)] {
            body();
            // From here mayRun refuses this thread, so the yield below does not come back and the
            // body never returns to its fiber's entry.
            self->done = true;
            yieldTurn();
            std::fprintf(stderr, "fernhill: a finished thread was resumed\n");
            std::abort();
        },
        kStackBytes);
    m_threads.push_back(std::move(t));
}

void CooperativeThreads::sleep(uint32_t ms)
{
    m_threads[m_running]->wakeAt = SDL_GetTicks() + ms;
    yieldTurn();
}

bool CooperativeThreads::waitFor(const std::function<bool()>& ready, uint32_t ms)
{
    if (ready())
        return true;
    Thread& self = *m_threads[m_running];
    self.wakeAt = SDL_GetTicks() + ms;
    self.ready = &ready;
    self.readyHeld = false;
    yieldTurn();
    self.ready = nullptr;
    return self.readyHeld;
}

bool CooperativeThreads::mayRun(Thread& t, uint32_t now)
{
    if (t.done)
        return false;
    if (t.ready && (*t.ready)()) {
        // Kept for waitFor, which must not ask again: a condition may consume what it finds.
        t.readyHeld = true;
        return true;
    }
    // The signed difference survives the tick counter's wrap: with now 0xFFFFFFFE and wakeAt 5 it
    // is -7, so the thread waits on.
    return int32_t(now - t.wakeAt) >= 0;
}

void CooperativeThreads::yieldTurn()
{
    const size_t self = m_running, n = m_threads.size();
    for (;;) {
        uint32_t now = SDL_GetTicks();
        if (now - m_lastPageVisit >= kPageEveryMs) {
            m_lastPageVisit = now;
            emscripten_sleep(0);
            now = SDL_GetTicks();
        }
        // The running thread comes last: thread 1 of 3 tries 2, 0, then itself.
        for (size_t k = 1; k <= n; ++k) {
            size_t i = (self + k) % n;
            if (!mayRun(*m_threads[i], now))
                continue;
            if (i != self) {
                m_running = i;
                m_threads[i]->fiber->resumeFrom(*m_threads[self]->fiber);
                m_running = self;
            }
            return;
        }
        // Everybody waits: until the earliest wake time, or input.
        uint32_t soonest = UINT32_MAX;
        for (auto& t : m_threads)
            if (!t->done)
                soonest = std::min(soonest, uint32_t(std::max(int32_t(t->wakeAt - now), 0)));
        // A 50 ms wait still sleeps 4 ms at a time, so the ready conditions are soon asked again.
        if (soonest >= kShortestPageWaitMs) {
            m_lastPageVisit = now;
            emscripten_sleep(std::min(soonest, kShortestPageWaitMs + 1));
        }
    }
}

} // namespace device
