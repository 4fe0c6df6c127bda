/*
 * Turns the text of an input script into timed events and plays them one at a time on the device.
 * parseScript goes line by line, looks each command up in a table that also says what arguments it
 * takes, stops at the first bad line and finally sorts the events by time. performScriptEvent
 * turns one event into posted input, a resize or a picture of the screen. It does not look at the
 * event's time, so waiting for the right moment is left to the caller.
 */
#include "platform/Script.h"

#include "platform/DeviceCore.h"
#include "platform/HostInput.h"
#include "platform/KeyNames.h"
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

// A word of the script as an error message shows it: printable ASCII as it
// is, a backslash doubled, every other byte as \xNN, so that no byte of a
// damaged file reaches the terminal raw.
std::string escaped(const std::string& word)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so that a byte such as 0xE9 stays 233 and gives the digits e and 9; a negative
    // value would index outside kHex.
    for (unsigned char c : word) {
        // The doubled backslash keeps a literal \x0a typed in the script apart from an escaped
        // newline byte.
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

// Events are appended as their lines are read, so after a false return the vector still holds
// those from before the bad line.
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
        // A '#' cuts the line wherever it stands, even inside the argument of text or char; the
        // character itself can be sent as "char 35".
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string timeWord, command;
        if (!(words >> timeWord))
            continue;
        int time;
        // Negative times must be refused here, because the cast to uint64_t below would turn -1
        // into an enormous time.
        if (!wholeNumber(timeWord, time) || time < 0)
            return fail("a time in milliseconds comes first, not '" + escaped(timeWord) + "'");
        if (!(words >> command))
            return fail("a command follows the time");
        auto c = std::find_if(
            std::begin(kCommands), std::end(kCommands), [&](const auto& k) { return command == k.word; });
        if (c == std::end(kCommands))
            return fail("unknown command '" + escaped(command) + "'");
        ScriptEvent e { uint64_t(time), c->kind, 0, 0, {} };
        std::string arg;
        if (c->numbers == -1) {
            if (!(words >> arg) || (e.a = virtualKeyByName(arg)) < 0)
                return fail("'" + command + "' needs a key name or code");
        } else if (c->numbers == -3) {
            if (!(words >> arg))
                return fail("'char' needs a character or a code");
            // A single character stands for itself, digits included: "char 5" sends '5' (53),
            // while "char 65" is read as a code and sends 'A'.
            if (arg.size() == 1)
                e.a = static_cast<unsigned char>(arg[0]);
            else if (!wholeNumber(arg, e.a) || e.a < 0 || e.a > 255)
                return fail("'char' needs one character or a code 0..255");
        } else if (c->numbers == -2) {
            // Text takes the rest of the line with its inner and trailing spaces; the spaces after
            // the command are dropped. This also uses up the stream, so the check for surplus
            // words below finds nothing.
            std::getline(words, arg);
            size_t first = arg.find_first_not_of(' ');
            e.text = first == std::string::npos ? "" : arg.substr(first);
            if (e.text.empty())
                return fail("'" + command + "' needs text");
        } else {
            // The count in the table picks how many slots are filled, so it must not exceed 2.
            // With 0 the loop does not run and a and b stay 0.
            int* slots[2] = { &e.a, &e.b };
            for (int i = 0; i < c->numbers; ++i)
                if (!(words >> arg) || !wholeNumber(arg, *slots[i]))
                    return fail("'" + command + "' needs " + std::to_string(c->numbers) + " numbers");
        }
        if (words >> arg)
            return fail("unexpected '" + escaped(arg) + "'");
        events.push_back(e);
    }
    // Lines may stand in any order of time. The sort has to be stable so that events with the same
    // time, such as a down and an up both at 100, keep the script's order.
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
        // One posted character per byte; unsigned, so bytes above 0x7F arrive as 128 to 255 and
        // not as negative codes.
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
        // A picture that cannot be written is only reported on stderr; the script goes on.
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
