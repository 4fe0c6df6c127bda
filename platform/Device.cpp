/*
 * Starts and drops the emulated device by calling its parts in a fixed order.
 */
#include "platform/Device.h"

#include "platform/Backend.h"
#include "platform/MessageQueue.h"
#include "platform/Screen.h"
#include "platform/SystemBars.h"
#include "platform/WaveOut.h"
#include "platform/Window.h"

namespace device {

void start(const StartOptions& options, std::unique_ptr<Backend> backend)
{
    resetMessages();
    resetWindows();
    installCore(options, std::move(backend));
    initScreen(*options.profile);
    drawSystemBars(u"");
    resetAudio();
}

void reset()
{
    // The parts are emptied first, while backend() still works: removeCore deletes the backend.
    resetAudio();
    resetMessages();
    resetWindows();
    removeCore();
    resetCounters();
}

} // namespace device
