/*
 * Checks how key, character and pen messages become queued game keys, held keys and pen positions.
 * The table tests compare translateKey and deviceKeysOf with one map written out by hand, on both
 * kinds of device. The fixture tests start the shell on a chosen profile, send messages through
 * the window procedure and read the game's state back. drainKeys empties the queue, so a check
 * sees just the keys queued since the previous drain. The table tests set the global g_isMotoQ
 * themselves and put it back to 0 at the end.
 */
#include "shell/Input.h"
#include "platform/HostInput.h"
#include "shell/tests/ShellFixture.h"
#include "sprites/GameKeys.h"

#include <map>

namespace {

// The key tables as a plain map of the codes themselves: every code not
// listed gives 0.
std::map<int, int> expectedKeys(bool motoQ)
{
    // Two codes may give one game key: 8 and 27 both give 7, 13 and 112 both give 5.
    std::map<int, int> m = { { 8, 7 }, { 13, 5 }, { 27, 7 }, { 32, 32 }, { 37, 1 }, { 38, 3 }, { 39, 2 }, { 40, 4 },
        { 112, 5 }, { 113, 6 }, { 119, 42 }, { 120, 35 } };
    // Stops at 56 on purpose: "0" to "8" stand for themselves, while 57 stays out of the map and
    // so is expected to give 0.
    for (int d = 48; d <= 56; ++d)
        m[d] = d;
    if (motoQ) {
        std::map<int, int> letters = { { 65, 42 }, { 67, 57 }, { 68, 53 }, { 69, 50 }, { 70, 54 }, { 71, 35 },
            { 82, 51 }, { 83, 52 }, { 87, 49 }, { 88, 56 }, { 90, 55 }, { 191, 48 } };
        // None of the letter codes is in the base map, so insert adds them all; on a clash it
        // would keep the base entry.
        m.insert(letters.begin(), letters.end());
    }
    return m;
}

} // namespace

TEST(TranslateKey, EveryCodeMatchesTheTablesOnBothKindsOfDevice)
{
    for (bool motoQ : { false, true }) {
        g_isMotoQ = motoQ;
        std::map<int, int> expected = expectedKeys(motoQ);
        // Running through the whole range also catches a code that translates although the map
        // does not list it.
        for (int code = 0; code < 256; ++code) {
            auto it = expected.find(code);
            EXPECT_EQ(translateKey(WPARAM(code)), it == expected.end() ? 0 : it->second)
                << "code " << code << (motoQ ? " on a MotoQ" : "");
        }
    }
    g_isMotoQ = 0;
    EXPECT_EQ(translateKey(57), 0) << "9 comes only through the character message";
}

class InputTest : public ShellTest { };

TEST_F(InputTest, HandlersDoNothingBeforeTheGameExists)
{
    // Sets up the device without the start-up that makes the game, so the handlers have to return
    // 0 without one.
    startDevice("pocketpc");
    EXPECT_EQ(onKeyDown(VK_LEFT), 0);
    EXPECT_EQ(onKeyUp(VK_LEFT), 0);
    EXPECT_EQ(onChar('e'), 0);
    EXPECT_EQ(onPenDown(MAKELPARAM(5, 5)), 0);
}

TEST_F(InputTest, KeyMessagesQueueGameKeysAndHoldThem)
{
    startShell("pocketpc");
    // Auto-repeat: every key-down message is a press; one release.
    EXPECT_EQ(send(WM_KEYDOWN, VK_LEFT), 1);
    EXPECT_EQ(send(WM_KEYDOWN, VK_LEFT), 1);
    EXPECT_TRUE(g_game->isKeyDown(gamekey::kLeft));
    EXPECT_EQ(send(WM_KEYUP, VK_LEFT), 1);
    // One release ends the hold although two presses were queued; the release itself queues
    // nothing.
    EXPECT_FALSE(g_game->isKeyDown(gamekey::kLeft));
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { gamekey::kLeft, gamekey::kLeft }));

    // "5" goes down at the press and up at the release.
    send(WM_KEYDOWN, '5');
    EXPECT_TRUE(g_game->isKeyDown('5'));
    send(WM_KEYUP, '5');
    EXPECT_FALSE(g_game->isKeyDown('5'));
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { '5' }));

    // Untranslated keys are refused and never reach the game.
    EXPECT_EQ(send(WM_KEYDOWN, 'E'), 0);
    // 'E' is code 69, which translates only on a MotoQ; this device is none, so both messages
    // return 0.
    EXPECT_EQ(send(WM_KEYUP, 'E'), 0);
    EXPECT_TRUE(drainKeys().empty());
}

