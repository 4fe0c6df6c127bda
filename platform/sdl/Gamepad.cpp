/*
 * Turns SDL controller events into key presses and releases on the input sink. handle() finds the
 * pad by its instance id and passes buttons and the left stick to press() and release(), which
 * keep two levels of state: the inputs a pad holds, and how many inputs hold a virtual key. The
 * sink hears of a key when its count leaves or returns to zero. Directions also get a next repeat
 * time, which tick() fires and msToNextRepeat() reports so that the event loop can wake in time.
 * The triggers bypass the keys and add up volume steps until takeVolumeSteps() fetches them.
 */
#include "platform/sdl/Gamepad.h"

#include <algorithm>
#include <cstdio>

namespace device {
namespace {

bool isDirection(int vk) { return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN; }

// The virtual key an input of the pad stands for.
int stickKey(int axis, int sign)
{
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        return sign < 0 ? VK_LEFT : VK_RIGHT;
    return sign < 0 ? VK_UP : VK_DOWN;
}

} // namespace

int virtualKeyForControllerButton(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_A:
        return VK_RETURN;
    case SDL_CONTROLLER_BUTTON_B:
        return VK_BACK;
    case SDL_CONTROLLER_BUTTON_X:
        return '1';
    case SDL_CONTROLLER_BUTTON_Y:
        return '7';
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return '3';
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return '1';
    case SDL_CONTROLLER_BUTTON_START:
        return VK_F2;
    default:
        return 0;
    }
}

GamepadInput::~GamepadInput()
{
    for (auto& [id, pad] : m_pads)
        SDL_GameControllerClose(pad.controller);
}

bool GamepadInput::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c)
            return true;
        // The added event carries a device index, while the other events carry the instance id, so
        // the map is keyed by the instance id.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (m_pads.count(id)) {
            SDL_GameControllerClose(c); // the same pad again (it was there at start)
            return true;
        }
        m_pads[id].controller = c;
        const char* name = SDL_GameControllerName(c);
        m_sink.note(std::string("gamepad connected: ") + (name ? name : "unnamed"));
        std::printf("fernhill: gamepad connected: %s\n", name ? name : "unnamed");
        std::fflush(stdout);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = m_pads.find(e.cdevice.which);
        if (it != m_pads.end()) {
            // The keys go up while the pad's held set still exists; erasing the pad first would
            // leave its counts in m_holders and its keys down.
            letGo(it->second);
            SDL_GameControllerClose(it->second.controller);
            m_pads.erase(it);
            m_sink.note("gamepad disconnected");
            std::printf("fernhill: gamepad disconnected\n");
            std::fflush(stdout);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = m_pads.find(e.cbutton.which);
        int vk = virtualKeyForControllerButton(e.cbutton.button);
        if (it == m_pads.end() || vk == 0)
            return true;
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
            press(it->second, e.cbutton.button, vk, e.cbutton.timestamp);
        else
            release(it->second, e.cbutton.button, vk);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = m_pads.find(e.caxis.which);
        if (it != m_pads.end()
            && (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY))
            stick(it->second, e.caxis.axis, e.caxis.value, e.caxis.timestamp);
        if (it != m_pads.end()
            && (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT))
            trigger(it->second, e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? 1 : -1, e.caxis.value);
        return true;
    }
    default:
        return false;
    }
}

void GamepadInput::press(Pad& pad, int input, int vk, uint32_t nowMs)
{
    // A second down of the same input must not count again, as its release takes off just one.
    if (!pad.held.insert(input).second)
        return;
    // With the d-pad's left held, pushing the stick left raises the count from 1 to 2 and sends
    // nothing; the key goes up when both have let go.
    if (m_holders[vk]++ > 0)
        return;
    m_sink.key(vk, true);
    if (isDirection(vk))
        m_repeatAt[vk] = nowMs + kRepeatDelayMs;
}

void GamepadInput::release(Pad& pad, int input, int vk)
{
    if (!pad.held.erase(input))
        return;
    if (--m_holders[vk] > 0)
        return;
    m_holders.erase(vk);
    m_repeatAt.erase(vk);
    m_sink.key(vk, false);
}

void GamepadInput::stick(Pad& pad, int axis, int value, uint32_t nowMs)
{
    // Let go first: a stick flicked across goes up one way, then down the other.
    for (int sign : { -1, 1 })
        if (value * sign < kStickRelease)
            release(pad, kStickInput + stickKey(axis, sign), stickKey(axis, sign));
    // At -20000 the left key is pressed, as 20000 > 16384; back at -10000 it stays down, as 10000
    // lies between the two limits; at -5000 the loop above releases it.
    for (int sign : { -1, 1 })
        if (value * sign > kStickPress)
            press(pad, kStickInput + stickKey(axis, sign), stickKey(axis, sign), nowMs);
}

void GamepadInput::trigger(Pad& pad, int step, int value)
{
    // A step when pulled past half its travel, the next after it was let go.
    bool& pulled = step > 0 ? pad.rightTrigger : pad.leftTrigger;
    if (!pulled && value > kStickPress) {
        pulled = true;
        m_volumeSteps += step;
    } else if (pulled && value < kStickRelease) {
        pulled = false;
    }
}

int GamepadInput::takeVolumeSteps()
{
    // Opposite pulls between two calls cancel out: one step up and one down give 0.
    int steps = m_volumeSteps;
    m_volumeSteps = 0;
    return steps;
}

void GamepadInput::letGo(Pad& pad)
{
    // A copy, because release() erases from pad.held and would invalidate the iterator of a loop
    // over it.
    std::set<int> held = pad.held;
    for (int input : held)
        release(pad, input, input >= kStickInput ? input - kStickInput : virtualKeyForControllerButton(input));
}

void GamepadInput::releaseAll()
{
    for (auto& [id, pad] : m_pads)
        letGo(pad);
}

void GamepadInput::tick(uint32_t nowMs)
{
    for (auto& [vk, at] : m_repeatAt) {
        // The signed difference keeps the order right when the 32-bit tick count wraps: with at =
        // 16 and nowMs = 0xFFFFFFF0 it is -32, so the repeat is not due yet.
        if (int32_t(nowMs - at) < 0)
            continue;
        m_sink.key(vk, true);
        // A late tick repeats once, not once for every missed period.
        at = nowMs + kRepeatMs;
    }
}

int GamepadInput::msToNextRepeat(uint32_t nowMs) const
{
    int soonest = -1;
    for (const auto& [vk, at] : m_repeatAt) {
        // An overdue repeat counts as 0, which keeps it apart from the -1 for no held direction.
        int wait = std::max(0, int32_t(at - nowMs));
        if (soonest < 0 || wait < soonest)
            soonest = wait;
    }
    return soonest;
}

} // namespace device
