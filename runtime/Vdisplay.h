#pragma once

#include "runtime/Array.h"
#include "runtime/Files.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <cstdint>

// The display object: the game's one gateway to the device. The game code
// sees only this interface; the shell supplies the implementation that
// paints, plays sounds and knows the platform.
class Vdisplay : public Object {
public:
    // Asks the window to repaint this rectangle of the game's pixel buffer
    // (game pixels, right and bottom exclusive) and waits until it has, for
    // at most about 500 ms. Game thread only.
    virtual void repaint(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Plays the sound file name + ".wav" of the program directory. The shell's
    // player always reports success.
    virtual bool playWave(Ref<String> name) = 0;
    // "PocketPC" on a touch-screen device, otherwise "Smartphone".
    virtual Ref<String> platformName() = 0;
    // Ends the program at once with this exit code (the main menu's exit),
    // from the game thread; the globals are not released.
    virtual void exitProgram(int32_t code) = 0;

    // The whole-file operations of the program directory.
    bool readFile(Ref<String> name, ByteArray a) { return ::readFile(name, a); }
    bool writeFile(Ref<String> name, const ByteArray& a) { return ::writeFile(name, a); }
    void removeTemporaryFile(Ref<String> name) { ::removeTemporaryFile(name); }
};
