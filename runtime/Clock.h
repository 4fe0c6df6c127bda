#pragma once

#include <cstdint>

// The game's one clock: the system's millisecond tick and a sleep. The shell
// connects them to the platform at start-up; until then (and in tests that
// install their own) they read a monotonic host clock.
using TickFunction = uint32_t (*)();
using SleepFunction = void (*)(uint32_t ms);

uint32_t tickCount();
void sleepMs(uint32_t ms);

// Null arguments restore the host clock.
void setClock(TickFunction tick, SleepFunction sleep);
