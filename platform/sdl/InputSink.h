#pragma once

#include "platform/Platform.h"

#include <cstdio>
#include <string>

namespace device {

// Where the window's input goes: the device (DeviceInput) or, in tests, a
// recorder. Main thread only.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void key(int virtualKey, bool down) = 0;
    virtual void character(int code) = 0;
    // WM_LBUTTONDOWN, WM_MOUSEMOVE or WM_LBUTTONUP at a screen position; true
    // when the program took it (a press beside its window is not its own).
    virtual bool pen(UINT message, int screenX, int screenY) = 0;
    virtual void activate(bool active) = 0;
    // Something the window did by itself (a zoom, a capture), for the trace.
    virtual void note(const std::string& what) { }
};

// Posts to the emulated device (platform/HostInput.h); with a trace file,
// also writes each input there, one a line ("key 0x25 down", "char 0x61",
// "pen down 120 40", "activate 0", and the notes), flushed at once.
class DeviceInput final : public InputSink {
public:
    explicit DeviceInput(const std::string& tracePath);
    ~DeviceInput() override;
    // False when the trace file could not be made.
    bool ready() const { return m_ready; }

    void key(int virtualKey, bool down) override;
    void character(int code) override;
    bool pen(UINT message, int screenX, int screenY) override;
    void activate(bool active) override;
    void note(const std::string& what) override;

private:
    std::FILE* m_trace = nullptr;
    bool m_ready = true;
};

} // namespace device
