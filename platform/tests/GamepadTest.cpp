// Game controllers through SDL's virtual joysticks: the mapping of every
// button and the stick, keys held by several inputs, pads plugged in and
// pulled out while held, and the repeat of held directions.

#include "platform/sdl/Gamepad.h"
#include "platform/tests/RecordingSink.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Drives a GamepadInput with virtual joysticks. Each helper changes a joystick's state and then
// pumps, so the resulting events have been handled and their lines recorded in the sink by the
// time it returns. The pads' tick is called only where a test does so itself; elsewhere no repeats
// are asked for.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Joystick events must arrive without keyboard focus, which a test process cannot count
        // on.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // A real joystick could add to the connected count and send input of its own.
        if (SDL_NumJoysticks() != 0)
            GTEST_SKIP() << "a real joystick is plugged in";
    }
    void TearDown() override
    {
        // The pads go while SDL still runs; left to the member's own destruction they would
        // outlive SDL_Quit.
        m_pads.reset();
        for (SDL_Joystick* j : m_joysticks)
            SDL_JoystickClose(j);
        // Counts down because detaching a device moves the later ones to lower indices, and a
        // rising loop would skip some.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i))
                SDL_JoystickDetachVirtual(i);
        SDL_Quit();
    }
    // Plugs in a virtual pad with every button and axis of a game controller.
    SDL_Joystick* plugIn()
    {
        // With full sets of buttons and axes, the tests can use the controller enum values as the
        // joystick's raw button and axis numbers.
        int index = SDL_JoystickAttachVirtual(
            SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        // Kept so that TearDown closes it; a test that closes a joystick itself must take it off
        // this list.
        m_joysticks.push_back(j);
        // Delivers the arrival event, so the pad is already connected when the test goes on.
        pump();
        return j;
    }
    void pullOut(SDL_Joystick* j)
    {
        // Detaching takes a device index, which shifts as devices come and go, so the joystick is
        // found again by its instance id.
        SDL_JoystickID id = SDL_JoystickInstanceID(j);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
        pump();
    }
    // Hands SDL's events to the pads, as the window's event loop does.
    void pump()
    {
        // Pumping turns the changed joystick state into queued events; the loop then empties the
        // queue without pumping again.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            m_pads->handle(e);
    }
    void button(SDL_Joystick* j, int b, bool down)
    {
        SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_Joystick* j, int a, int value)
    {
        SDL_JoystickSetVirtualAxis(j, a, Sint16(value));
        pump();
    }
    // The lines, without the connection notes.
    Lines keys()
    {
        Lines out;
        // Taking empties the sink, so the next call sees only newer lines, and the connection
        // notes skipped here are gone too.
        for (const std::string& l : m_sink.take())
            if (l.rfind("gamepad", 0) != 0)
                out.push_back(l);
        return out;
    }

    RecordingSink m_sink;
    // Declared after the sink it refers to, so it is built later. This happens with the fixture,
    // before SetUp starts SDL.
    std::unique_ptr<device::GamepadInput> m_pads = std::make_unique<device::GamepadInput>(m_sink);
    std::vector<SDL_Joystick*> m_joysticks;
};

} // namespace

TEST_F(GamepadTest, EveryMappedButtonIsItsKey)
{
    SDL_Joystick* pad = plugIn();
    ASSERT_EQ(m_pads->connected(), 1u);
    EXPECT_EQ(m_sink.take(), (Lines { "gamepad connected: Virtual Controller" }));
    struct Case {
        int button;
        const char* key;
    };
    // The keys are virtual key codes in hexadecimal, as the sink writes them. X and the right
    // shoulder share 0x31.
    const Case cases[] = {
        { SDL_CONTROLLER_BUTTON_DPAD_LEFT, "0x25" }, { SDL_CONTROLLER_BUTTON_DPAD_UP, "0x26" },
        { SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "0x27" }, { SDL_CONTROLLER_BUTTON_DPAD_DOWN, "0x28" },
        { SDL_CONTROLLER_BUTTON_A, "0x0d" }, // select
        { SDL_CONTROLLER_BUTTON_B, "0x08" }, // back, once
        { SDL_CONTROLLER_BUTTON_X, "0x31" }, // "1": the club menu
        { SDL_CONTROLLER_BUTTON_Y, "0x37" }, // "7": the map
        { SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "0x33" }, // "3": zoom out
        { SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "0x31" }, // "1": zoom in
        { SDL_CONTROLLER_BUTTON_START, "0x71" }, // F2, the second soft key
    };
    // Press and release are read together, so a doubled or missing line in either fails the
    // comparison.
    for (const Case& c : cases) {
        button(pad, c.button, true);
        button(pad, c.button, false);
        EXPECT_EQ(keys(), (Lines { std::string("key ") + c.key + " down", std::string("key ") + c.key + " up" }))
            << SDL_GameControllerGetStringForButton(SDL_GameControllerButton(c.button));
    }
    for (int b : { SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK }) {
        button(pad, b, true);
        button(pad, b, false);
    }
    EXPECT_EQ(keys(), Lines {}) << "unmapped buttons send nothing";
}

