#include "platform/win32/DesktopSound.h"
#include "platform/win32/HandheldStandIns.h"

// The system's own calls, under the names the header points at the stand-ins
// (the sleep too: the stand-in's own threads never wait for the game's pause).
#undef waveOutOpen
#undef waveOutWrite
#undef waveOutClose
#undef Sleep

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// The program's wave-out callback.
using ProgramCallback = void(CALLBACK*)(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

// One open wave-out device with a program callback: the buffers written and
// not yet reported done, and the thread that reports them.
struct CallbackDevice {
    HWAVEOUT device;
    HANDLE event;
    HANDLE thread;
    ProgramCallback callback;
    DWORD_PTR instance;
    std::atomic<bool> closing;
    CRITICAL_SECTION lock;
    WAVEHDR* pending[8];
};

constexpr int kDevices = 4;
CallbackDevice* s_devices[kDevices];
std::atomic<int> s_deviceLock;

class DeviceTableLock {
public:
    DeviceTableLock()
    {
        while (s_deviceLock.exchange(1, std::memory_order_acquire))
            Sleep(0);
    }
    ~DeviceTableLock() { s_deviceLock.store(0, std::memory_order_release); }
};

CallbackDevice* findDevice(HWAVEOUT device)
{
    DeviceTableLock guard;
    for (CallbackDevice* d : s_devices)
        if (d && d->device == device)
            return d;
    return nullptr;
}

bool placeDevice(CallbackDevice* d)
{
    DeviceTableLock guard;
    for (CallbackDevice*& slot : s_devices)
        if (!slot) {
            slot = d;
            return true;
        }
    return false;
}

void removeDevice(CallbackDevice* d)
{
    DeviceTableLock guard;
    for (CallbackDevice*& slot : s_devices)
        if (slot == d)
            slot = nullptr;
}

// What every stream of the game gets: set on the main thread, read by the
// game thread when it opens one.
std::atomic<int> s_volumePercent { desktop::kFullVolume };
std::atomic<bool> s_soundPaused;

// Applies a change to every open stream; under the table's lock, so that a
// stream is not taken out of the table meanwhile. (A stream opened at the
// same moment reads the new state itself when it is placed.)
template<typename Change> void changeOpenDevices(Change change)
{
    DeviceTableLock guard;
    for (CallbackDevice* d : s_devices)
        if (d)
            change(d->device);
}

// Both channels alike, 0 .. 0xFFFF each.
DWORD volumeWord(int percent)
{
    DWORD channel = DWORD(percent) * 0xFFFF / desktop::kFullVolume;
    return channel | (channel << 16);
}

// The service marks a buffer done on a thread of its own.
bool isDone(WAVEHDR* h) { return std::atomic_ref<DWORD>(h->dwFlags).load(std::memory_order_acquire) & WHDR_DONE; }

DWORD WINAPI reportDoneBuffers(void* parameter)
{
    auto* d = static_cast<CallbackDevice*>(parameter);
    while (WaitForSingleObject(d->event, INFINITE) == WAIT_OBJECT_0 && !d->closing.load()) {
        for (;;) {
            WAVEHDR* done = nullptr;
            EnterCriticalSection(&d->lock);
            for (WAVEHDR*& h : d->pending)
                if (!done && h && isDone(h)) {
                    done = h;
                    h = nullptr;
                }
            LeaveCriticalSection(&d->lock);
            if (!done)
                break;
            d->callback(d->device, WOM_DONE, d->instance, reinterpret_cast<DWORD_PTR>(done), 0);
        }
    }
    return 0;
}

} // namespace

MMRESULT desktopWaveOutOpen(
    HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    if ((flags & CALLBACK_TYPEMASK) != CALLBACK_FUNCTION || !callback || !device)
        return waveOutOpen(device, deviceId, format, callback, instance, flags);
    auto d = std::make_unique<CallbackDevice>();
    d->callback = reinterpret_cast<ProgramCallback>(callback);
    d->instance = instance;
    d->event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!d->event)
        return MMSYSERR_NOMEM;
    MMRESULT result = waveOutOpen(&d->device, deviceId, format, reinterpret_cast<DWORD_PTR>(d->event), 0,
        (flags & ~CALLBACK_TYPEMASK) | CALLBACK_EVENT);
    if (result != MMSYSERR_NOERROR) {
        CloseHandle(d->event);
        return result;
    }
    InitializeCriticalSection(&d->lock);
    if (!placeDevice(d.get()) || !(d->thread = CreateThread(nullptr, 0, reportDoneBuffers, d.get(), 0, nullptr))) {
        removeDevice(d.get());
        waveOutClose(d->device);
        DeleteCriticalSection(&d->lock);
        CloseHandle(d->event);
        return MMSYSERR_NOMEM;
    }
    *device = d->device;
    if (int percent = s_volumePercent.load(); percent != desktop::kFullVolume)
        waveOutSetVolume(d->device, volumeWord(percent));
    if (s_soundPaused.load())
        waveOutPause(d->device);
    d.release(); // the table holds it until desktopWaveOutClose
    return MMSYSERR_NOERROR;
}

MMRESULT desktopWaveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size)
{
    CallbackDevice* d = findDevice(device);
    if (!d)
        return waveOutWrite(device, header, size);
    bool kept = false;
    EnterCriticalSection(&d->lock);
    for (WAVEHDR*& h : d->pending)
        if (!kept && (!h || h == header)) {
            h = header;
            kept = true;
        }
    LeaveCriticalSection(&d->lock);
    if (!kept)
        return MMSYSERR_NOMEM;
    MMRESULT result = waveOutWrite(device, header, size);
    if (result != MMSYSERR_NOERROR) {
        EnterCriticalSection(&d->lock);
        for (WAVEHDR*& h : d->pending)
            if (h == header)
                h = nullptr;
        LeaveCriticalSection(&d->lock);
    }
    return result;
}

MMRESULT desktopWaveOutClose(HWAVEOUT device)
{
    CallbackDevice* d = findDevice(device);
    if (!d)
        return waveOutClose(device);
    MMRESULT result = waveOutClose(device);
    if (result != MMSYSERR_NOERROR)
        return result; // still playing: the device stays open
    d->closing.store(true);
    SetEvent(d->event);
    WaitForSingleObject(d->thread, INFINITE);
    removeDevice(d);
    CloseHandle(d->thread);
    CloseHandle(d->event);
    DeleteCriticalSection(&d->lock);
    delete d; // placed by desktopWaveOutOpen
    return MMSYSERR_NOERROR;
}

namespace desktop {

void setSoundVolume(int percent)
{
    s_volumePercent.store(std::clamp(percent, 0, kFullVolume));
    DWORD volume = volumeWord(s_volumePercent.load());
    changeOpenDevices([volume](HWAVEOUT device) { waveOutSetVolume(device, volume); });
}

int soundVolume() { return s_volumePercent.load(); }

void pauseSound()
{
    if (!s_soundPaused.exchange(true))
        changeOpenDevices([](HWAVEOUT device) { waveOutPause(device); });
}

void resumeSound()
{
    if (s_soundPaused.exchange(false))
        changeOpenDevices([](HWAVEOUT device) { waveOutRestart(device); });
}

} // namespace desktop
