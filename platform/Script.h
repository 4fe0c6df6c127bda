#pragma once

#include "platform/KeyNames.h"

#include <cstdint>
#include <string>
#include <vector>

namespace device {

// One timed input of an input script, which either backend plays (headless
// on its virtual clock, or into the window). Times are milliseconds from the
// start; pen positions are screen pixels.
struct ScriptEvent {
    enum Kind { KeyDown, KeyUp, Key, Char, Text, PenDown, PenMove, PenUp, Tap, Activate, Resize, Shot, Close };
    uint64_t time;
    Kind kind;
    int a;
    int b;
    std::string text; // Text: the characters; Shot: the picture's name
};

// Parses a script (one event a line, see docs/host-program.md). On a bad
// line: false, with "line N: reason" in error; the words of the line it
// quotes show bytes outside printable ASCII as \xNN.
bool parseScript(const std::string& source, std::vector<ScriptEvent>& events, std::string& error);
// Performs one event on the device: input is posted to the program window,
// "shot" writes the screen to outputDirectory/NAME.png. True for "close".
bool performScriptEvent(const ScriptEvent& e, const std::string& outputDirectory);

} // namespace device
