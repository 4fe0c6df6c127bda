// XInput pads as the device's keys, fed with made-up pad states (Wine has no
// pad to offer): the button table, a key held by several inputs, the stick's
// two marks, the repeats of a held direction, the triggers' volume steps,
// and the pads coming and going.

#include "platform/win32/XInputPads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using desktop::XInputPads;

class XInputPadsTest : public ::testing::Test {
protected:
    XInputPadsTest()
        : m_pads(
              [this](int vk, bool down, bool repeat) {
                  char line[32];
                  std::snprintf(line, sizeof line, "%s 0x%02x", repeat ? "repeat" : down ? "down" : "up", vk);
                  m_events.push_back(line);
              },
              [this](const std::string& what) { m_notes.push_back(what); })
    {
    }
    static XINPUT_GAMEPAD pad(WORD buttons, SHORT x = 0, SHORT y = 0)
    {
        XINPUT_GAMEPAD p {};
        p.wButtons = buttons;
        p.sThumbLX = x;
        p.sThumbLY = y;
        return p;
    }
    void set(int slot, const XINPUT_GAMEPAD& p, DWORD at = 0) { m_pads.update(slot, &p, at); }
    std::vector<std::string> take() { return std::exchange(m_events, {}); }

    std::vector<std::string> m_events;
    std::vector<std::string> m_notes;
    XInputPads m_pads;
};

using Events = std::vector<std::string>;

