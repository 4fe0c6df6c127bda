#include "platform/win32/DesktopClock.h"

#include <atomic>

namespace desktop {
namespace {

// The pause and the time it has taken so far; the lock keeps a reader from
// seeing the pause begun but its tick not yet set, or the offset of one
// pause with the running state of the next.
SRWLOCK s_lock = SRWLOCK_INIT;
bool s_paused;
DWORD s_pausedAt; // the system's tick when the pause began
DWORD s_pausedTotal; // milliseconds spent paused, before the current pause

std::atomic<DWORD> s_windowThread;

// Signalled while the clock runs; a sleeping game thread waits on it.
HANDLE runningEvent()
{
    static HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return event;
}

} // namespace

void setWindowThread(DWORD threadId)
{
    runningEvent();
    s_windowThread.store(threadId);
}

void pauseClock()
{
    AcquireSRWLockExclusive(&s_lock);
    if (!s_paused) {
        s_paused = true;
        s_pausedAt = GetTickCount();
        ResetEvent(runningEvent());
    }
    ReleaseSRWLockExclusive(&s_lock);
}

void resumeClock()
{
    AcquireSRWLockExclusive(&s_lock);
    if (s_paused) {
        s_paused = false;
        s_pausedTotal += GetTickCount() - s_pausedAt;
        SetEvent(runningEvent());
    }
    ReleaseSRWLockExclusive(&s_lock);
}

bool clockPaused()
{
    AcquireSRWLockShared(&s_lock);
    bool paused = s_paused;
    ReleaseSRWLockShared(&s_lock);
    return paused;
}

DWORD deviceTick()
{
    AcquireSRWLockShared(&s_lock);
    DWORD tick = (s_paused ? s_pausedAt : GetTickCount()) - s_pausedTotal;
    ReleaseSRWLockShared(&s_lock);
    return tick;
}

void deviceSleep(DWORD ms)
{
    Sleep(ms);
    if (GetCurrentThreadId() != s_windowThread.load())
        WaitForSingleObject(runningEvent(), INFINITE);
}

} // namespace desktop
