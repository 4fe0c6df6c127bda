// The scheduled threads as fibers of the page's one thread (platform/web/
// Fiber.h): the thread that blocks switches straight to the one chosen to
// run next, so the interleaving, and with it every frame, is the one the
// host threads give (SchedulerThreads.cpp). The scheduler's mutex is never
// contended here: only one fiber runs at a time.
#include "platform/headless/Scheduler.h"

#include "platform/web/Fiber.h"

#include <cstdio>
#include <cstdlib>

namespace device {
namespace {
// A native thread's stack is 8 MB; the game's deepest calls need far less.
constexpr size_t kStackBytes = 1024 * 1024;

Fiber* fiberOf(void* carrier) { return static_cast<Fiber*>(carrier); }

void* s_current; // the running thread's record
} // namespace

bool Scheduler::inScheduledThread() const { return s_current != nullptr; }

void Scheduler::adoptCurrentThread()
{
    m_threads.push_back(std::make_unique<Thread>(Thread { int(m_threads.size()), false, false, nullptr }));
    Thread* t = m_threads.back().get();
    t->carrier = Fiber::adoptCurrent().release();
    m_running = t->id;
    s_current = t;
}

void Scheduler::spawn(std::function<void()> body)
{
    m_threads.push_back(
        std::make_unique<Thread>(Thread { int(m_threads.size()), true, false, [] { return uint64_t(0); } }));
    Thread* t = m_threads.back().get();
    t->carrier = new Fiber(
        [this, t, body = std::move(body)] {
            s_current = t;
            t->blocked = false;
            body();
            t->done = true;
            std::unique_lock<std::mutex> lock(m_mutex);
            handOver(lock, t);
            // Nothing switches back to a finished thread.
            std::fprintf(stderr, "headless: a finished thread was resumed\n");
            std::abort();
        },
        kStackBytes);
}

void Scheduler::block(std::function<uint64_t()> wakeTime)
{
    auto* self = static_cast<Thread*>(s_current);
    if (!self) {
        std::fprintf(stderr, "headless: a wait outside the program's threads\n");
        std::abort();
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    self->wake = std::move(wakeTime);
    self->blocked = true;
    handOver(lock, self);
    self->blocked = false;
}

void Scheduler::handOver(std::unique_lock<std::mutex>&, Thread* self)
{
    chooseNext(self);
    Thread* next = m_threads[size_t(m_running)].get();
    if (next == self)
        return;
    s_current = next;
    fiberOf(next->carrier)->resumeFrom(*fiberOf(self->carrier));
    // Switched back: this thread has the turn again.
    s_current = self;
}

} // namespace device
