/*
 * Turns text into numbers and virtual key codes. A key name is lowercased, then tried as a table
 * entry, a single letter or digit, an f with a number, and last a plain number; the first match
 * wins. The last two steps share wholeNumber.
 */
#include "platform/KeyNames.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace device {
namespace {

struct Named {
    const char* name;
    int code;
};

const Named kKeys[] = {
    { "back", VK_BACK },
    { "backspace", VK_BACK },
    { "tab", VK_TAB },
    { "enter", VK_RETURN },
    { "return", VK_RETURN },
    { "shift", VK_SHIFT },
    { "ctrl", VK_CONTROL },
    { "control", VK_CONTROL },
    { "escape", VK_ESCAPE },
    { "esc", VK_ESCAPE },
    { "space", VK_SPACE },
    { "left", VK_LEFT },
    { "up", VK_UP },
    { "right", VK_RIGHT },
    { "down", VK_DOWN },
    { "slash", VK_SLASH },
    { "f23", VK_F23 },
};

} // namespace

bool wholeNumber(const std::string& s, int& out)
{
    // strtol would stop at the terminator of an empty string, and the test of *end would accept it
    // as 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    // A number beyond an int is refused, not cut to its low bits.
    if (*end || v < INT_MIN || v > INT_MAX)
        return false;
    out = int(v);
    return true;
}

int virtualKeyByName(const std::string& raw)
{
    std::string name = raw;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const Named& k : kKeys)
        if (name == k.name)
            return k.code;
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    // The code is the character's own: "7" gives 55, so code 7 has to be written "0x7".
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return name[0];
    // "f5" gives 112 + 5 - 1 = 116; "f25" falls through and ends as -1.
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int n;
        if (wholeNumber(name.substr(1), n) && n >= 1 && n <= 24)
            return VK_F1 + n - 1;
    }
    int code;
    if (name.size() > 1 && wholeNumber(name, code) && code > 0 && code < 256)
        return code;
    return -1;
}

bool isKeyName(const std::string& name) { return virtualKeyByName(name) > 0; }

} // namespace device
