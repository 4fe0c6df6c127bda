/*
 * Each wrapped allocation call adds one to a shared counter and then passes its arguments on
 * unchanged, so the cost of a stretch of code is the difference between two readings of
 * allocationCount().
 */
#include "sprites/tests/AllocationCounter.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<uint32_t> s_allocations { 0 };
}

uint32_t allocationCount() { return s_allocations.load(std::memory_order_relaxed); }

// The linker sends the wrapped libraries' calls here and the real functions
// stay reachable as __real_*.
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* storage, std::size_t size);

void* __wrap_malloc(std::size_t size)
{
    // Counted before the real call, so a request that fails counts too.
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_malloc(size);
}

void* __wrap_calloc(std::size_t count, std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_calloc(count, size);
}

void* __wrap_realloc(void* storage, std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_realloc(storage, size);
}
}
