#pragma once

#include "runtime/Vdisplay.h"

// The shell's display object: presents rectangles of the game's pixel buffer
// through the paint hand-shake, plays sounds and names the platform.
class Vscreen : public Vdisplay {
public:
    // Game thread: invalidates the rectangle (times the zoom: doubled in
    // double-size mode) and polls every 1 ms, at most 500 times, until the
    // window has painted.
    void repaint(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // Builds program directory + name + ".wav" and plays it; always true.
    bool playWave(Ref<String> name) override;
    // "PocketPC" on a Pocket PC, otherwise "Smartphone" (interned).
    Ref<String> platformName() override;
    // Ends the program at once (the main menu's exit, from the game thread):
    // the process ends without releasing anything the other threads use.
    void exitProgram(int32_t code) override;
};
