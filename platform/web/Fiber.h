#pragma once

#include <emscripten/fiber.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace device {

// A thread of the program as a fiber of the page's one thread: it runs only
// when another fiber switches to it, and stops only where it switches away.
// Fibers rest on Asyncify, so a fiber may also sleep in the browser
// (emscripten_sleep) and be resumed there. Page thread only.
class Fiber {
public:
    // The context that is running now (main's own stack) as a fiber.
    static std::unique_ptr<Fiber> adoptCurrent();
    // A fiber that will run body on a stack of its own once switched to.
    // body must never return: a fiber ends by switching away for good.
    Fiber(std::function<void()> body, size_t stackBytes);
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Suspends the running fiber (which must be `from`) and runs this one;
    // returns when some fiber switches back to `from`.
    void resumeFrom(Fiber& from);

private:
    Fiber() = default;
    static void enter(void* self);

    emscripten_fiber_t m_context {};
    std::function<void()> m_body;
    std::unique_ptr<char[]> m_stack;
    // Asyncify keeps the unwound calls of a suspended fiber here.
    std::unique_ptr<char[]> m_unwound;
};

} // namespace device
