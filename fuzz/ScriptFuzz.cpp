// The host's input scripts: the input is parsed as a script. A script that
// parses must give events the device can perform (times in order, key codes
// and characters in range, texts not empty); one that does not must name its
// line in printable text, whatever bytes the line held.

#include "platform/Script.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string source(reinterpret_cast<const char*>(data), size);
    std::vector<device::ScriptEvent> events;
    std::string error;
    if (!device::parseScript(source, events, error)) {
        if (error.rfind("line ", 0) != 0)
            std::abort();
        for (unsigned char c : error)
            if (c < 0x20 || c > 0x7E)
                std::abort();
        return 0;
    }
    uint64_t last = 0;
    for (const device::ScriptEvent& e : events) {
        if (e.time < last)
            std::abort();
        last = e.time;
        switch (e.kind) {
        case device::ScriptEvent::KeyDown:
        case device::ScriptEvent::KeyUp:
        case device::ScriptEvent::Key:
            if (e.a < 1 || e.a > 255)
                std::abort();
            break;
        case device::ScriptEvent::Char:
            if (e.a < 0 || e.a > 255)
                std::abort();
            break;
        case device::ScriptEvent::Text:
        case device::ScriptEvent::Shot:
            if (e.text.empty())
                std::abort();
            break;
        default:
            break;
        }
    }
    return 0;
}
