#pragma once

#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The device's one wave-out stream (the waveOut* calls of
// platform/Platform.h): 8000 samples per second, mono, 16-bit. Written
// buffers are played in order; a buffer played to its end is marked done and
// reported to the program's callback with WOM_DONE. The calls below are the
// backend's side: it takes the queued sound at its own pace.
namespace device {

// Takes up to bytes of queued sound into out (silence where nothing is
// queued); buffers played to their end are marked done and returned. The
// result is the number of bytes that came from buffers.
size_t audioConsume(uint8_t* out, size_t bytes, std::vector<WAVEHDR*>& done);
// Bytes still queued.
size_t audioQueuedBytes();
// Bytes left in the oldest queued buffer (0 when none).
size_t audioHeadBytes();
// Tells the program about played buffers (its callback, WOM_DONE). Call
// without the device lock.
void audioNotifyDone(const std::vector<WAVEHDR*>& done);
bool audioIsOpen();
// Closes the stream and forgets its buffers (device start-up and tests).
void resetAudio();

} // namespace device
