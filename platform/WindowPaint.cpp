// The paints that take a window's update region, and the device contexts of
// windows: the window side of painting. The contexts themselves, and what is
// drawn through them, are platform/Painting.h's.
#include "platform/Window.h"

#include "platform/Backend.h"
#include "platform/DeviceCore.h"
#include "platform/Painting.h"

using namespace device;

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (!liveWindow(window) || !paint)
        return nullptr;
    counters().beginPaint++;
    bool erase;
    RECT windowRect;
    *paint = PAINTSTRUCT {};
    {
        std::lock_guard<std::mutex> guard(lock());
        if (window->hasUpdate)
            paint->rcPaint = window->update;
        erase = window->erase;
        window->hasUpdate = false;
        window->erase = false;
        windowRect = window->rect;
    }
    paint->hdc = makeDC(window, windowRect, &paint->rcPaint);
    if (erase)
        fillDC(paint->hdc, paint->rcPaint, 0xFFFFFF); // the class's white background
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint || !paint->hdc)
        return FALSE;
    freeDC(paint->hdc);
    backend().screenChanged();
    return TRUE;
}

HDC GetDC(HWND window)
{
    RECT windowRect {};
    if (window) {
        std::lock_guard<std::mutex> guard(lock());
        windowRect = window->rect;
    }
    return makeDC(window, windowRect, nullptr);
}

int ReleaseDC(HWND, HDC dc)
{
    freeDC(dc);
    return 1;
}
