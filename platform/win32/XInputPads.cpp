/*
 * Compares each reading of a pad with the inputs held at the previous one and sends the
 * differences as key presses and releases. The slots share one count of holders per virtual key,
 * so a key reaches the sink on its first press and its last release. Trigger pulls send no key;
 * they add up until takeVolumeSteps collects them. Held directions repeat only through calls of
 * repeat, which must use the same clock as update.
 */
#include "platform/win32/XInputPads.h"

#include <utility>

namespace desktop {
namespace {

bool isDirection(int vk) { return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN; }

} // namespace

int virtualKeyForPadButton(WORD button)
{
    switch (button) {
    case XINPUT_GAMEPAD_DPAD_LEFT:
        return VK_LEFT;
    case XINPUT_GAMEPAD_DPAD_RIGHT:
        return VK_RIGHT;
    case XINPUT_GAMEPAD_DPAD_UP:
        return VK_UP;
    case XINPUT_GAMEPAD_DPAD_DOWN:
        return VK_DOWN;
    case XINPUT_GAMEPAD_A:
        return VK_RETURN;
    case XINPUT_GAMEPAD_B:
        return VK_BACK;
    case XINPUT_GAMEPAD_X:
        return '1';
    case XINPUT_GAMEPAD_Y:
        return '7';
    case XINPUT_GAMEPAD_LEFT_SHOULDER:
        return '3';
    case XINPUT_GAMEPAD_RIGHT_SHOULDER:
        return '1';
    case XINPUT_GAMEPAD_START:
        return VK_F2;
    default:
        return 0;
    }
}

XInputPads::XInputPads(KeySink keys, NoteSink notes)
    : m_keys(std::move(keys))
    , m_notes(std::move(notes))
{
}

int XInputPads::virtualKeyOf(int input)
{
    switch (input) {
    case kStickLeft:
        return VK_LEFT;
    case kStickRight:
        return VK_RIGHT;
    case kStickUp:
        return VK_UP;
    case kStickDown:
        return VK_DOWN;
    default:
        return virtualKeyForPadButton(WORD(1u << input));
    }
}

uint32_t XInputPads::heldInputs(const XINPUT_GAMEPAD& pad, uint32_t before)
{
    uint32_t held = 0;
    // Buttons without a key stay out of the mask, so press and release never see virtual key 0.
    for (int bit = 0; bit < 16; ++bit)
        if ((pad.wButtons & (1u << bit)) && virtualKeyOf(bit))
            held |= 1u << bit;
    // A held direction lets go only below the release mark. XInput's y
    // points up.
    auto stick = [&](int input, int value) {
        // A reading of 10000 keeps a direction that was already held (above 8192) but does not
        // start one from rest (16384 must be passed).
        int mark = (before & (1u << input)) ? kStickRelease : kStickPress;
        if (value > mark)
            held |= 1u << input;
    };
    // Negating as int matters at full left: -32768 becomes 32768, which a 16-bit value cannot
    // hold.
    stick(kStickLeft, -int(pad.sThumbLX));
    stick(kStickRight, int(pad.sThumbLX));
    stick(kStickUp, int(pad.sThumbLY));
    stick(kStickDown, -int(pad.sThumbLY));
    return held;
}

void XInputPads::update(int slot, const XINPUT_GAMEPAD* pad, DWORD nowMs)
{
    if (slot < 0 || slot >= kSlots)
        return;
    Slot& s = m_slots[slot];
    if (!pad) {
        if (!s.connected)
            return;
        // Releases go out before the slot is cleared, because held is the record of which holder
        // counts this pad raised.
        for (int input = 0; input < kInputs; ++input)
            if (s.held & (1u << input))
                release(input);
        s = Slot {};
        m_notes("gamepad disconnected");
        return;
    }
    if (!s.connected) {
        s.connected = true;
        m_notes("gamepad connected: XInput pad " + std::to_string(slot + 1));
    }
    uint32_t held = heldInputs(*pad, s.held);
    // Let go first: a stick flicked across goes up one way, then down the other.
    for (int input = 0; input < kInputs; ++input)
        if ((s.held & ~held) & (1u << input))
            release(input);
    for (int input = 0; input < kInputs; ++input)
        if ((held & ~s.held) & (1u << input))
            press(input, nowMs);
    s.held = held;
    trigger(s.leftPulled, pad->bLeftTrigger, -1);
    trigger(s.rightPulled, pad->bRightTrigger, 1);
}

void XInputPads::trigger(bool& pulled, BYTE value, int step)
{
    // Readings from 64 to 128 change nothing: a pull to 200 steps once, easing to 100 and back to
    // 200 adds no step, and 63 arms it again.
    if (!pulled && value > kTriggerPull) {
        pulled = true;
        m_volumeSteps += step;
    } else if (pulled && value < kTriggerRelease) {
        pulled = false;
    }
}

int XInputPads::takeVolumeSteps() { return std::exchange(m_volumeSteps, 0); }

void XInputPads::press(int input, DWORD nowMs)
{
    int vk = virtualKeyOf(input);
    // X and the right shoulder both give '1': with both down the count is 2, and letting go of one
    // sends nothing.
    if (m_holders[vk]++ > 0)
        return;
    m_keys(vk, true, false);
    if (isDirection(vk))
        m_repeatAt[vk] = nowMs + kRepeatDelayMs;
}

void XInputPads::release(int input)
{
    int vk = virtualKeyOf(input);
    if (m_holders[vk] == 0 || --m_holders[vk] > 0)
        return;
    m_keys(vk, false, false);
}

void XInputPads::repeat(DWORD nowMs)
{
    for (int vk : { VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN }) {
        // The signed difference survives the wrap of the tick counter: due at 0x10 and read at
        // 0xFFFFFFF0, it is -32, so not yet due.
        if (m_holders[vk] == 0 || int32_t(nowMs - m_repeatAt[vk]) < 0)
            continue;
        m_keys(vk, true, true);
        // A late reading repeats once, not once for every missed period.
        m_repeatAt[vk] = nowMs + kRepeatMs;
    }
}

void XInputPads::releaseAll()
{
    for (Slot& s : m_slots) {
        for (int input = 0; input < kInputs; ++input)
            if (s.held & (1u << input))
                release(input);
        // With the mask empty, an input still down at the next update counts as newly pressed and
        // sends its key again.
        s.held = 0;
    }
}

XInputGetStateFunction loadXInput()
{
    for (const wchar_t* name : { L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll" })
        if (HMODULE library = LoadLibraryW(name))
            if (auto get = reinterpret_cast<XInputGetStateFunction>(
                    reinterpret_cast<void*>(GetProcAddress(library, "XInputGetState"))))
                return get; // the library stays loaded for the rest of the run
    return nullptr;
}

} // namespace desktop
