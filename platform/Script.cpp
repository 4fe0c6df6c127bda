#include "platform/Script.h"

#include "platform/DeviceCore.h"
#include "platform/HostInput.h"
#include "platform/MediaFiles.h"
#include "platform/Platform.h"
#include "platform/Profiles.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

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

bool toInt(const std::string& s, int& out)
{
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

} // namespace

int virtualKeyByName(const std::string& raw)
{
    std::string name = raw;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const Named& k : kKeys)
        if (name == k.name)
            return k.code;
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return name[0];
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int n;
        if (toInt(name.substr(1), n) && n >= 1 && n <= 24)
            return VK_F1 + n - 1;
    }
    int code;
    if (name.size() > 1 && toInt(name, code) && code > 0 && code < 256)
        return code;
    return -1;
}

bool parseScript(const std::string& source, std::vector<ScriptEvent>& events, std::string& error)
{
    static const struct {
        const char* word;
        ScriptEvent::Kind kind;
        int numbers; // arguments after the word: -1 a key, -2 text, -3 a character
    } kCommands[] = {
        { "down", ScriptEvent::KeyDown, -1 },
        { "up", ScriptEvent::KeyUp, -1 },
        { "key", ScriptEvent::Key, -1 },
        { "char", ScriptEvent::Char, -3 },
        { "text", ScriptEvent::Text, -2 },
        { "pen-down", ScriptEvent::PenDown, 2 },
        { "pen-move", ScriptEvent::PenMove, 2 },
        { "pen-up", ScriptEvent::PenUp, 2 },
        { "tap", ScriptEvent::Tap, 2 },
        { "activate", ScriptEvent::Activate, 1 },
        { "resize", ScriptEvent::Resize, 0 },
        { "shot", ScriptEvent::Shot, -2 },
        { "close", ScriptEvent::Close, 0 },
    };
    std::istringstream in(source);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string timeWord, command;
        if (!(words >> timeWord))
            continue;
        int time;
        if (!toInt(timeWord, time) || time < 0)
            return fail("a time in milliseconds comes first, not '" + timeWord + "'");
        if (!(words >> command))
            return fail("a command follows the time");
        auto c = std::find_if(
            std::begin(kCommands), std::end(kCommands), [&](const auto& k) { return command == k.word; });
        if (c == std::end(kCommands))
            return fail("unknown command '" + command + "'");
        ScriptEvent e { uint64_t(time), c->kind, 0, 0, {} };
        std::string arg;
        if (c->numbers == -1) {
            if (!(words >> arg) || (e.a = virtualKeyByName(arg)) < 0)
                return fail("'" + command + "' needs a key name or code");
        } else if (c->numbers == -3) {
            if (!(words >> arg))
                return fail("'char' needs a character or a code");
            if (arg.size() == 1)
                e.a = static_cast<unsigned char>(arg[0]);
            else if (!toInt(arg, e.a) || e.a < 0 || e.a > 255)
                return fail("'char' needs one character or a code 0..255");
        } else if (c->numbers == -2) {
            std::getline(words, arg);
            size_t first = arg.find_first_not_of(' ');
            e.text = first == std::string::npos ? "" : arg.substr(first);
            if (e.text.empty())
                return fail("'" + command + "' needs text");
        } else {
            int* slots[2] = { &e.a, &e.b };
            for (int i = 0; i < c->numbers; ++i)
                if (!(words >> arg) || !toInt(arg, *slots[i]))
                    return fail("'" + command + "' needs " + std::to_string(c->numbers) + " numbers");
        }
        if (words >> arg)
            return fail("unexpected '" + arg + "'");
        events.push_back(e);
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
    return true;
}

} // namespace device

namespace device {

bool performScriptEvent(const ScriptEvent& e, const std::string& outputDirectory)
{
    switch (e.kind) {
    case ScriptEvent::KeyDown:
        postKey(e.a, true);
        break;
    case ScriptEvent::KeyUp:
        postKey(e.a, false);
        break;
    case ScriptEvent::Key:
        postKey(e.a, true);
        postKey(e.a, false);
        break;
    case ScriptEvent::Char:
        postChar(e.a);
        break;
    case ScriptEvent::Text:
        for (unsigned char c : e.text)
            postChar(c);
        break;
    case ScriptEvent::PenDown:
        postPen(WM_LBUTTONDOWN, e.a, e.b);
        break;
    case ScriptEvent::PenMove:
        postPen(WM_MOUSEMOVE, e.a, e.b);
        break;
    case ScriptEvent::PenUp:
        postPen(WM_LBUTTONUP, e.a, e.b);
        break;
    case ScriptEvent::Tap:
        postPen(WM_LBUTTONDOWN, e.a, e.b);
        postPen(WM_LBUTTONUP, e.a, e.b);
        break;
    case ScriptEvent::Activate:
        postActivate(e.a != 0);
        break;
    case ScriptEvent::Resize:
        hostResized();
        break;
    case ScriptEvent::Shot: {
        std::string path = outputDirectory + "/" + e.text + ".png";
        if (!writePng(path, profile().screenWidth, profile().screenHeight, screenPixels()))
            std::fprintf(stderr, "fernhill: could not write %s\n", path.c_str());
        break;
    }
    case ScriptEvent::Close:
        postClose();
        return true;
    }
    return false;
}

} // namespace device
