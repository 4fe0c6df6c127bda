#pragma once

#include "platform/sdl/HostKeys.h"
#include "platform/sdl/InputSink.h"

#include <SDL.h>
#include <map>
#include <set>

namespace device {

// The device's virtual key code for a host key, or 0.
int virtualKeyForSdl(SDL_Keycode key);

// The window's keyboard and mouse as the device's input. Keys the window
// keeps (platform/sdl/HostKeys.h) come back as commands and neither they,
// their release nor the text they type reach the device. The left button is
// the pen: it goes down only on the program's window, and it is lifted when
// the mouse leaves the window or the window loses focus with the button
// held, so that no press stays stuck. The wheel sends the up and down keys,
// one press a notch. Positions are device screen pixels (the backend maps
// them through the letterbox). Main thread only.
class WindowInput {
public:
    explicit WindowInput(InputSink& sink)
        : m_sink(sink)
    {
    }

    // Host key (its virtual key) -> the device key it sends instead; the
    // text a remapped key types is dropped.
    void setKeyMap(std::map<int, int> map) { m_keyMap = std::move(map); }

    HostCommand keyDown(const SDL_KeyboardEvent& e);
    void keyUp(const SDL_KeyboardEvent& e);
    // UTF-8 typed text: Latin-1 characters reach the device, others are dropped.
    void text(const char* utf8);

    void penDown(int screenX, int screenY);
    // insideWindow: the mouse is still over the host window.
    void penMove(int screenX, int screenY, bool insideWindow);
    void penUp(int screenX, int screenY);
    // The window lost the mouse or the focus.
    void penLost();
    // Positive notches away from the player (up).
    void wheel(int notches);
    void focus(bool gained);

    bool penIsDown() const { return m_penDown; }

private:
    // The device's key for a host key (remapped or not), 0 for none.
    int deviceKey(SDL_Keycode key) const;

    InputSink& m_sink;
    std::map<int, int> m_keyMap;
    std::set<SDL_Scancode> m_keptKeys; // held keys whose press the window kept
    bool m_dropText = false; // the text of a kept key press is still to come
    bool m_penDown = false;
    int m_penX = 0, m_penY = 0; // the pen's last position on the screen
};

} // namespace device
