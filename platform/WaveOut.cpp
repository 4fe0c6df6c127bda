/*
 * Implements a single wave-out stream as a queue of the program's own headers. waveOutWrite
 * appends a prepared header, the backend draws bytes from the front with audioConsume, and
 * finished headers go back to the program through audioNotifyDone. The device lock guards the
 * stream's state and queue, while callbacks and backend calls are made with it released. The
 * buffers are not copied, so a header and its data must stay alive until marked done.
 */
#include "platform/WaveOut.h"

#include "platform/Backend.h"
#include "platform/DeviceCore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>

// The stream (HWAVEOUT points at the one there is): its callback and the
// written buffers still to play, the oldest partly played.
struct PlatformWaveOut {
    bool open = false;
    WAVEOUTPROC proc = nullptr;
    uintptr_t instance = 0;
    std::deque<WAVEHDR*> queue;
    // Bytes of the front buffer already taken; it is 0 whenever the queue is empty.
    size_t headOffset = 0;
};

namespace device {
namespace {

// Set from waveOutWrite until the buffer is played out or reset; waveOutUnprepareHeader refuses a
// header that has it.
constexpr DWORD kInQueue = 0x10;

// Its address is the stream's handle, so the calls check a handle by comparing it with &s_wave.
PlatformWaveOut s_wave;

// The program polls a header's flags on its own threads while the device
// marks it done on the audio thread: the flags word is accessed atomically.
inline DWORD flagsOf(WAVEHDR* h) { return std::atomic_ref<DWORD>(h->dwFlags).load(std::memory_order_acquire); }
// The release store pairs with the acquire load in flagsOf: a thread that sees WHDR_DONE also sees
// what was written before it.
inline void setFlags(WAVEHDR* h, DWORD v) { std::atomic_ref<DWORD>(h->dwFlags).store(v, std::memory_order_release); }

// Runs the callback on the calling thread. The lock must not be held, because it is not recursive
// and the callback may call waveOutWrite, which takes it.
void notify(UINT message, WAVEHDR* header)
{
    if (s_wave.proc)
        s_wave.proc(&s_wave, message, s_wave.instance, reinterpret_cast<uintptr_t>(header), 0);
}

} // namespace

size_t audioConsume(uint8_t* out, size_t bytes, std::vector<WAVEHDR*>& done)
{
    std::lock_guard<std::mutex> guard(lock());
    size_t filled = 0;
    // With buffers of 1000 and 600 bytes queued, a request for 1200 finishes the first and leaves
    // headOffset at 200 in the second. The next request for 1200 gets the remaining 400 bytes,
    // then 800 of silence, and returns 400.
    while (filled < bytes && !s_wave.queue.empty()) {
        WAVEHDR* h = s_wave.queue.front();
        size_t n = std::min(bytes - filled, size_t(h->dwBufferLength) - s_wave.headOffset);
        std::memcpy(out + filled, h->lpData + s_wave.headOffset, n);
        filled += n;
        s_wave.headOffset += n;
        // A buffer of length 0 meets this at once, so it cannot stall the loop.
        if (s_wave.headOffset >= h->dwBufferLength) {
            s_wave.queue.pop_front();
            s_wave.headOffset = 0;
            setFlags(h, (flagsOf(h) & ~kInQueue) | WHDR_DONE);
            // Only collected here, as the lock is held; the caller passes the list to
            // audioNotifyDone afterwards.
            done.push_back(h);
        }
    }
    std::memset(out + filled, 0, bytes - filled);
    return filled;
}

size_t audioQueuedBytes()
{
    std::lock_guard<std::mutex> guard(lock());
    size_t n = 0;
    for (WAVEHDR* h : s_wave.queue)
        n += h->dwBufferLength;
    // Cannot drop below zero, as the offset lies within the front buffer, whose full length is in
    // the sum.
    return n - s_wave.headOffset;
}

size_t audioHeadBytes()
{
    std::lock_guard<std::mutex> guard(lock());
    if (s_wave.queue.empty())
        return 0;
    return s_wave.queue.front()->dwBufferLength - s_wave.headOffset;
}

void audioNotifyDone(const std::vector<WAVEHDR*>& done)
{
    for (WAVEHDR* h : done)
        notify(WOM_DONE, h);
}

void resetAudio()
{
    std::lock_guard<std::mutex> guard(lock());
    // The forgotten buffers are neither marked done nor reported.
    s_wave = PlatformWaveOut {};
}

bool audioIsOpen()
{
    std::lock_guard<std::mutex> guard(lock());
    return s_wave.open;
}

} // namespace device

