// What the device tells the program about itself: the program file's path,
// the platform type and OEM texts, the raw frame buffer and the display
// orientation, all from the profile the device was started with.
#include "platform/DeviceCore.h"
#include "platform/Profiles.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

BOOL copyText(const char16_t* text, void* data, UINT bytes)
{
    if (!text || !data)
        return FALSE;
    size_t n = std::char_traits<char16_t>::length(text);
    if ((n + 1) * 2 > bytes)
        return FALSE;
    std::memcpy(data, text, (n + 1) * 2);
    return TRUE;
}

} // namespace

using namespace device;

DWORD GetModuleFileNameW(HINSTANCE, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    const std::u16string& path = options().modulePath;
    DWORD n = std::min<DWORD>(DWORD(path.size()), size - 1);
    std::copy_n(path.data(), n, buffer);
    buffer[n] = 0;
    return n < path.size() ? size : n;
}

BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT)
{
    switch (action) {
    case SPI_GETPLATFORMTYPE:
        return copyText(profile().platformType, data, param);
    case SPI_GETOEMINFO:
        return copyText(profile().oemInfo, data, param);
    default:
        return FALSE;
    }
}

int ExtEscape(HDC dc, int escape, int, const char*, int outSize, char* out)
{
    if (!dc || escape != GETRAWFRAMEBUFFER || !profile().rawEscape)
        return 0;
    if (!out || outSize < int(sizeof(RawFrameBufferInfo)))
        return -1;
    FrameBufferLayout layout = frameBufferLayout();
    RawFrameBufferInfo info {};
    info.wFormat = profile().formatCode;
    info.wBPP = profile().bitsPerPixel;
    info.pFramePointer = frameBufferMemory();
    info.cxStride = 2;
    info.cyStride = 2 * layout.width;
    info.cxPixels = layout.width;
    info.cyPixels = layout.height;
    std::memcpy(out, &info, sizeof info);
    return 1;
}

LONG ChangeDisplaySettingsEx(LPCWSTR, DEVMODEW* mode, HWND, DWORD flags, void*)
{
    if (!mode || !(flags & CDS_TEST))
        return -1; // this device does not change its settings
    if (mode->dmFields & DM_DISPLAYORIENTATION)
        mode->dmDisplayOrientation = profile().orientation;
    return DISP_CHANGE_SUCCESSFUL;
}
