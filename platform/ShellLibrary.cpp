// The four calls of the shell library the program uses (ordinals 9, 65, 84
// and 83). The device has no task bar or input panel to arrange, so each call
// is counted and answers as a real device would.
#include "platform/DeviceCore.h"

using namespace device;

BOOL SHInitExtraControls()
{
    counters().shellInit++;
    return TRUE;
}

BOOL SHFullScreen(HWND window, DWORD)
{
    counters().shellFullScreen++;
    return window ? TRUE : FALSE;
}

BOOL SHHandleWMActivate(HWND, WPARAM, LPARAM, SHACTIVATEINFO* info, DWORD)
{
    counters().shellActivate++;
    return info && info->cbSize == sizeof(SHACTIVATEINFO);
}

BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO* info)
{
    counters().shellSettingChange++;
    return info && info->cbSize == sizeof(SHACTIVATEINFO);
}
