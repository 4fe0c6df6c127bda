#include "platform/web/Fiber.h"

namespace device {
namespace {
// The deepest chain of calls a suspended fiber keeps (the game's frame loop
// through the device's calls to a sleep needs a few kilobytes).
constexpr size_t kUnwoundBytes = 256 * 1024;
} // namespace

std::unique_ptr<Fiber> Fiber::adoptCurrent()
{
    std::unique_ptr<Fiber> f(new Fiber());
    f->m_unwound = std::make_unique<char[]>(kUnwoundBytes);
    emscripten_fiber_init_from_current_context(&f->m_context, f->m_unwound.get(), kUnwoundBytes);
    return f;
}

Fiber::Fiber(std::function<void()> body, size_t stackBytes)
    : m_body(std::move(body))
    , m_stack(std::make_unique<char[]>(stackBytes))
    , m_unwound(std::make_unique<char[]>(kUnwoundBytes))
{
    emscripten_fiber_init(
        &m_context, &Fiber::enter, this, m_stack.get(), stackBytes, m_unwound.get(), kUnwoundBytes);
}

Fiber::~Fiber() = default;

void Fiber::enter(void* self) { static_cast<Fiber*>(self)->m_body(); }

void Fiber::resumeFrom(Fiber& from) { emscripten_fiber_swap(&from.m_context, &m_context); }

} // namespace device
