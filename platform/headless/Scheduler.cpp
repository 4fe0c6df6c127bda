/*
 * Decides which blocked thread runs next, moves the virtual clock on when none is ready, and ends
 * the process when nothing is left that could wake one.
 */
#include "platform/headless/Scheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace device {

void Scheduler::setEvents(std::function<uint64_t()> nextTime, std::function<void()> runDue)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nextEvent = std::move(nextTime);
    m_runEvents = std::move(runDue);
}

void Scheduler::sleep(uint32_t ms)
{
    uint64_t until = now() + ms;
    block([until] { return until; });
}

void Scheduler::chooseNext(Thread* self)
{
    size_t n = m_threads.size();
    for (;;) {
        if (m_runEvents)
            m_runEvents();
        // Begins after self and tries self last, so threads take turns: with three threads and
        // self 1 the order is 2, 0, 1.
        for (size_t k = 1; k <= n; ++k) {
            Thread* t = m_threads[(size_t(self->id) + k) % n].get();
            if (t->blocked && !t->done && t->wake() <= now()) {
                m_running = t->id;
                return;
            }
        }
        uint64_t next = m_nextEvent ? m_nextEvent() : kNever;
        for (auto& t : m_threads)
            if (t->blocked && !t->done)
                next = std::min(next, t->wake());
        if (next == kNever) {
            std::fprintf(
                stderr, "headless: every thread waits for ever at %llu ms\n", static_cast<unsigned long long>(now()));
            std::fflush(nullptr);
            std::_Exit(3);
        }
        // Time jumps straight to the next wake or event, say from 100 to 250 ms, and the loop then
        // looks again.
        if (next > now())
            m_now.store(next);
    }
}

} // namespace device
