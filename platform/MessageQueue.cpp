/*
 * Keeps the one message queue, the pending quit request and the key state, all guarded by lock().
 * PostMessageW and PostQuitMessage change that state under the lock and then wake the backend.
 * GetMessageW takes the next message or waits in the backend until there is one, and the calls
 * below it work on a message already taken.
 */
#include "platform/MessageQueue.h"

#include "platform/Backend.h"
#include "platform/DeviceCore.h"
#include "platform/Resources.h"
#include "platform/Window.h"

#include <algorithm>
#include <deque>
#include <iterator>

namespace device {
namespace {

std::deque<MSG> s_queue;
// Kept apart from the queue so that messages posted after the quit request are still delivered
// before it.
bool s_quit;
int s_quitCode;
// Down or up as the last WM_KEYDOWN or WM_KEYUP taken from the queue said.
bool s_keyState[256];

// The message GetMessageW would return now, if any. REQUIRES: lock() held.
bool takeMessage(MSG& msg)
{
    if (!s_queue.empty()) {
        msg = s_queue.front();
        s_queue.pop_front();
        // Key state changes on delivery, not on posting, so a shortcut is judged by the modifiers
        // as they stood at its place in the queue, even if their release is already waiting.
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
            s_keyState[msg.wParam & 0xFF] = msg.message == WM_KEYDOWN;
        return true;
    }
    if (s_quit) {
        s_quit = false;
        msg = MSG { nullptr, WM_QUIT, WPARAM(s_quitCode), 0, 0, { 0, 0 } };
        return true;
    }
    // Nothing is used up here: the paint is made from the windows' state and comes again as long
    // as windowToPaint names a window.
    if (HWND w = windowToPaint()) {
        msg = MSG { w, WM_PAINT, 0, 0, 0, { 0, 0 } };
        return true;
    }
    return false;
}

// REQUIRES: lock() held.
bool messageWaiting() { return !s_queue.empty() || s_quit || windowToPaint(); }

} // namespace

void resetMessages()
{
    std::lock_guard<std::mutex> guard(lock());
    s_queue.clear();
    s_quit = false;
    s_quitCode = 0;
    std::fill(std::begin(s_keyState), std::end(s_keyState), false);
}

} // namespace device

using namespace device;

BOOL GetMessageW(MSG* msg, HWND, UINT, UINT)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock());
            if (takeMessage(*msg)) {
                msg->time = backend().tick();
                return msg->message != WM_QUIT;
            }
        }
        // The guard above has ended by now. The condition takes the same non-recursive mutex, so
        // waiting with it held would deadlock. The loop then looks again, since the check and the
        // taking are separate lockings.
        backend().waitForMessage([] {
            std::lock_guard<std::mutex> guard(lock());
            return messageWaiting();
        });
    }
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> guard(lock());
        if (window && (window->foreign || window->destroyed))
            return FALSE;
        s_queue.push_back(MSG { window, message, wParam, lParam, 0, { 0, 0 } });
    }
    backend().wake();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    {
        std::lock_guard<std::mutex> guard(lock());
        s_quit = true;
        s_quitCode = exitCode;
    }
    backend().wake();
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* msg)
{
    if (!table || !msg || msg->message != WM_KEYDOWN)
        return 0;
    bool control, shift;
    {
        std::lock_guard<std::mutex> guard(lock());
        control = s_keyState[VK_CONTROL];
        shift = s_keyState[VK_SHIFT];
    }
    const ResourceAccelerators& a = *table->resource;
    for (int i = 0; i < a.count; ++i) {
        const ACCEL& e = a.entries[i];
        if (!(e.fVirt & FVIRTKEY) || e.key != msg->wParam)
            continue;
        // Both modifiers must match exactly: with Ctrl and Shift down, an entry that has only
        // FCONTROL is passed over.
        if (bool(e.fVirt & FCONTROL) != control || bool(e.fVirt & FSHIFT) != shift)
            continue;
        // A high word of 1 marks a command from an accelerator: cmd 40 gives wParam 0x10028. The
        // lock is already released, so the window procedure may post messages.
        SendMessageW(window, WM_COMMAND, WPARAM(e.cmd) | (WPARAM(1) << 16), 0);
        return 1;
    }
    return 0;
}

BOOL TranslateMessage(const MSG* msg)
{
    // Characters of printing keys come from the host's text input; the keys
    // with control characters produce theirs here.
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    switch (msg->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        // For these four keys the virtual key code equals the control character (8, 9, 13, 27), so
        // wParam passes unchanged. The character queues behind messages already posted.
        PostMessageW(msg->hwnd, WM_CHAR, msg->wParam, msg->lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// The default handling: closing destroys the window, a paint with nothing to
// draw just validates the update region (and erases it when asked).
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return 0;
    }
}
