// The keys the desktop window keeps for itself, and the keys it leaves to
// the game.

#include "platform/win32/DesktopKeys.h"

#include <gtest/gtest.h>

namespace {

using desktop::Command;

// Checks desktop::commandForKey against a table: a key code and its ctrl, alt and shift states go
// in, a command kind and a zoom factor come out. Many rows differ from a neighbour in just one key
// or modifier, so a shortcut is tested together with a close combination that has to give None.
TEST(DesktopKeysTest, TheWindowsOwnKeysAndTheGamesKeys)
{
    struct Case {
        UINT vk;
        bool ctrl, alt, shift;
        Command::Kind kind;
        // Compared in every row, so a command other than SetZoom must come back with 0 here: ctrl
        // with '8' expects SetZoom and 8, ctrl with '9' expects None and 0.
        int zoom;
    } cases[] = {
        { '1', true, false, false, Command::SetZoom, 1 },
        { '8', true, false, false, Command::SetZoom, 8 },
        { VK_NUMPAD3, true, false, false, Command::SetZoom, 3 },
        { '9', true, false, false, Command::None, 0 }, // no ninth factor
        { '0', true, false, false, Command::None, 0 },
        { '3', false, false, false, Command::None, 0 }, // the game's "3"
        { '3', true, true, false, Command::None, 0 }, // AltGr, which types characters
        { VK_OEM_PLUS, true, false, false, Command::ZoomUp, 0 },
        { VK_ADD, true, false, false, Command::ZoomUp, 0 },
        { VK_OEM_MINUS, true, false, false, Command::ZoomDown, 0 },
        { VK_SUBTRACT, true, false, false, Command::ZoomDown, 0 },
        { VK_UP, true, false, false, Command::VolumeUp, 0 },
        { VK_DOWN, true, false, false, Command::VolumeDown, 0 },
        { VK_UP, false, false, false, Command::None, 0 }, // the game's up
        { VK_RETURN, false, true, false, Command::ToggleFullscreen, 0 },
        { VK_RETURN, false, false, false, Command::None, 0 }, // the game's select
        { VK_RETURN, true, true, false, Command::None, 0 },
        { VK_F11, false, false, false, Command::ToggleFullscreen, 0 },
        { VK_F11, true, false, false, Command::None, 0 },
        { VK_F12, false, false, false, Command::CaptureScreen, 0 },
        { VK_F12, false, false, true, Command::CaptureWindow, 0 },
        { VK_SNAPSHOT, false, false, false, Command::CaptureScreen, 0 },
        { VK_F12, false, true, false, Command::None, 0 },
        { VK_ESCAPE, false, false, false, Command::None, 0 },
        { VK_F1, false, false, false, Command::None, 0 },
    };
    for (const Case& c : cases) {
        Command command = desktop::commandForKey(c.vk, c.ctrl, c.alt, c.shift);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The key is
        // printed in hexadecimal, so a failure on '3' shows as 33.
        EXPECT_EQ(command.kind, c.kind) << std::hex << c.vk << " ctrl " << c.ctrl << " alt " << c.alt;
        EXPECT_EQ(command.zoom, c.zoom) << std::hex << c.vk;
    }
}

} // namespace
