// One game per browser profile: the page takes a Web Lock named after the
// program before the program starts (web/fernhill-page.js), and a second
// page finds it held. Asked to come forward, the first page hears it on a
// broadcast channel of the same name.
#include "platform/SingleInstance.h"

#include <emscripten.h>

namespace device {
namespace {

EM_JS(int, pageHoldsInstance, (), {
    const page = Module["fernhillPage"];
    return !page || page.instanceHeld ? 1 : 0;
});

EM_JS(int, pageAskForward, (), {
    const page = Module["fernhillPage"];
    return page && page.askOtherForward() ? 1 : 0;
});

} // namespace

SingleInstance::SingleInstance(std::string lockPath)
    : m_lockPath(std::move(lockPath))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire(std::function<void()>)
{
    // The page listens for the other pages itself (web/fernhill-page.js).
    if (pageHoldsInstance())
        m_fd = m_listener = 0;
    return held();
}

bool SingleInstance::requestForward() { return pageAskForward() != 0; }

std::string SingleInstance::defaultLockPath(const std::string& className) { return className; }

} // namespace device
