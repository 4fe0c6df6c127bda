#pragma once

#include "platform/Platform.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// What every part of the emulated device reads: the options it was started
// with (its profile among them), its backend, its lock and the counters of
// device calls. platform/Device.h starts and stops the device; the parts
// (windows, painting, wave-out, device facts) use only this.
namespace device {

class Backend;
struct Profile;

struct StartOptions {
    const Profile* profile = nullptr;
    const ProgramResources* resources = nullptr;
    std::u16string modulePath; // the program file's full path
    bool soundAvailable = true;
};

// Counters of device calls, for tests and the headless log.
struct Counters {
    std::atomic<int> setDIBits { 0 };
    std::atomic<int> stretchDIBits { 0 };
    std::atomic<int> beginPaint { 0 };
    std::atomic<int> waveOutOpen { 0 };
    std::atomic<int> waveOutWrite { 0 };
    std::atomic<int> shellFullScreen { 0 };
    std::atomic<int> shellActivate { 0 };
    std::atomic<int> shellSettingChange { 0 };
    std::atomic<int> shellInit { 0 };
    std::atomic<int> foregroundRequests { 0 };
    std::atomic<uintptr_t> lastForegroundHandle { 0 };
};

bool started();
// REQUIRES: started(), for the three below.
Backend& backend();
const Profile& profile();
const StartOptions& options();
// Guards the device's windows, message queue and wave-out queue; held only
// for short bookkeeping, never while a window procedure or a callback runs.
std::mutex& lock();
Counters& counters();

// For start() and reset() alone: the core of a started device (the backend
// is owned until removeCore), and fresh counters.
void installCore(const StartOptions& options, std::unique_ptr<Backend> backend);
void removeCore();
void resetCounters();

} // namespace device
