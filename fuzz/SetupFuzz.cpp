// The setup launcher's logic through its system seam: the input gives the
// registry value's bytes, the launcher's own path and the command line (three
// pieces separated by byte 1; the first byte says whether the key and the
// value exist and whether the start succeeds). The fake system fails on any
// misuse of the key and marks the buffers it is handed, so reading past what
// it wrote shows. The launcher must either show its one error box or start
// the manager once, on the quoted path it read.

#include "setup/SetupLauncher.h"
#include "setup/tests/FakeSetupSystem.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string piece(const uint8_t*& at, const uint8_t* end)
{
    const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(at, 1, size_t(end - at)));
    if (!stop)
        stop = end;
    std::string out(reinterpret_cast<const char*>(at), size_t(stop - at));
    at = stop == end ? end : stop + 1;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    uint8_t flags = data[0];
    const uint8_t* at = data + 1;
    const uint8_t* end = data + size;
    std::string value = piece(at, end);
    std::string ownPath = piece(at, end);
    std::string commandLine = piece(at, end);
    commandLine = commandLine.c_str(); // the launcher gets zero-terminated text

    FakeSetupSystem system;
    if (flags & 1)
        system.removeKey();
    if (flags & 2)
        system.removeValue();
    else
        system.setValueBytes(value);
    if (flags & 4)
        system.failStart();
    system.setModulePath(ownPath);

    SetupLauncher launcher(system);
    if (launcher.run((flags & 8) ? nullptr : commandLine.c_str()) != 0)
        std::abort();
    if (system.opens() != system.closes())
        std::abort();
    size_t boxes = system.messages().size(), starts = system.starts().size();
    if (boxes + starts != 1)
        std::abort();
    if (starts == 1) {
        const FakeSetupSystem::Start& s = system.starts()[0];
        // The path read is the value up to its first zero, never longer.
        if (s.program.size() >= SetupLauncher::kPathBytes || value.compare(0, s.program.size(), s.program) != 0)
            std::abort();
        if (s.argv.size() != 2 || s.argv[0] != SetupLauncher::quotedProgram(s.program.c_str()))
            std::abort();
    }
    return 0;
}
