// The window's keyboard and mouse as the device's input: the keys the window
// keeps, the pen that never stays down, the wheel.

#include "platform/sdl/WindowInput.h"
#include "platform/tests/RecordingSink.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Fields not set here stay zero, the event type among them, so press and release differ only by
// whether a test calls keyDown or keyUp.
SDL_KeyboardEvent keyEvent(SDL_Keycode key, SDL_Scancode code, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_KeyboardEvent e {};
    e.keysym.sym = key;
    e.keysym.scancode = code;
    e.keysym.mod = mod;
    e.repeat = repeat ? 1 : 0;
    return e;
}

class WindowInputTest : public ::testing::Test {
protected:
    // Declared before m_input, which is built with it: members are initialised in the order of
    // their declaration. Each take() gives the lines recorded since the last one, so a test can
    // check its steps in parts.
    RecordingSink m_sink;
    device::WindowInput m_input { m_sink };
};

} // namespace

TEST(HostKeys, TheKeysTheWindowKeeps)
{
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        device::HostCommand::Kind kind;
        int scale;
    };
    using C = device::HostCommand;
    // Left and right modifiers count alike, and the keypad's keys stand for the main ones. An
    // extra modifier can give a key back to the device: Ctrl+Alt+Return and Ctrl+F11 are no
    // commands, though Alt+Return and F11 are. The scale is 0 for every kind but SetScale, and the
    // loop checks that too.
    const Case cases[] = {
        { SDLK_1, KMOD_LCTRL, C::SetScale, 1 },
        { SDLK_4, KMOD_RCTRL, C::SetScale, 4 },
        { SDLK_8, KMOD_LCTRL, C::SetScale, 8 },
        { SDLK_KP_3, KMOD_LCTRL, C::SetScale, 3 },
        { SDLK_9, KMOD_LCTRL, C::None, 0 }, // beyond the largest factor: the device's
        { SDLK_0, KMOD_LCTRL, C::None, 0 },
        { SDLK_EQUALS, KMOD_LCTRL, C::ScaleUp, 0 },
        { SDLK_PLUS, KMOD_LCTRL | KMOD_LSHIFT, C::ScaleUp, 0 },
        { SDLK_KP_MINUS, KMOD_LCTRL, C::ScaleDown, 0 },
        { SDLK_MINUS, KMOD_LCTRL, C::ScaleDown, 0 },
        { SDLK_RETURN, KMOD_LALT, C::ToggleFullscreen, 0 },
        { SDLK_KP_ENTER, KMOD_RALT, C::ToggleFullscreen, 0 },
        { SDLK_F11, KMOD_NONE, C::ToggleFullscreen, 0 },
        { SDLK_F12, KMOD_NONE, C::CaptureScreen, 0 },
        { SDLK_PRINTSCREEN, KMOD_NONE, C::CaptureScreen, 0 },
        { SDLK_F12, KMOD_LSHIFT, C::CaptureWindow, 0 },
        { SDLK_UP, KMOD_LCTRL, C::VolumeUp, 0 },
        { SDLK_DOWN, KMOD_RCTRL, C::VolumeDown, 0 },
        // The device's own keys.
        { SDLK_UP, KMOD_NONE, C::None, 0 },
        { SDLK_DOWN, KMOD_LALT | KMOD_LCTRL, C::None, 0 },
        { SDLK_3, KMOD_NONE, C::None, 0 },
        { SDLK_RETURN, KMOD_NONE, C::None, 0 },
        { SDLK_q, KMOD_LCTRL, C::None, 0 }, // the program's accelerator
        { SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, C::None, 0 },
        { SDLK_F11, KMOD_LCTRL, C::None, 0 },
        { SDLK_F1, KMOD_NONE, C::None, 0 },
    };
    for (const Case& c : cases) {
        device::HostCommand got = device::hostCommandForKey(c.key, c.mod);
        EXPECT_EQ(got.kind, c.kind) << SDL_GetKeyName(c.key) << " mod " << c.mod;
        EXPECT_EQ(got.scale, c.scale) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
}

TEST_F(WindowInputTest, AKeptKeyItsReleaseAndItsTextNeverReachTheDevice)
{
    EXPECT_EQ(m_input.keyDown(keyEvent(SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL)).kind, device::HostCommand::None);
    device::HostCommand c = m_input.keyDown(keyEvent(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LCTRL));
    EXPECT_EQ(c.kind, device::HostCommand::ScaleDown);
    m_input.text("-"); // X gives Ctrl+'-' a character
    EXPECT_EQ(
        m_input.keyDown(keyEvent(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LCTRL, true)).kind, device::HostCommand::None)
        << "a held key repeats no command";
    // By now the minus key has sent a press, a character, a repeat and a release, and none of them
    // may leave a line. A release that got through would reach a device that never saw the press.
    m_input.keyUp(keyEvent(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LCTRL));
    m_input.keyUp(keyEvent(SDLK_LCTRL, SDL_SCANCODE_LCTRL));
    EXPECT_EQ(m_sink.take(), (Lines { "key 0x11 down", "key 0x11 up" })) << "Ctrl alone is the device's";

    // Dropping the text of a kept key must not outlast that key: the next plain key brings its
    // character again.
    m_input.keyDown(keyEvent(SDLK_a, SDL_SCANCODE_A));
    m_input.text("a");
    m_input.keyUp(keyEvent(SDLK_a, SDL_SCANCODE_A));
    EXPECT_EQ(m_sink.take(), (Lines { "key 0x41 down", "char 0x61", "key 0x41 up" }));
}

