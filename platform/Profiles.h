#pragma once

#include "platform/Platform.h"

#include <string>
#include <vector>

namespace device {

// One kind of device. The window rectangle is what the system gives a
// full-screen window; on a device with system bars it lies between the
// system's title bar above it and its soft-key bar below it, which the
// system draws. The frame buffer may be mounted sideways, in which case its
// memory rows run along the visible screen's columns.
struct Profile {
    const char* name;
    const char* description;
    const char16_t* platformType; // null: the query fails
    const char16_t* oemInfo; // null: the query fails
    int screenWidth; // as the user sees the screen
    int screenHeight;
    RECT windowRect;
    bool rawEscape; // the raw frame-buffer escape answers
    WORD formatCode; // what it answers
    WORD bitsPerPixel;
    int mounting; // 0, 90 or 270: how the frame buffer memory is turned
    DWORD orientation; // what the orientation query reports
    bool touchScreen; // a pen touches the screen; keypad devices have none
    bool systemBars; // the system's title bar above the window rectangle, its soft-key bar below
};

// The devices the host program can play, in the order --list-devices shows.
const std::vector<Profile>& profiles();
// Null when no profile has that name.
const Profile* findProfile(const std::string& name);

} // namespace device
