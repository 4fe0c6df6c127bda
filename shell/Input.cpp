#include "shell/Input.h"

#include "shell/Globals.h"
#include "sprites/GameKeys.h"

#include <algorithm>
#include <cstddef>

namespace {

// A key of the keyboard and the game key it gives.
struct KeyEntry {
    WPARAM virtualKey;
    int8_t gameKey;
};

// The device's keys; the digit keys 0 to 8 give themselves (the digit 9
// arrives through the character message).
constexpr KeyEntry kKeys[] = {
    { VK_BACK, gamekey::kBack },
    { VK_ESCAPE, gamekey::kBack },
    { VK_RETURN, gamekey::kSelect },
    { VK_F1, gamekey::kSelect },
    { VK_SPACE, gamekey::kSpace },
    { VK_LEFT, gamekey::kLeft },
    { VK_UP, gamekey::kUp },
    { VK_RIGHT, gamekey::kRight },
    { VK_DOWN, gamekey::kDown },
    { VK_F2, gamekey::kSoftKey2 },
    { VK_F8, gamekey::kStar },
    { VK_F9, gamekey::kHash },
};
constexpr WPARAM kLastDigitKey = '8';

// The letters of the MotoQ keyboard that carry digits, "*" and "#": the
// character printed on each.
constexpr KeyEntry kMotoQLetters[] = {
    { 'A', gamekey::kStar },
    { 'C', '9' },
    { 'D', '5' },
    { 'E', '2' },
    { 'F', '6' },
    { 'G', gamekey::kHash },
    { 'R', '3' },
    { 'S', '4' },
    { 'W', '1' },
    { 'X', '8' },
    { 'Z', '7' },
    { VK_SLASH, '0' },
};

template<std::size_t N> int8_t lookUp(const KeyEntry (&table)[N], WPARAM virtualKey)
{
    for (const KeyEntry& e : table)
        if (e.virtualKey == virtualKey)
            return e.gameKey;
    return gamekey::kNone;
}

// A window coordinate in game pixels. The pen never leaves the window; a
// mouse that holds the capture may, and its signed coordinates are kept to
// the window's edges.
inline int penCoordinate(WORD word, int windowSize)
{
    return std::clamp(int(int16_t(word)), 0, std::max(windowSize - 1, 0)) / g_zoom;
}
inline int penX(LPARAM lParam) { return penCoordinate(LOWORD(uintptr_t(lParam)), g_clientWidth); }
inline int penY(LPARAM lParam) { return penCoordinate(HIWORD(uintptr_t(lParam)), g_clientHeight); }

int8_t translate(WPARAM virtualKey, bool motoQ)
{
    if (int8_t key = lookUp(kKeys, virtualKey))
        return key;
    if (virtualKey >= WPARAM(gamekey::kDigit0) && virtualKey <= kLastDigitKey)
        return int8_t(virtualKey);
    return motoQ ? lookUp(kMotoQLetters, virtualKey) : gamekey::kNone;
}

// Virtual key codes and characters are bytes.
constexpr WPARAM kLastCode = 0xFF;

} // namespace

int8_t translateKey(WPARAM virtualKey) { return translate(virtualKey, g_isMotoQ); }

void deviceKeysOf(int32_t gameKey, bool motoQ, std::vector<WPARAM>& virtualKeys, std::string& characters)
{
    virtualKeys.clear();
    characters.clear();
    for (WPARAM code = 1; code <= kLastCode; ++code)
        if (translate(code, motoQ) == gameKey)
            virtualKeys.push_back(code);
    // onChar hands on the characters whose codes translate to nothing.
    bool printable = gameKey > ' ' && gameKey < 0x7F;
    if (printable && translate(WPARAM(gameKey), motoQ) == gamekey::kNone)
        characters.push_back(char(gameKey));
}

LRESULT onKeyDown(WPARAM wParam)
{
    if (!g_game)
        return 0;
    int8_t k = translateKey(wParam);
    if (k <= 0)
        return 0;
    g_game->keyDown(k);
    return 1;
}

LRESULT onKeyUp(WPARAM wParam)
{
    if (!g_game || wParam == VK_F23)
        return 0; // that key's release is ignored
    int8_t k = translateKey(wParam);
    if (k <= 0)
        return 0;
    // Releasing these keys also counts as a press.
    if (wParam == VK_F1 || wParam == VK_F2 || wParam == VK_ESCAPE)
        g_game->keyDown(k);
    g_game->keyUp(k);
    return 1;
}

LRESULT onChar(WPARAM wParam)
{
    if (!g_game)
        return 0;
    // Characters of keys that translate were delivered by their key messages.
    if (translateKey(wParam) == gamekey::kNone) {
        int32_t c = int32_t(wParam & 0xFF);
        g_game->keyDown(c);
        g_game->keyUp(c);
    }
    return 0;
}

LRESULT onPenDown(LPARAM lParam)
{
    if (!g_game)
        return 0;
    int x = penX(lParam), y = penY(lParam);
    g_game->m_penX = x;
    g_game->m_penY = y;
    g_penPrevX = x;
    g_penPrevY = y;
    // A mouse may leave the window while its button is down.
    SetCapture(g_window);
    g_game->keyDown(gamekey::kSelect);
    return 0;
}

LRESULT onPenMove(WPARAM wParam, LPARAM lParam)
{
    // A pen moves only while it touches; a mouse also moves with no button
    // down, which is no drag.
    if (!g_game || !(wParam & MK_LBUTTON))
        return 0;
    int x = penX(lParam), y = penY(lParam);
    g_game->m_penDX += x - g_penPrevX;
    g_penPrevX = x;
    g_game->m_penDY += y - g_penPrevY;
    g_penPrevY = y;
    return 0;
}

LRESULT onPenUp(LPARAM lParam)
{
    if (!g_game)
        return 0;
    ReleaseCapture();
    g_game->m_penX = penX(lParam);
    g_game->m_penY = penY(lParam);
    g_game->keyUp(gamekey::kSelect);
    return 0;
}
