#pragma once

#include "platform/sdl/InputSink.h"

#include <SDL.h>
#include <cstdint>
#include <map>
#include <set>
#include <string>

// Game controllers (SDL's GameController: any pad SDL has a mapping for) as
// the device's keys, plugged in and out while the game runs:
//
//   d-pad, left stick     the direction keys (held, repeating as a keyboard's)
//   A                     select (Enter)
//   B                     back (Backspace: the back key once)
//   X                     "1", the club menu while aiming
//   Y                     "7", the overhead map
//   left shoulder         "3", zoom out on the map
//   right shoulder        "1", zoom in on the map
//   Start                 the second soft key (F2)
//   left, right trigger   the sound's volume a step down, up (the window's own)
//
// A key held by several inputs (the d-pad and the stick, two pads) goes down
// with the first and up with the last; a pad that is pulled out, or the
// window losing focus, lets go of everything it held.
namespace device {

// The device's virtual key for a controller button (SDL_GameControllerButton),
// or 0.
int virtualKeyForControllerButton(int button);

class GamepadInput {
public:
    // The stick counts as pushed beyond kStickPress and as let go below
    // kStickRelease (of 32767), so that it does not chatter at the edge.
    static constexpr int kStickPress = 16384;
    static constexpr int kStickRelease = 8192;
    // A held direction repeats after kRepeatDelayMs, every kRepeatMs.
    static constexpr uint32_t kRepeatDelayMs = 400;
    static constexpr uint32_t kRepeatMs = 100;

    explicit GamepadInput(InputSink& sink)
        : m_sink(sink)
    {
    }
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Takes the controller events (added, removed, buttons, axes); false
    // for any other event. REQUIRES: SDL's game controller part is running.
    bool handle(const SDL_Event& e);
    // Repeats held directions due by nowMs (SDL ticks).
    void tick(uint32_t nowMs);
    // Milliseconds to the next repeat, or -1 when no direction is held.
    int msToNextRepeat(uint32_t nowMs) const;
    // The volume steps the triggers asked for since the last call (up
    // positive), for the window to take.
    int takeVolumeSteps();
    // Lets go of every held key (the window lost focus).
    void releaseAll();
    size_t connected() const { return m_pads.size(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::set<int> held; // inputs: a button, or kStickInput + a direction key
        bool leftTrigger = false, rightTrigger = false; // pulled
    };
    static constexpr int kStickInput = 1000;

    void press(Pad& pad, int input, int virtualKey, uint32_t nowMs);
    void release(Pad& pad, int input, int virtualKey);
    void stick(Pad& pad, int axis, int value, uint32_t nowMs);
    void trigger(Pad& pad, int step, int value);
    void letGo(Pad& pad);

    InputSink& m_sink;
    std::map<SDL_JoystickID, Pad> m_pads;
    std::map<int, int> m_holders; // virtual key: how many inputs hold it
    std::map<int, uint32_t> m_repeatAt; // held direction key: its next repeat
    int m_volumeSteps = 0;
};

} // namespace device
