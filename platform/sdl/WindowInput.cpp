/*
 * Turns the window's SDL key, text and mouse input into calls on the device's sink. A key press is
 * first offered to the window's own commands; otherwise it is translated to a virtual key, passed
 * through the key map and sent. The press also decides whether the text it types is dropped, so
 * keyDown must see a press before text sees its characters. The pen methods share one pressed flag
 * and last position, and losing the mouse or focus ends in the same penUp as a normal release.
 */
#include "platform/sdl/WindowInput.h"

#include <algorithm>

namespace device {

int virtualKeyForSdl(SDL_Keycode key)
{
    // SDL's letter codes are lower-case ASCII and virtual keys are upper-case: SDLK_c gives 'A' +
    // 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + int(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + int(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + int(key - SDLK_F1);
    // SDL's codes for F13 to F24 do not follow on from F12, so they need their own range: SDLK_F14
    // gives VK_F1 + 13.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return VK_F1 + 12 + int(key - SDLK_F13);
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_SLASH:
        return VK_SLASH;
    default:
        return 0;
    }
}

int WindowInput::deviceKey(SDL_Keycode key) const
{
    int vk = virtualKeyForSdl(key);
    auto it = m_keyMap.find(vk);
    // One lookup only: a mapped key is not mapped again. An unknown key stays 0 whatever the map
    // holds.
    return vk && it != m_keyMap.end() ? it->second : vk;
}

HostCommand WindowInput::keyDown(const SDL_KeyboardEvent& e)
{
    // A kept key that types nothing leaves the flag set; clearing it here keeps it from swallowing
    // this press's text.
    m_dropText = false;
    SDL_Scancode code = e.keysym.scancode;
    if (e.repeat && m_keptKeys.count(code)) {
        m_dropText = true;
        return {}; // a held kept key repeats: neither the device nor a second command
    }
    HostCommand command = hostCommandForKey(e.keysym.sym, e.keysym.mod);
    if (command.kind != HostCommand::None) {
        // Remembered by scancode, so the release is recognised even if the modifiers were let go
        // first.
        m_keptKeys.insert(code);
        m_dropText = true;
        return command;
    }
    m_keptKeys.erase(code); // its release belongs to this press, which the device gets
    if (int vk = deviceKey(e.keysym.sym))
        m_sink.key(vk, true);
    // Looks up the host's key, not the one it was mapped to.
    m_dropText = m_keyMap.count(virtualKeyForSdl(e.keysym.sym)) > 0;
    return {};
}

void WindowInput::keyUp(const SDL_KeyboardEvent& e)
{
    if (m_keptKeys.erase(e.keysym.scancode))
        return;
    if (int vk = deviceKey(e.keysym.sym))
        m_sink.key(vk, false);
}

void WindowInput::text(const char* utf8)
{
    if (m_dropText) {
        m_dropText = false;
        return;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(utf8);
    while (*t) {
        if (*t < 0x80) {
            m_sink.character(*t++);
        } else if ((*t & 0xE0) == 0xC0 && (t[1] & 0xC0) == 0x80) {
            // "é" arrives as C3 A9: (3 << 6) | 0x29 = 233. Two-byte codes of 256 and above are
            // skipped whole.
            int c = ((t[0] & 0x1F) << 6) | (t[1] & 0x3F);
            if (c < 256)
                m_sink.character(c);
            t += 2;
        } else {
            // Longer characters pass through here byte by byte, since their continuation bytes
            // match neither test above.
            ++t;
        }
    }
}

void WindowInput::penDown(int screenX, int screenY)
{
    if (m_penDown)
        return;
    // If the sink refuses the press, the pen stays up and the moves and release that follow are
    // ignored.
    m_penDown = m_sink.pen(WM_LBUTTONDOWN, screenX, screenY);
    m_penX = screenX;
    m_penY = screenY;
}

void WindowInput::penMove(int screenX, int screenY, bool insideWindow)
{
    if (!m_penDown)
        return;
    if (!insideWindow) {
        penLost();
        return;
    }
    // On a scaled-up screen several mouse positions fall on one device pixel.
    if (screenX == m_penX && screenY == m_penY)
        return;
    m_penX = screenX;
    m_penY = screenY;
    m_sink.pen(WM_MOUSEMOVE, screenX, screenY);
}

void WindowInput::penUp(int screenX, int screenY)
{
    if (!m_penDown)
        return;
    m_penDown = false;
    m_sink.pen(WM_LBUTTONUP, screenX, screenY);
}

void WindowInput::penLost()
{
    // Lifted where it was last seen on the window.
    penUp(m_penX, m_penY);
}

void WindowInput::wheel(int notches)
{
    // A flick of a free-spinning wheel gives many notches at once.
    int n = std::clamp(notches, -8, 8);
    // Counts n towards zero from either side: -20 notches become -8, hence eight presses of the
    // down key.
    for (int vk = n > 0 ? VK_UP : VK_DOWN; n != 0; n += n > 0 ? -1 : 1) {
        m_sink.key(vk, true);
        m_sink.key(vk, false);
    }
}

void WindowInput::focus(bool gained)
{
    // The pen is lifted before the device hears that it is inactive.
    if (!gained)
        penLost();
    m_sink.activate(gained);
}

} // namespace device