using namespace device;

UINT waveOutOpen(
    HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, uintptr_t callback, uintptr_t instance, DWORD flags)
{
    // Counts refused attempts too, unlike the counter in waveOutWrite, which counts accepted
    // buffers.
    counters().waveOutOpen++;
    if (!device || !format || deviceId != WAVE_MAPPER)
        return MMSYSERR_BADDEVICEID;
    if (!options().soundAvailable)
        return MMSYSERR_BADDEVICEID;
    // No conversion is done anywhere, so just this format is accepted; it plays 8000 * 2 = 16000
    // bytes per second.
    if (format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels != 1 || format->nSamplesPerSec != 8000
        || format->wBitsPerSample != 16 || format->nBlockAlign != 2)
        return WAVERR_BADFORMAT;
    {
        std::lock_guard<std::mutex> guard(lock());
        if (s_wave.open)
            return MMSYSERR_ERROR;
    }
    // The stream is marked open only after the backend has agreed, so a failure here leaves its
    // state as it was.
    if (!backend().audioOpen())
        return MMSYSERR_ERROR;
    {
        std::lock_guard<std::mutex> guard(lock());
        s_wave.open = true;
        s_wave.proc = (flags & CALLBACK_FUNCTION) ? reinterpret_cast<WAVEOUTPROC>(callback) : nullptr;
        s_wave.instance = instance;
        s_wave.queue.clear();
        s_wave.headOffset = 0;
    }
    *device = &s_wave;
    // Comes after *device is set and the lock is released, so the callback can already use the
    // stream.
    notify(WOM_OPEN, nullptr);
    return MMSYSERR_NOERROR;
}

UINT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size)
{
    if (device != &s_wave || !header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALHANDLE;
    setFlags(header, flagsOf(header) | WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

UINT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size)
{
    if (device != &s_wave || !header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> guard(lock());
    if (flagsOf(header) & kInQueue)
        return WAVERR_STILLPLAYING;
    setFlags(header, flagsOf(header) & ~WHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

UINT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size)
{
    if (device != &s_wave || !header || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> guard(lock());
        if (!s_wave.open)
            return MMSYSERR_INVALHANDLE;
        if (!(flagsOf(header) & WHDR_PREPARED))
            return WAVERR_UNPREPARED;
        // The flags change before the header is queued and under the lock, so audioConsume cannot
        // finish the buffer first and have its WHDR_DONE wiped out.
        setFlags(header, (flagsOf(header) & ~WHDR_DONE) | kInQueue);
        s_wave.queue.push_back(header);
    }
    counters().waveOutWrite++;
    backend().audioQueued();
    return MMSYSERR_NOERROR;
}

UINT waveOutGetPosition(HWAVEOUT device, MMTIME* time, UINT size)
{
    if (device != &s_wave || !time || size < sizeof(MMTIME))
        return MMSYSERR_INVALHANDLE;
    // The answer is in bytes whatever unit the caller asked for, and wType tells it so.
    time->wType = TIME_BYTES;
    time->u.cb = backend().audioPosition();
    return MMSYSERR_NOERROR;
}

UINT waveOutReset(HWAVEOUT device)
{
    if (device != &s_wave)
        return MMSYSERR_INVALHANDLE;
    // The backend takes what has been played so far before the rest goes.
    backend().audioStopped();
    // Headers are gathered under the lock and reported after its release. Partly played and
    // unplayed buffers alike come back as done.
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard<std::mutex> guard(lock());
        for (WAVEHDR* h : s_wave.queue) {
            setFlags(h, (flagsOf(h) & ~kInQueue) | WHDR_DONE);
            done.push_back(h);
        }
        s_wave.queue.clear();
        s_wave.headOffset = 0;
    }
    audioNotifyDone(done);
    return MMSYSERR_NOERROR;
}

UINT waveOutClose(HWAVEOUT device)
{
    if (device != &s_wave)
        return MMSYSERR_INVALHANDLE;
    {
        std::lock_guard<std::mutex> guard(lock());
        // Queued buffers block the close; waveOutReset empties the queue first.
        if (!s_wave.queue.empty())
            return WAVERR_STILLPLAYING;
        s_wave.open = false;
    }
    backend().audioStopped();
    // Must precede clearing proc, through which this last message is delivered.
    notify(WOM_CLOSE, nullptr);
    std::lock_guard<std::mutex> guard(lock());
    s_wave.proc = nullptr;
    return MMSYSERR_NOERROR;
}