TEST_F(InputTest, ReleasingF1F2OrEscapeAlsoCountsAsAPress)
{
    startShell("pocketpc");
    struct Case {
        WPARAM vk;
        int32_t key;
    } cases[] = { { VK_F1, gamekey::kSelect }, { VK_F2, gamekey::kSoftKey2 }, { VK_ESCAPE, gamekey::kBack } };
    for (const Case& c : cases) {
        // No key-down comes first, so the one queued key can only stem from the release.
        EXPECT_EQ(send(WM_KEYUP, c.vk), 1);
        EXPECT_EQ(drainKeys(), (std::vector<int32_t> { c.key })) << c.vk;
        EXPECT_FALSE(g_game->isKeyDown(c.key));
    }
    // A key-down of F1 gives a further press; its release another.
    send(WM_KEYDOWN, VK_F1);
    send(WM_KEYUP, VK_F1);
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { gamekey::kSelect, gamekey::kSelect }));
    // Backspace's release is a plain release.
    send(WM_KEYDOWN, VK_BACK);
    send(WM_KEYUP, VK_BACK);
    // Backspace and Escape share the game key 7, so the extra press on release depends on the
    // device code, not on the game key.
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { gamekey::kBack }));
}

TEST_F(InputTest, TheReleaseOfKey134IsIgnored)
{
    startShell("pocketpc");
    // Held directly through the game, so that the check below shows whether the release of VK_F23,
    // code 134, touches the held state.
    g_game->keyDown(gamekey::kSelect);
    EXPECT_EQ(send(WM_KEYUP, VK_F23), 0);
    EXPECT_TRUE(g_game->isKeyDown(gamekey::kSelect));
}

TEST_F(InputTest, CharactersWithoutKeyTranslationArePressAndRelease)
{
    startShell("pocketpc");
    // Code 57 gives 0 in translateKey, so "9" comes in through the character message, which queues
    // it and leaves nothing held.
    send(WM_CHAR, '9');
    EXPECT_FALSE(g_game->isKeyDown(gamekey::kDigit9));
    send(WM_CHAR, 'e');
    // A character whose code translates as a key is left to the key messages.
    send(WM_CHAR, '5');
    // 13 translates to 5, as '5' translates to itself, so neither adds a key to the queue here.
    send(WM_CHAR, 13);
    // 200 is queued as a signed byte and has no held bit.
    send(WM_CHAR, 200);
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { gamekey::kDigit9, 'e', 200 - 256 }));
}

TEST_F(InputTest, OnAMotoQTheLetterKeysCarryDigits)
{
    startShell("motoq");
    ASSERT_TRUE(g_isMotoQ);
    // 'E' is code 69 and gives 50, which is '2'; the slash key is code 191 and gives 48. The
    // release in between adds nothing.
    send(WM_KEYDOWN, 'E');
    send(WM_KEYUP, 'E');
    send(WM_KEYDOWN, VK_SLASH);
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { '2', gamekey::kDigit0 }));
}

TEST_F(InputTest, PenTouchDragAndRelease)
{
    startShell("pocketpc");
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(g_game->m_penX.load(), 10);
    EXPECT_EQ(g_game->m_penY.load(), 10);
    EXPECT_TRUE(g_game->isKeyDown(gamekey::kSelect));
    // The wParam of 1 is MK_LBUTTON, which makes the move a drag. The distance is signed: 14 - 10
    // = 4 and 7 - 10 = -3.
    send(WM_MOUSEMOVE, 1, MAKELPARAM(14, 7));
    EXPECT_EQ(g_game->m_penDX.load(), 4);
    EXPECT_EQ(g_game->m_penDY.load(), -3);
    send(WM_MOUSEMOVE, 1, MAKELPARAM(20, 7));
    // The drag adds up over the moves: 4 from the first and 20 - 14 = 6 from the second give 10.
    EXPECT_EQ(g_game->m_penDX.load(), 10);
    send(WM_LBUTTONUP, 0, MAKELPARAM(21, 8));
    EXPECT_EQ(g_game->m_penX.load(), 21);
    EXPECT_EQ(g_game->m_penY.load(), 8);
    EXPECT_FALSE(g_game->isKeyDown(gamekey::kSelect));
    // The touch queues the select key once; the two moves and the release queue nothing.
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { gamekey::kSelect }));
    // The release does not move the previous position.
    EXPECT_EQ(g_penPrevX, 20);
}

TEST_F(InputTest, ATapWhileADirectionIsHeldGivesNoSelect)
{
    startShell("pocketpc");
    // Right is still held when the pen comes down, which is what keeps the touch from queueing a
    // select.
    send(WM_KEYDOWN, VK_RIGHT);
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(30, 40));
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { gamekey::kRight }));
}

TEST_F(InputTest, DoubleSizeHalvesPenCoordinates)
{
    startShell("pocketpc-vga");
    ASSERT_TRUE(g_doubleSize);
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(300, 401));
    EXPECT_EQ(g_game->m_penX.load(), 150);
    // Integer halving drops the odd pixel: 401 / 2 = 200. The drag below ends at 155 and 197, so
    // it is 5 and -3.
    EXPECT_EQ(g_game->m_penY.load(), 200);
    send(WM_MOUSEMOVE, 1, MAKELPARAM(310, 395));
    EXPECT_EQ(g_game->m_penDX.load(), 5);
    EXPECT_EQ(g_game->m_penDY.load(), -3);
    // The release position is halved as well.
    send(WM_LBUTTONUP, 0, MAKELPARAM(301, 403));
    EXPECT_EQ(g_game->m_penX.load(), 150);
    EXPECT_EQ(g_game->m_penY.load(), 201);
}

