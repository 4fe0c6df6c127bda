#include "platform/headless/Scheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// A scheduler for one test. Its threads outlive the run, so it is never
// freed; the list keeps it reachable for the leak checker.
device::Scheduler* newScheduler()
{
    static auto* kept = new std::vector<device::Scheduler*>(); // outlives the exit, too
    kept->push_back(new device::Scheduler());
    return kept->back();
}

// Two threads that sleep for different periods, and the main thread: the
// interleaving and the virtual times follow from the sleeps alone.
std::vector<std::string> runOnce()
{
    device::Scheduler* s = newScheduler();
    std::vector<std::string> log;
    std::thread([&] {
        s->adoptCurrentThread();
        for (auto [name, period] : { std::pair { "A", 10 }, std::pair { "B", 15 } })
            s->spawn([s, &log, name = std::string(name), period = uint32_t(period)] {
                for (int i = 0; i < 3; ++i) {
                    log.push_back(name + std::to_string(s->now()));
                    s->sleep(period);
                }
            });
        s->sleep(100);
        log.push_back("main" + std::to_string(s->now()));
    }).join();
    return log;
}

} // namespace

TEST(Scheduler, OneThreadAtATimeOnAVirtualClock)
{
    std::vector<std::string> expected = { "A0", "B0", "A10", "B15", "A20", "B30", "main100" };
    EXPECT_EQ(runOnce(), expected);
    EXPECT_EQ(runOnce(), expected) << "the same again";
}

TEST(Scheduler, OutsideEventsWakeAWaitingThread)
{
    device::Scheduler* s = newScheduler();
    std::vector<uint64_t> fired;
    bool flag = false;
    uint64_t seen = 0;
    std::thread([&] {
        s->adoptCurrentThread();
        s->setEvents([&] { return fired.empty() ? uint64_t(250) : device::Scheduler::kNever; },
            [&] {
                if (fired.empty() && s->now() >= 250) {
                    fired.push_back(s->now());
                    flag = true;
                }
            });
        s->block([&] { return flag ? uint64_t(0) : device::Scheduler::kNever; });
        seen = s->now();
    }).join();
    EXPECT_EQ(fired, std::vector<uint64_t> { 250 });
    EXPECT_EQ(seen, 250u);
}

TEST(Scheduler, OutsideTheProgramWaitingOnlyMovesTheClock)
{
    device::Scheduler s;
    s.sleep(40);
    s.block([] { return uint64_t(70); });
    EXPECT_EQ(s.now(), 70u);
    EXPECT_FALSE(s.inScheduledThread());
}
