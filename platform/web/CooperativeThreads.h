#pragma once

#include "platform/web/Fiber.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace device {

// The program's threads in a browser page, on the real clock: fibers of the
// page's one thread that take turns at every wait (a sleep, the message
// loop's wait for an event). When every thread waits, the page gets the
// time: the browser runs its events (input, the sound's callbacks) and
// draws. A wait of a millisecond or two is kept on this side, since the
// browser's shortest timer is longer. A thread that never waits still lets
// the page in every frame's time, so the page never freezes. The design's
// hand-shakes (the paint flag, the key ring, the pen words) hold unchanged:
// a thread is only ever suspended where it waits. Page thread only.
class CooperativeThreads {
public:
    // The calling context (main) becomes the first thread.
    CooperativeThreads();
    ~CooperativeThreads();

    void start(std::function<void()> body);
    // True while the first thread (the one that made this) runs.
    bool inFirst() const { return m_running == 0; }
    // Returns after at least ms milliseconds; the others run meanwhile.
    void sleep(uint32_t ms);
    // Returns true once ready() holds (it is asked whenever this thread
    // could run), false when ms milliseconds passed first.
    bool waitFor(const std::function<bool()>& ready, uint32_t ms);

private:
    struct Thread {
        std::unique_ptr<Fiber> fiber;
        uint32_t wakeAt = 0; // real milliseconds (SDL_GetTicks)
        const std::function<bool()>* ready = nullptr; // while it waits for something
        bool readyHeld = false;
        bool done = false;
    };
    // Suspends the running thread until it may run again.
    void yieldTurn();
    bool mayRun(Thread& t, uint32_t now);

    std::vector<std::unique_ptr<Thread>> m_threads;
    size_t m_running = 0;
    uint32_t m_lastPageVisit = 0;
};

} // namespace device
