/*
 * Answers the program's resource calls from the table in options().resources, found by a linear
 * scan for the numeric id. Strings are copied into the caller's buffer, while icons and
 * accelerator tables go through one template that wraps the table entry in a handle. Without a
 * table the loads yield 0 or null. The stock brush is a fixed object and needs no table.
 */
#include "platform/Resources.h"

#include "platform/DeviceCore.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace device {
namespace {

// The handle of the resource named id in a table, made once per load and
// kept to the end of the process, as the device keeps loaded resources.
template<typename Handle, typename Entry>
Handle* loadResource(LPCWSTR name, const Entry* entries, int count)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    // Each instantiation has its own list. The handles are allocated singly, so pointers already
    // given out stay valid when the vector grows.
    static std::vector<std::unique_ptr<Handle>> handles;
    for (int i = 0; i < count; ++i)
        if (entries[i].id == reinterpret_cast<uintptr_t>(name)) {
            std::lock_guard<std::mutex> guard(lock());
            handles.push_back(std::make_unique<Handle>(Handle { &entries[i] }));
            return handles.back().get();
        }
    return nullptr;
}

} // namespace
} // namespace device

using namespace device;

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax)
{
    const ProgramResources* r = options().resources;
    if (!r || !buffer || bufferMax <= 0)
        return 0;
    for (int i = 0; i < r->stringCount; ++i) {
        if (r->strings[i].id != id)
            continue;
        int n = int(std::char_traits<char16_t>::length(r->strings[i].text));
        // One place is kept for the end mark: with bufferMax 4, "Hello" is cut to "Hel" and 3 is
        // returned.
        n = std::min(n, bufferMax - 1);
        std::copy_n(r->strings[i].text, n, buffer);
        buffer[n] = 0;
        return n;
    }
    buffer[0] = 0;
    return 0;
}

HICON LoadIconW(HINSTANCE, LPCWSTR name)
{
    const ProgramResources* r = options().resources;
    return r ? loadResource<PlatformIcon>(name, r->icons, r->iconCount) : nullptr;
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name)
{
    const ProgramResources* r = options().resources;
    return r ? loadResource<PlatformAccel>(name, r->accelerators, r->acceleratorCount) : nullptr;
}

HGDIOBJ GetStockObject(int object)
{
    static PlatformGdiObject white { 0xFFFFFF };
    return object == WHITE_BRUSH ? &white : nullptr;
}
