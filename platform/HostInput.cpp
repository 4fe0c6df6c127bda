/*
 * Turns host events into messages for the program's window. Each function looks the window up
 * afresh, does nothing without one, and posts instead of calling the window procedure itself.
 */
#include "platform/HostInput.h"

#include "platform/DeviceCore.h"
#include "platform/Profiles.h"
#include "platform/Window.h"

#include <algorithm>

namespace device {
namespace {

RECT windowRect(HWND window)
{
    // Returns a copy, so the lock is released before the caller posts anything.
    std::lock_guard<std::mutex> guard(lock());
    return window->rect;
}

} // namespace

void postKey(int virtualKey, bool down)
{
    // 0xC0000001 is a repeat count of 1 with bits 30 and 31 set, which mark a key that was down
    // and is being released.
    if (HWND w = programWindow())
        PostMessageW(w, down ? WM_KEYDOWN : WM_KEYUP, WPARAM(virtualKey & 0xFF), down ? 1 : LPARAM(0xC0000001u));
}

void postChar(int character)
{
    if (HWND w = programWindow())
        PostMessageW(w, WM_CHAR, WPARAM(character), 1);
}

bool postPen(UINT message, int screenX, int screenY)
{
    HWND w = programWindow();
    if (!w)
        return false;
    RECT r = windowRect(w);
    const Profile& p = profile();
    r.right = std::min<LONG>(r.right, p.screenWidth);
    r.bottom = std::min<LONG>(r.bottom, p.screenHeight);
    bool inside = screenX >= r.left && screenX < r.right && screenY >= r.top && screenY < r.bottom;
    if (message == WM_LBUTTONDOWN && !inside)
        return false; // the pen went down outside the program's window
    // A drag or lift outside is pulled to the nearest edge: with left 0 and right 240, x 300
    // becomes 239. The max keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow.
    int x = std::clamp<int>(screenX, r.left, std::max<int>(r.left, r.right - 1)) - r.left;
    int y = std::clamp<int>(screenY, r.top, std::max<int>(r.top, r.bottom - 1)) - r.top;
    PostMessageW(w, message, message == WM_MOUSEMOVE ? 1 : 0, MAKELPARAM(x, y));
    return true;
}

void postActivate(bool active)
{
    if (HWND w = programWindow())
        PostMessageW(w, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void postClose()
{
    if (HWND w = programWindow())
        PostMessageW(w, WM_CLOSE, 0, 0);
}

void hostResized()
{
    HWND w = programWindow();
    if (!w)
        return;
    RECT r = windowRect(w);
    PostMessageW(w, WM_SIZE, 0, MAKELPARAM(r.right - r.left, r.bottom - r.top));
    InvalidateRect(w, nullptr, TRUE);
}

} // namespace device