// Whether a key is kept is decided anew at each press. If the missing release left the 3 marked as
// kept, the plain press and its release would both be swallowed and the list would be empty.
TEST_F(WindowInputTest, AKeyKeptOnceIsTheDevicesAgainWhenPressedPlain)
{
    EXPECT_EQ(m_input.keyDown(keyEvent(SDLK_3, SDL_SCANCODE_3, KMOD_LCTRL)).kind, device::HostCommand::SetScale);
    // Its release was never seen (the window lost the keyboard meanwhile).
    EXPECT_EQ(m_input.keyDown(keyEvent(SDLK_3, SDL_SCANCODE_3)).kind, device::HostCommand::None);
    m_input.keyUp(keyEvent(SDLK_3, SDL_SCANCODE_3));
    EXPECT_EQ(m_sink.take(), (Lines { "key 0x33 down", "key 0x33 up" }));
}

TEST_F(WindowInputTest, ARemappedKeySendsItsDeviceKeyWithoutItsText)
{
    // The map goes from device key to device key, after SDL's key has been translated: VK_F1 + 4
    // is F5, which arrives as Return, 0x0d. The "q" that follows the remapped Q must be dropped,
    // or the device would get Escape and a letter from one press.
    m_input.setKeyMap({ { 'Q', VK_ESCAPE }, { VK_F1 + 4, VK_RETURN } });
    m_input.keyDown(keyEvent(SDLK_q, SDL_SCANCODE_Q));
    m_input.text("q");
    m_input.keyUp(keyEvent(SDLK_q, SDL_SCANCODE_Q));
    m_input.keyDown(keyEvent(SDLK_F5, SDL_SCANCODE_F5));
    m_input.keyUp(keyEvent(SDLK_F5, SDL_SCANCODE_F5));
    m_input.keyDown(keyEvent(SDLK_w, SDL_SCANCODE_W)); // not remapped
    m_input.text("w");
    EXPECT_EQ(m_sink.take(),
        (Lines { "key 0x1b down", "key 0x1b up", "key 0x0d down", "key 0x0d up", "key 0x57 down", "char 0x77" }));
}

TEST_F(WindowInputTest, TypedTextBecomesLatin1Characters)
{
    // The input is UTF-8: the two bytes C3 A9 become the one character 0xe9, while the three bytes
    // of the euro sign vanish together and the "!" after them still arrives.
    m_input.text("e\xC3\xA9\xE2\x82\xAC!"); // e, e acute, the euro sign (not Latin-1), !
    EXPECT_EQ(m_sink.take(), (Lines { "char 0x65", "char 0xe9", "char 0x21" }));
}

TEST_F(WindowInputTest, ThePenIsLiftedWhenTheMouseLeavesWithTheButtonHeld)
{
    m_input.penDown(50, 50);
    m_input.penMove(60, 55, true);
    m_input.penMove(60, 55, true); // no movement, no message
    // The pen goes up at 60 55, the last place it was inside, not at 300 400. From then on it is
    // up, so neither the move back in nor the real button release adds a line.
    m_input.penMove(300, 400, false); // out of the window
    m_input.penMove(70, 70, true); // back in, the button still held: not a drag
    m_input.penUp(70, 70);
    EXPECT_EQ(m_sink.take(), (Lines { "pen down 50 50", "pen move 60 55", "pen up 60 55" }));
    EXPECT_FALSE(m_input.penIsDown());

    m_input.penDown(10, 20);
    m_input.penLost(); // the window lost the mouse
    m_input.penDown(11, 21);
    // Losing the focus lifts the pen first and tells the deactivation after it, so the device gets
    // the end of the stroke while it is still active. The pen does not come down again with the
    // focus.
    m_input.focus(false);
    m_input.focus(true);
    EXPECT_EQ(m_sink.take(),
        (Lines { "pen down 10 20", "pen up 10 20", "pen down 11 21", "pen up 11 21", "activate 0", "activate 1" }));
}

TEST_F(WindowInputTest, APressBesideTheProgramsWindowIsNotAPen)
{
    // The sink now refuses the press but still records that it was offered. A refused press does
    // not count as a pen that is down, so the move and the release after it are not sent, even at
    // a place inside the window.
    m_sink.m_takesPen = false;
    m_input.penDown(-3, 10);
    m_input.penMove(5, 10, true);
    m_input.penUp(5, 10);
    EXPECT_EQ(m_sink.take(), (Lines { "pen down -3 10" }));
}

TEST_F(WindowInputTest, TheWheelSendsUpAndDownANotchAPress)
{
    // The sign gives the direction and the size the number of presses: 2 is Up (0x26) twice, -1 is
    // Down (0x28) once, each press with its own release.
    m_input.wheel(2);
    m_input.wheel(-1);
    EXPECT_EQ(m_sink.take(),
        (Lines { "key 0x26 down", "key 0x26 up", "key 0x26 down", "key 0x26 up", "key 0x28 down", "key 0x28 up" }));
    m_input.wheel(100);
    // Eight presses of two lines each, down and up, make the 16.
    EXPECT_EQ(m_sink.take().size(), 16u) << "a wild flick is at most eight presses";
}
