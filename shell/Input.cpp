#include "shell/Input.h"

#include "shell/Globals.h"

namespace {

constexpr int32_t kSelectKey = 5;

// The letters of the MotoQ keyboard that carry digits, "*" and "#".
int8_t motoQKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case 65: // A
        return 42;
    case 67: // C
        return 57;
    case 68: // D
        return 53;
    case 69: // E
        return 50;
    case 70: // F
        return 54;
    case 71: // G
        return 35;
    case 82: // R
        return 51;
    case 83: // S
        return 52;
    case 87: // W
        return 49;
    case 88: // X
        return 56;
    case 90: // Z
        return 55;
    case VK_SLASH:
        return 48;
    default:
        return 0;
    }
}

inline int penX(LPARAM lParam) { return int(LOWORD(uintptr_t(lParam))) >> (g_doubleSize ? 1 : 0); }
inline int penY(LPARAM lParam) { return int(HIWORD(uintptr_t(lParam))) >> (g_doubleSize ? 1 : 0); }

} // namespace

int8_t translateKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_BACK:
    case VK_ESCAPE:
        return 7;
    case VK_RETURN:
    case VK_F1:
        return 5;
    case VK_SPACE:
        return 32;
    case VK_LEFT:
        return 1;
    case VK_UP:
        return 3;
    case VK_RIGHT:
        return 2;
    case VK_DOWN:
        return 4;
    case VK_F2:
        return 6;
    case VK_F8:
        return 42;
    case VK_F9:
        return 35;
    default:
        break;
    }
    if (virtualKey >= '0' && virtualKey <= '8')
        return int8_t(virtualKey);
    return g_isMotoQ ? motoQKey(virtualKey) : 0;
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
    if (translateKey(wParam) == 0) {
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
    g_game->keyDown(kSelectKey);
    return 0;
}

LRESULT onPenMove(LPARAM lParam)
{
    if (!g_game)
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
    g_game->m_penX = penX(lParam);
    g_game->m_penY = penY(lParam);
    g_game->keyUp(kSelectKey);
    return 0;
}
