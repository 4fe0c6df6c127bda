/*
 * A fixed table from a virtual key and its modifiers to a command, without state or side effects.
 * Ctrl alone is looked at first, then Alt alone with Enter, then keys held with neither; whatever
 * matches nothing gives None.
 */
#include "platform/win32/DesktopKeys.h"

namespace desktop {

Command commandForKey(UINT vk, bool ctrl, bool alt, bool shift)
{
    // Ctrl and Alt together, which is how Windows reports AltGr, match no block and end in None.
    if (ctrl && !alt) {
        // With kMaxZoom 8 this takes '1' to '8': '3' gives '3' - '1' + 1 = 3.
        if (vk >= '1' && vk < '1' + kMaxZoom)
            return { Command::SetZoom, int(vk - '1') + 1 };
        if (vk >= VK_NUMPAD1 && vk < VK_NUMPAD1 + kMaxZoom)
            return { Command::SetZoom, int(vk - VK_NUMPAD1) + 1 };
        switch (vk) {
        case VK_OEM_PLUS: // the '=' and '+' key
        case VK_ADD:
            return { Command::ZoomUp };
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
            return { Command::ZoomDown };
        case VK_UP:
            return { Command::VolumeUp };
        case VK_DOWN:
            return { Command::VolumeDown };
        default:
            return {};
        }
    }
    if (alt && !ctrl && vk == VK_RETURN)
        return { Command::ToggleFullscreen };
    if (ctrl || alt)
        return {};
    switch (vk) {
    case VK_F11:
        return { Command::ToggleFullscreen };
    case VK_F12:
        return { shift ? Command::CaptureWindow : Command::CaptureScreen };
    case VK_SNAPSHOT:
        return { Command::CaptureScreen };
    default:
        return {};
    }
}

} // namespace desktop