TEST_F(XInputPadsTest, EachButtonIsItsDeviceKeyAndTheOthersAreNone)
{
    struct Case {
        WORD button;
        int vk;
    } cases[] = {
        { XINPUT_GAMEPAD_DPAD_LEFT, VK_LEFT },
        { XINPUT_GAMEPAD_DPAD_RIGHT, VK_RIGHT },
        { XINPUT_GAMEPAD_DPAD_UP, VK_UP },
        { XINPUT_GAMEPAD_DPAD_DOWN, VK_DOWN },
        { XINPUT_GAMEPAD_A, VK_RETURN },
        { XINPUT_GAMEPAD_B, VK_BACK },
        { XINPUT_GAMEPAD_X, '1' },
        { XINPUT_GAMEPAD_Y, '7' },
        { XINPUT_GAMEPAD_LEFT_SHOULDER, '3' },
        { XINPUT_GAMEPAD_RIGHT_SHOULDER, '1' },
        { XINPUT_GAMEPAD_START, VK_F2 },
        { XINPUT_GAMEPAD_BACK, 0 },
        { XINPUT_GAMEPAD_LEFT_THUMB, 0 },
        { XINPUT_GAMEPAD_RIGHT_THUMB, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::virtualKeyForPadButton(c.button), c.vk) << std::hex << c.button;

    set(0, pad(0));
    EXPECT_EQ(m_notes, std::vector<std::string> { "gamepad connected: XInput pad 1" });
    set(0, pad(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_RIGHT_THUMB));
    set(0, pad(XINPUT_GAMEPAD_BACK));
    EXPECT_EQ(take(), (Events { "down 0x0d", "up 0x0d" })) << "unmapped buttons give nothing";
}

TEST_F(XInputPadsTest, AKeyHeldByTwoInputsGoesUpWithTheLast)
{
    // X and the right shoulder are both "1"; the d-pad and the stick both left.
    set(0, pad(XINPUT_GAMEPAD_X));
    set(0, pad(XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_RIGHT_SHOULDER));
    set(0, pad(XINPUT_GAMEPAD_RIGHT_SHOULDER));
    EXPECT_EQ(take(), (Events { "down 0x31" }));
    set(0, pad(0));
    EXPECT_EQ(take(), (Events { "up 0x31" }));

    set(0, pad(XINPUT_GAMEPAD_DPAD_LEFT));
    set(1, pad(0, -30000)); // a second pad's stick
    set(0, pad(0));
    EXPECT_EQ(take(), (Events { "down 0x25" }));
    set(1, pad(0));
    EXPECT_EQ(take(), (Events { "up 0x25" }));
}

TEST_F(XInputPadsTest, TheStickPressesBeyondHalfAndLetsGoBelowAQuarter)
{
    struct Step {
        SHORT x, y;
        Events events;
    } steps[] = {
        { 16000, 0, {} }, // short of half way
        { 16500, 0, { "down 0x27" } },
        { 9000, 0, {} }, // still above a quarter
        { 8000, 0, { "up 0x27" } },
        { 0, 20000, { "down 0x26" } }, // XInput's y points up
        { 0, -20000, { "up 0x26", "down 0x28" } }, // flicked across: up one way, then down the other
        { -32768, -20000, { "down 0x25" } },
        { 0, 0, { "up 0x25", "up 0x28" } },
    };
    for (const Step& s : steps) {
        set(0, pad(0, s.x, s.y));
        EXPECT_EQ(take(), s.events) << s.x << ", " << s.y;
    }
}

TEST_F(XInputPadsTest, AHeldDirectionRepeatsAsAKeyboardsDoes)
{
    set(0, pad(XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_A), 1000);
    take();
    m_pads.repeat(1399);
    EXPECT_TRUE(take().empty()) << "not before 400 ms";
    m_pads.repeat(1400);
    EXPECT_EQ(take(), (Events { "repeat 0x28" })) << "select never repeats";
    m_pads.repeat(1450);
    EXPECT_TRUE(take().empty());
    m_pads.repeat(1850); // a late reading repeats once
    EXPECT_EQ(take(), (Events { "repeat 0x28" }));
    m_pads.repeat(1949);
    EXPECT_TRUE(take().empty()) << "100 ms after the last repeat, not after the missed ones";
    m_pads.repeat(1950);
    EXPECT_EQ(take(), (Events { "repeat 0x28" }));
    set(0, pad(0), 1960);
    m_pads.repeat(5000);
    EXPECT_EQ(take(), (Events { "up 0x28", "up 0x0d" }));
}

TEST_F(XInputPadsTest, ATriggerPulledStepsTheVolumeOnceUntilLetGo)
{
    auto triggers = [](BYTE left, BYTE right) {
        XINPUT_GAMEPAD p = pad(0);
        p.bLeftTrigger = left;
        p.bRightTrigger = right;
        return p;
    };
    struct Step {
        BYTE left, right;
        int steps;
    } steps[] = {
        { 0, 128, 0 }, // not past half its travel
        { 0, 129, 1 },
        { 0, 255, 0 }, // held: no more
        { 0, 64, 0 }, // not let go yet
        { 0, 200, 0 },
        { 0, 63, 0 }, // let go
        { 0, 200, 1 },
        { 255, 0, -1 },
        { 0, 0, 0 },
        { 255, 255, 0 }, // both at once: a step each way
    };
    for (const Step& st : steps) {
        set(0, triggers(st.left, st.right));
        EXPECT_EQ(m_pads.takeVolumeSteps(), st.steps) << int(st.left) << ", " << int(st.right);
    }
    EXPECT_TRUE(take().empty()) << "the triggers are no device keys";
    // Two pads' pulls add up until taken.
    set(0, triggers(0, 0));
    set(1, triggers(0, 0));
    set(0, triggers(0, 255));
    set(1, triggers(0, 255));
    EXPECT_EQ(m_pads.takeVolumeSteps(), 2);
    EXPECT_EQ(m_pads.takeVolumeSteps(), 0);
}

TEST_F(XInputPadsTest, APadPulledOutOrTheFocusLostLetsGoOfWhatItHeld)
{
    set(2, pad(XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_START, 0, 30000));
    take();
    m_pads.update(2, nullptr, 0);
    EXPECT_EQ(take(), (Events { "up 0x71", "up 0x08", "up 0x26" }));
    EXPECT_FALSE(m_pads.connected(2));
    m_pads.update(2, nullptr, 0); // still gone: nothing more
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(m_notes, (std::vector<std::string> { "gamepad connected: XInput pad 3", "gamepad disconnected" }));

    set(0, pad(XINPUT_GAMEPAD_Y, 30000));
    take();
    m_pads.releaseAll();
    EXPECT_EQ(take(), (Events { "up 0x37", "up 0x27" }));
    m_pads.repeat(10000);
    EXPECT_TRUE(take().empty()) << "nothing held repeats";
    EXPECT_TRUE(m_pads.connected(0));
    set(0, pad(XINPUT_GAMEPAD_Y, 30000)); // still held when the focus comes back: pressed again
    EXPECT_EQ(take(), (Events { "down 0x37", "down 0x27" }));
}

} // namespace
