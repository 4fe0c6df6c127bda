#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <functional>

// What a backend supplies to the emulated device: the part that differs
// between hosts. A backend is one folder (platform/sdl: a real window and
// sound card; platform/headless: a virtual clock and scripted input), and
// this class lists every call it answers. In the other direction a backend
// feeds host input in with platform/HostInput.h, reads the screen with
// platform/Screen.h and takes the queued sound with platform/WaveOut.h.
namespace device {

class Backend {
public:
    virtual ~Backend() = default;

    // ---- Clock and threads -------------------------------------------------

    // The millisecond clock behind GetTickCount.
    virtual uint32_t tick() = 0;
    virtual void sleep(uint32_t ms) = 0;
    // Starts a program thread running body.
    virtual void startThread(std::function<void()> body) = 0;

    // ---- Messages and the screen ---------------------------------------------

    // Main thread, inside GetMessageW: returns once ready() holds, feeding
    // host input into the queue meanwhile. ready() takes the device lock.
    virtual void waitForMessage(const std::function<bool()>& ready) = 0;
    // Any thread: a message was posted or a window invalidated.
    virtual void wake() = 0;
    // The screen changed (end of a paint).
    virtual void screenChanged() = 0;

    // ---- Wave-out ------------------------------------------------------------

    // The device was opened (false: there is no sound), got a buffer, was
    // reset or closed.
    virtual bool audioOpen() = 0;
    virtual void audioQueued() = 0;
    virtual void audioStopped() = 0;
    // Bytes played since the device was opened or reset.
    virtual uint32_t audioPosition() = 0;

    // ---- The program's window and process ------------------------------------

    // Single instance: true when another instance holds the program's lock.
    virtual bool otherInstanceRunning() = 0;
    // Asks the other instance to bring its window to the front.
    virtual void bringOtherInstanceForward() = 0;
    // The program's window exists (title, icon).
    virtual void windowCreated(HWND window) = 0;
    // ExitProcess: write out what the host keeps (recordings), then return.
    virtual void finish(int exitCode) = 0;
};

} // namespace device
