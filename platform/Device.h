#pragma once

#include "platform/DeviceCore.h"

#include <memory>

// The emulated device behind platform/Platform.h, as a host program or a test
// starts it: a profile, the program's resources and a backend (the part that
// differs between hosts, platform/Backend.h). Each part of the device lives
// in a file named after what it emulates (docs/host-program.md lists them);
// what they share is in platform/DeviceCore.h.
namespace device {

// Sets up the device, dropping a previous one; the backend becomes the
// device's (owned until reset or the next start). REQUIRES: options.profile.
void start(const StartOptions& options, std::unique_ptr<Backend> backend);
// For tests: drops windows, queue, wave-out, backend and counters, keeps
// nothing.
void reset();

} // namespace device
