/*
 * Maps a key press and its modifiers to a command of the window, without keeping any state. The
 * modifier combinations are tested from the most specific to none, so a plain F11 or F12 is
 * reached only with neither Ctrl nor Alt down.
 */
#include "platform/sdl/HostKeys.h"

#include "platform/HostOptions.h"

namespace device {

HostCommand hostCommandForKey(SDL_Keycode key, Uint16 modifiers)
{
    const bool ctrl = modifiers & KMOD_CTRL, alt = modifiers & KMOD_ALT, shift = modifiers & KMOD_SHIFT;
    if (ctrl && !alt) {
        // The digit codes are consecutive, so Ctrl+3 gives 3 - 1 + 1 = scale 3. Shift is not
        // looked at here, so a plus typed as Shift+'=' works too.
        if (key >= SDLK_1 && key < SDLK_1 + kMaxScale)
            return { HostCommand::SetScale, int(key - SDLK_1) + 1 };
        if (key >= SDLK_KP_1 && key < SDLK_KP_1 + kMaxScale)
            return { HostCommand::SetScale, int(key - SDLK_KP_1) + 1 };
        if (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS)
            return { HostCommand::ScaleUp };
        if (key == SDLK_MINUS || key == SDLK_KP_MINUS)
            return { HostCommand::ScaleDown };
        if (key == SDLK_UP)
            return { HostCommand::VolumeUp };
        if (key == SDLK_DOWN)
            return { HostCommand::VolumeDown };
        return {};
    }
    if (alt && !ctrl && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
        return { HostCommand::ToggleFullscreen };
    if (ctrl || alt)
        return {};
    if (key == SDLK_F11)
        return { HostCommand::ToggleFullscreen };
    if (key == SDLK_F12)
        return { shift ? HostCommand::CaptureWindow : HostCommand::CaptureScreen };
    if (key == SDLK_PRINTSCREEN)
        return { HostCommand::CaptureScreen };
    return {};
}

} // namespace device
