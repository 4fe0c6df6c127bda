// Threads, sleeping and the millisecond clock, and the end of the process:
// the backend supplies them, on a real or a virtual clock.
#include "platform/Backend.h"
#include "platform/DeviceCore.h"

#include <cstdio>
#include <cstdlib>

using namespace device;

HANDLE CreateThread(void*, DWORD, LPTHREAD_START_ROUTINE start, void* parameter, DWORD, DWORD* threadId)
{
    static int s_threads;
    backend().startThread([start, parameter] { start(parameter); });
    if (threadId)
        *threadId = DWORD(++s_threads);
    return reinterpret_cast<HANDLE>(uintptr_t(0x1000 + s_threads));
}

void Sleep(DWORD ms) { backend().sleep(ms); }

DWORD GetTickCount() { return backend().tick(); }

void ExitProcess(UINT exitCode)
{
    backend().finish(int(exitCode));
    std::fflush(nullptr);
    std::_Exit(int(exitCode));
}
