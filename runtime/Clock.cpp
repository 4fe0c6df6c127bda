/*
 * Routes tick and sleep requests through two replaceable function pointers that start on the
 * host's own clock.
 */
#include "runtime/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

uint32_t hostTick()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the tick wraps to 0 after about 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void hostSleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::atomic<TickFunction> s_tick { hostTick };
std::atomic<SleepFunction> s_sleep { hostSleep };

} // namespace

uint32_t tickCount() { return s_tick.load(std::memory_order_relaxed)(); }

void sleepMs(uint32_t ms) { s_sleep.load(std::memory_order_relaxed)(ms); }

void setClock(TickFunction tick, SleepFunction sleep)
{
    s_tick.store(tick ? tick : hostTick, std::memory_order_relaxed);
    s_sleep.store(sleep ? sleep : hostSleep, std::memory_order_relaxed);
}
