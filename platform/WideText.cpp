/*
 * Converts between 16-bit and 8-bit text one unit at a time, with no character-set lookup, and
 * orders 16-bit strings by raw unit value.
 */
#include "platform/WideText.h"

#include "platform/Platform.h"

namespace device {

std::string narrow(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(char(*text & 0xFF));
    return out;
}

std::u16string widen(const std::string& text)
{
    std::u16string out;
    // Reading bytes as unsigned turns 0xE9 into 0x00E9; a signed char would give 0xFFE9.
    for (unsigned char c : text)
        out.push_back(char16_t(c));
    return out;
}

} // namespace device

int lstrcmpW(LPCWSTR a, LPCWSTR b)
{
    for (;; ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        if (!*a)
            return 0;
    }
}