TEST_F(GamepadTest, TheLeftStickIsTheDirectionKeysWithoutChattering)
{
    SDL_Joystick* pad = plugIn();
    m_sink.take();
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -10000); // inside the dead zone
    EXPECT_EQ(keys(), Lines {});
    // Easing back to -12000 must not release the key, nor may the return to -20000 press it again:
    // three moves, one line.
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -12000); // eased back, still pushed
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -20000);
    EXPECT_EQ(keys(), (Lines { "key 0x25 down" }));
    // No centred position is seen in between, yet the old direction must be released before the
    // new one is pressed.
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000); // straight across
    EXPECT_EQ(keys(), (Lines { "key 0x25 up", "key 0x27 down" }));
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // Positive Y is down (0x28) and negative is up (0x26). -32768 is the end of the range that has
    // no positive counterpart in 16 bits.
    axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(keys(), (Lines { "key 0x27 up", "key 0x28 down", "key 0x28 up", "key 0x26 down", "key 0x26 up" }));
    axis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 30000);
    EXPECT_EQ(keys(), Lines {}) << "the right stick is not mapped";
}

TEST_F(GamepadTest, TheTriggersStepTheVolumeOncePerPull)
{
    // A virtual pad's trigger runs over the whole axis: -32768 is let go.
    constexpr int kLetGo = -32768, kHalf = 0, kFull = 32767;
    SDL_Joystick* pad = plugIn();
    m_sink.take();
    // Only the first move counts: the trigger must be let go before another pull makes a step.
    axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull);
    axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kHalf); // eased back, still pulled
    axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull);
    EXPECT_EQ(m_pads->takeVolumeSteps(), 1);
    EXPECT_EQ(m_pads->takeVolumeSteps(), 0) << "taken";
    axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kLetGo);
    axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFull);
    axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kLetGo);
    for (int i = 0; i < 3; ++i) {
        axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, kFull);
        axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, kLetGo);
    }
    // Steps add up until taken: one pull on the right and three on the left give -2.
    EXPECT_EQ(m_pads->takeVolumeSteps(), 1 - 3);
    EXPECT_EQ(keys(), Lines {}) << "no device key";
}

TEST_F(GamepadTest, AKeyHeldByTwoInputsGoesUpWithTheLast)
{
    SDL_Joystick* pad = plugIn();
    SDL_Joystick* second = plugIn();
    ASSERT_EQ(m_pads->connected(), 2u);
    m_sink.take();
    // Three inputs now hold the left key: the first pad's button, its stick and the second pad's
    // button. Letting go of two sends nothing; the third release sends the only "up".
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    button(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(keys(), (Lines { "key 0x25 down" }));
    button(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(keys(), (Lines { "key 0x25 up" }));

    // The same holds for two different buttons of one pad that share a key.
    button(pad, SDL_CONTROLLER_BUTTON_X, true); // both "1"
    button(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    button(pad, SDL_CONTROLLER_BUTTON_X, false);
    button(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    EXPECT_EQ(keys(), (Lines { "key 0x31 down", "key 0x31 up" }));
}

TEST_F(GamepadTest, APadPulledOutOrTheFocusLostLetsGoOfItsKeys)
{
    SDL_Joystick* pad = plugIn();
    button(pad, SDL_CONTROLLER_BUTTON_A, true);
    axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    // Discards the connection note and both presses, leaving only what the unplugging causes.
    m_sink.take();
    pullOut(pad);
    // The joystick is closed here, so it leaves the list first or TearDown would close it a second
    // time.
    m_joysticks.clear();
    SDL_JoystickClose(pad);
    EXPECT_EQ(m_pads->connected(), 0u);
    // The two releases may come in either order, hence the sort, but both must precede the
    // disconnection note.
    Lines lines = m_sink.take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "gamepad disconnected");
    lines.pop_back();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (Lines { "key 0x0d up", "key 0x28 up" }));

    SDL_Joystick* again = plugIn(); // plugged in while the game runs
    ASSERT_EQ(m_pads->connected(), 1u);
    m_sink.take();
    button(again, SDL_CONTROLLER_BUTTON_B, true);
    // releaseAll sends the "up" while the button is still physically held, so the real release
    // must not send a second one.
    m_pads->releaseAll();
    button(again, SDL_CONTROLLER_BUTTON_B, false); // its release comes later: nothing more
    EXPECT_EQ(keys(), (Lines { "key 0x08 down", "key 0x08 up" }));
}

TEST_F(GamepadTest, HeldDirectionsRepeatAsAKeyboardsDo)
{
    SDL_Joystick* pad = plugIn();
    m_sink.take();
    // The events are built by hand so that their timestamps, and with them the repeat times, do
    // not depend on the real clock.
    SDL_Event e {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = SDL_JoystickInstanceID(pad);
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    e.cbutton.timestamp = 1000;
    m_pads->handle(e);
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    m_pads->handle(e);
    // The first repeat is due 400 ms after the press: 1000 + 400 - 1100 = 300.
    EXPECT_EQ(m_pads->msToNextRepeat(1100), 300);
    // One millisecond early, so only the two presses have been recorded.
    m_pads->tick(1399);
    EXPECT_EQ(keys(), (Lines { "key 0x27 down", "key 0x0d down" }));
    // Three ticks, two repeats: a steady interval above 50 ms and up to 100 ms repeats at 1400 and
    // 1500 but not at 1450.
    m_pads->tick(1400);
    m_pads->tick(1450);
    m_pads->tick(1500);
    EXPECT_EQ(keys(), (Lines { "key 0x27 down", "key 0x27 down" })) << "select does not repeat";
    // The second that passed without ticks is not made up for with a burst of presses.
    m_pads->tick(2500); // a late tick repeats once
    EXPECT_EQ(keys(), (Lines { "key 0x27 down" }));
    e.type = SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    m_pads->handle(e);
    m_pads->tick(5000);
    EXPECT_EQ(keys(), (Lines { "key 0x27 up" }));
    // -1 means no repeat is pending, although the A button was never released: only held
    // directions count.
    EXPECT_EQ(m_pads->msToNextRepeat(5000), -1);
}
