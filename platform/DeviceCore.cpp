#include "platform/DeviceCore.h"

#include "platform/Backend.h"

namespace device {
namespace {

struct Core {
    StartOptions options;
    std::unique_ptr<Backend> backend;
};

// A plain pointer, not a static owner: the process ends with the device
// still running, and no exit-time destructor may pull the backend away from
// threads that still use it. removeCore frees it.
Core* s_core;
std::mutex s_lock;
std::unique_ptr<Counters> s_counters = std::make_unique<Counters>();

} // namespace

bool started() { return s_core != nullptr; }
Backend& backend() { return *s_core->backend; }
const Profile& profile() { return *s_core->options.profile; }
const StartOptions& options() { return s_core->options; }
std::mutex& lock() { return s_lock; }
Counters& counters() { return *s_counters; }

void installCore(const StartOptions& options, std::unique_ptr<Backend> backend)
{
    removeCore();
    s_core = new Core { options, std::move(backend) };
}

void removeCore()
{
    delete s_core;
    s_core = nullptr;
}

void resetCounters() { s_counters = std::make_unique<Counters>(); }

} // namespace device
