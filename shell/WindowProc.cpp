/*
 * Routes the window's messages: painting goes to onPaint, keys and pen to the input handlers, and
 * size and activation changes into the globals that onPaint reads. Messages without a case, and
 * some shell ones off the Pocket PC, go to the default procedure.
 */
#include "shell/WindowProc.h"

#include "shell/Globals.h"
#include "shell/Input.h"
#include "shell/Paint.h"

#include <cstring>

namespace {

void resizeGame(int width, int height)
{
    g_clientWidth = width;
    g_clientHeight = height;
    // onPaint counts this down and uses GDI for the next three paints before it may write to the
    // raw frame buffer again.
    g_paintCountdown = 3;
    // At zoom 2 a 480 x 640 window gives a 240 x 320 game. During start-up there is no game yet,
    // and startProgram sets its size later.
    if (g_game)
        g_game->setSize(width / g_zoom, height / g_zoom);
}

} // namespace

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        std::memset(&g_activateInfo, 0, sizeof g_activateInfo);
        g_activateInfo.cbSize = sizeof g_activateInfo;
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // A minimized window keeps the game's size (the desktop's window can
        // be minimized; the size it reports then is 0 by 0).
        if (wParam == SIZE_MINIMIZED)
            return 0;
        resizeGame(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        return 0;
    case WM_ACTIVATE:
        // The low word is 0 on deactivation; onPaint then stays off the raw frame buffer, where
        // its pixels would bypass the window system and could cover other windows.
        g_active = LOWORD(wParam) != 0;
        if (!g_isPocketPC)
            return DefWindowProcW(window, message, wParam, lParam);
        SHHandleWMActivate(window, wParam, lParam, &g_activateInfo, 0);
        SHFullScreen(window, 8);
        return 0;
    case WM_SETTINGCHANGE:
        if (!g_isPocketPC)
            return DefWindowProcW(window, message, wParam, lParam);
        SHHandleWMSettingChange(window, wParam, lParam, &g_activateInfo);
        return 0;
    case WM_PAINT:
        return onPaint(window);
    case WM_KEYDOWN:
        return onKeyDown(wParam);
    case WM_KEYUP:
        return onKeyUp(wParam);
    case WM_CHAR:
        return onChar(wParam);
    case WM_LBUTTONDOWN:
        return onPenDown(lParam);
    case WM_MOUSEMOVE:
        return onPenMove(wParam, lParam);
    case WM_LBUTTONUP:
        return onPenUp(lParam);
    default:
        // Including the accelerator commands, which are thus ignored.
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
