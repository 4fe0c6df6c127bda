// The scheduled threads on host threads of their own: each waits on the
// condition variable for its turn.
#include "platform/headless/Scheduler.h"

#include <thread>

namespace device {
namespace {
thread_local void* t_self;
}

bool Scheduler::inScheduledThread() const { return t_self != nullptr; }

void Scheduler::adoptCurrentThread()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_threads.push_back(std::make_unique<Thread>(Thread { int(m_threads.size()), false, false, nullptr }));
    m_running = m_threads.back()->id;
    t_self = m_threads.back().get();
}

void Scheduler::spawn(std::function<void()> body)
{
    Thread* t;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_threads.push_back(
            std::make_unique<Thread>(Thread { int(m_threads.size()), true, false, [] { return uint64_t(0); } }));
        t = m_threads.back().get();
    }
    std::thread([this, t, body = std::move(body)] {
        t_self = t;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_turn.wait(lock, [&] { return m_running == t->id; });
            t->blocked = false;
        }
        body();
        std::unique_lock<std::mutex> lock(m_mutex);
        t->done = true;
        handOver(lock, t);
    }).detach();
}

void Scheduler::block(std::function<uint64_t()> wakeTime)
{
    auto* self = static_cast<Thread*>(t_self);
    if (!self) {
        // Not one of the program's threads (a unit test driving the device
        // directly): waiting only moves the clock.
        uint64_t t = wakeTime();
        uint64_t seen = m_now.load();
        while (t != kNever && t > seen && !m_now.compare_exchange_weak(seen, t)) { }
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    self->wake = std::move(wakeTime);
    self->blocked = true;
    handOver(lock, self);
    m_turn.wait(lock, [&] { return m_running == self->id; });
    self->blocked = false;
}

void Scheduler::handOver(std::unique_lock<std::mutex>&, Thread* self)
{
    chooseNext(self);
    m_turn.notify_all();
}

} // namespace device
