#pragma once

#include "platform/win32/Win32.h"

#include <xinput.h>

#include <cstdint>
#include <functional>
#include <string>

// Game controllers through XInput, as the device's keys; the same mapping as
// the Linux window's gamepads:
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
// XInput is read, not told: the window reads the pads' states every frame
// and hands them to update, which turns the changes into key presses and
// releases. A key held by several inputs (the d-pad and the stick, two pads)
// goes down with the first and up with the last; a pad that is pulled out,
// or the window losing focus, lets go of everything it held. Main thread.
namespace desktop {

// The device's virtual key for an XInput button bit (XINPUT_GAMEPAD_A ...),
// or 0.
int virtualKeyForPadButton(WORD button);

class XInputPads {
public:
    static constexpr int kSlots = XUSER_MAX_COUNT;
    // The stick counts as pushed beyond kStickPress and as let go below
    // kStickRelease (of 32767), so that it does not chatter at the edge.
    static constexpr int kStickPress = 16384;
    static constexpr int kStickRelease = 8192;
    // A held direction repeats after kRepeatDelayMs, every kRepeatMs.
    static constexpr DWORD kRepeatDelayMs = 400;
    static constexpr DWORD kRepeatMs = 100;
    // A trigger steps the volume once when pulled past half its travel, and
    // again only after it was let go below a quarter (of 255).
    static constexpr int kTriggerPull = 128;
    static constexpr int kTriggerRelease = 64;

    // A key goes down or up; a repeat is a further down of a held key.
    using KeySink = std::function<void(int virtualKey, bool down, bool repeat)>;
    // A pad came or went ("gamepad connected: XInput pad 1").
    using NoteSink = std::function<void(const std::string& what)>;

    XInputPads(KeySink keys, NoteSink notes);

    // The state of the pad in slot (0 .. kSlots - 1) read at nowMs, or null
    // when none is connected there.
    void update(int slot, const XINPUT_GAMEPAD* pad, DWORD nowMs);
    // Repeats the held directions that are due at nowMs.
    void repeat(DWORD nowMs);
    // Lets go of every held key; the pads stay connected.
    void releaseAll();
    bool connected(int slot) const { return m_slots[slot].connected; }
    // The volume steps the triggers asked for since the last call (up
    // positive).
    int takeVolumeSteps();

private:
    // An input is a button bit's index (0 .. 15) or one of the stick's four
    // directions.
    static constexpr int kStickLeft = 16, kStickRight = 17, kStickUp = 18, kStickDown = 19, kInputs = 20;
    static int virtualKeyOf(int input);
    static uint32_t heldInputs(const XINPUT_GAMEPAD& pad, uint32_t before);

    void press(int input, DWORD nowMs);
    void release(int input);

    struct Slot {
        bool connected = false;
        uint32_t held = 0; // a bit per input
        bool leftPulled = false, rightPulled = false;
    };
    void trigger(bool& pulled, BYTE value, int step);
    KeySink m_keys;
    NoteSink m_notes;
    Slot m_slots[kSlots];
    int m_holders[256] = {}; // virtual key: how many inputs hold it
    DWORD m_repeatAt[256] = {}; // held direction key: its next repeat
    int m_volumeSteps = 0;
};

// XInput's state reader, from the first of the system's XInput libraries
// that loads; null when there is none.
using XInputGetStateFunction = DWORD(WINAPI*)(DWORD slot, XINPUT_STATE* state);
XInputGetStateFunction loadXInput();

} // namespace desktop
