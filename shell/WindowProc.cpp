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
    g_paintCountdown = 3;
    if (g_game) {
        if (g_doubleSize)
            g_game->setSize(width >> 1, height >> 1);
        else
            g_game->setSize(width, height);
    }
}

} // namespace

LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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
        resizeGame(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        return 0;
    case WM_ACTIVATE:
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
        return onPenMove(lParam);
    case WM_LBUTTONUP:
        return onPenUp(lParam);
    default:
        // Including the accelerator commands, which are thus ignored.
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
