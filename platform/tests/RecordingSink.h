#pragma once

#include "platform/sdl/InputSink.h"

#include <string>
#include <vector>

// Records what the window would give the device, one line an input, as the
// input trace writes it ("key 0x25 down", "pen up 60 55", "activate 0").
class RecordingSink : public device::InputSink {
public:
    void key(int virtualKey, bool down) override;
    void character(int code) override;
    bool pen(UINT message, int screenX, int screenY) override;
    void activate(bool active) override;
    void note(const std::string& what) override { m_lines.push_back(what); }

    // The lines so far, and forgets them.
    std::vector<std::string> take();
    // A pen press beside the program's window is not taken.
    bool m_takesPen = true;

private:
    std::vector<std::string> m_lines;
};