TEST_F(InputTest, AZoomedWindowDividesPenCoordinatesByTheZoom)
{
    startShell(pocketPCWithWindow(720, 960));
    // The 720 x 960 window holds the 240 x 320 game three times in each direction. 401 / 3 gives
    // 133, and the drag to 311, 395 ends at 103, 131, hence 3 and -2.
    ASSERT_EQ(g_zoom, 3);
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(300, 401));
    EXPECT_EQ(g_game->m_penX.load(), 100);
    EXPECT_EQ(g_game->m_penY.load(), 133);
    send(WM_MOUSEMOVE, 1, MAKELPARAM(311, 395));
    EXPECT_EQ(g_game->m_penDX.load(), 3);
    EXPECT_EQ(g_game->m_penDY.load(), -2);
}

// A desktop mouse moves with no button down, and once it holds the capture
// it may be released outside the window.
TEST_F(InputTest, AMouseMovingWithoutItsButtonIsNoDragAndOutsidePositionsKeepToTheWindow)
{
    startShell("pocketpc");
    send(WM_MOUSEMOVE, 0, MAKELPARAM(50, 60));
    EXPECT_EQ(g_game->m_penDX.load(), 0);
    EXPECT_EQ(g_game->m_penDY.load(), 0);
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 300));
    // Positions are held to 0..239 and 0..319 before the distance is taken: 0 - 10 = -10 and 319 -
    // 300 = 19. The coordinates must be read as signed 16-bit values; -30 read as unsigned would
    // end at the right edge instead.
    send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-30, 400));
    EXPECT_EQ(g_game->m_penDX.load(), -10);
    EXPECT_EQ(g_game->m_penDY.load(), 19);
    send(WM_LBUTTONUP, 0, MAKELPARAM(500, -2));
    EXPECT_EQ(g_game->m_penX.load(), 239);
    EXPECT_EQ(g_game->m_penY.load(), 0);
}

// Runs the program's message loop over exactly the messages posted so far.
static void pumpPosted(int count, HACCEL accelerators)
{
    // The count must match the number of posted messages, since GetMessageW waits when there is
    // none. A failed ASSERT leaves only this helper, not the test that called it.
    for (int i = 0; i < count; ++i) {
        MSG msg;
        ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
        // A message that matches an accelerator is used up here and not dispatched, so the window
        // procedure does not see that key-down.
        if (!TranslateAcceleratorW(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

TEST_F(InputTest, CtrlQAndCtrlANeverReachTheGame)
{
    startShell("motoq");
    HACCEL accelerators = LoadAcceleratorsW(g_instance, MAKEINTRESOURCE(2));
    ASSERT_NE(accelerators, nullptr);
    // 'A' is the telling case: on a MotoQ code 65 gives 42, so it would be queued if the
    // accelerator did not take it. Q has no translation.
    for (int letter : { 'Q', 'A' }) {
        device::postKey(VK_CONTROL, true);
        device::postKey(letter, true);
        device::postKey(letter, false);
        device::postKey(VK_CONTROL, false);
        pumpPosted(4, accelerators);
    }
    EXPECT_TRUE(drainKeys().empty());
    // Without Ctrl the MotoQ's A is "*".
    device::postKey('A', true);
    device::postKey('A', false);
    pumpPosted(2, accelerators);
    EXPECT_EQ(drainKeys(), (std::vector<int32_t> { gamekey::kStar }));
}

TEST(DeviceKeysOf, ReadsTheTablesBackwards)
{
    for (bool motoQ : { false, true }) {
        g_isMotoQ = motoQ;
        std::map<int, int> expected = expectedKeys(motoQ);
        // Starts at 1 because 0 means "no key" in the tables.
        for (int gameKey = 1; gameKey < 128; ++gameKey) {
            std::vector<WPARAM> codes;
            std::string characters;
            deviceKeysOf(gameKey, motoQ, codes, characters);
            std::vector<WPARAM> want;
            for (const auto& [code, key] : expected)
                if (key == gameKey)
                    want.push_back(WPARAM(code));
            // The map runs in ascending order of code, so the codes must come in that order too:
            // game key 7 gives 8, then 27.
            EXPECT_EQ(codes, want) << "game key " << gameKey << (motoQ ? " on a MotoQ" : "");
            // A character reaches the game as itself when no key claims its code.
            bool typed = gameKey > ' ' && gameKey < 127 && translateKey(WPARAM(gameKey)) == 0;
            // "%" is code 37, which the left key claims, so it gives no character. "9" gives one
            // on both devices, and on a MotoQ it also has the key code 67.
            EXPECT_EQ(characters, typed ? std::string(1, char(gameKey)) : "") << "game key " << gameKey;
        }
    }
    g_isMotoQ = 0;
}
