#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace device {

// Runs the program's threads one at a time on a virtual millisecond clock.
// A thread runs until it blocks (a sleep, an empty message queue, the audio
// device waiting for its buffer to end); then the next thread in a fixed
// round-robin order whose wake time has come takes over. When every thread
// waits, the clock jumps to the earliest wake time or the next outside event.
// The same input therefore gives the same interleaving on every run.
//
// How the threads are carried is the host's: each on a host thread of its
// own, waiting for its turn on a condition variable (SchedulerThreads.cpp),
// or all as fibers of the one thread a browser page has
// (platform/web/SchedulerFibers.cpp). Who runs next is decided here alike.
class Scheduler {
public:
    static constexpr uint64_t kNever = UINT64_MAX;

    // The virtual time in milliseconds.
    uint64_t now() const { return m_now.load(std::memory_order_relaxed); }
    // Makes the calling thread the first scheduled thread (holding the turn).
    void adoptCurrentThread();
    // Starts a thread that waits for its turn before running body.
    void spawn(std::function<void()> body);
    // Blocks the calling thread until wakeTime() <= now (wakeTime is asked
    // again whenever the scheduler chooses; kNever waits for a change made by
    // another thread). A thread outside the scheduler just moves the clock.
    void block(std::function<uint64_t()> wakeTime);
    void sleep(uint32_t ms);
    // Outside events: the time of the next one (kNever when none) and the
    // action that runs every event due at the current time.
    void setEvents(std::function<uint64_t()> nextTime, std::function<void()> runDue);
    bool inScheduledThread() const;

private:
    struct Thread {
        int id;
        bool blocked;
        bool done;
        std::function<uint64_t()> wake;
        void* carrier = nullptr; // the fiber, where threads are fibers
    };
    // Runs the due events and gives the turn to the next thread that may
    // run (m_running), moving the clock when every thread waits.
    void chooseNext(Thread* self);
    // chooseNext, then lets the chosen thread go on (the carrier's part).
    void handOver(std::unique_lock<std::mutex>& lock, Thread* self);

    std::mutex m_mutex;
    std::condition_variable m_turn;
    // Written under m_mutex by the scheduler, or by threads outside it.
    std::atomic<uint64_t> m_now { 0 };
    int m_running = -1;
    std::vector<std::unique_ptr<Thread>> m_threads;
    std::function<uint64_t()> m_nextEvent;
    std::function<void()> m_runEvents;
};

} // namespace device
