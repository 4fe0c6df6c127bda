#pragma once

#include "platform/Platform.h"

#include <cstdint>

// The program's module and what the device hands out from its resources:
// strings, icons and accelerator tables, as the program's table lists them
// (StartOptions::resources), and the stock objects.
struct PlatformModule {
    int unused;
};
struct PlatformIcon {
    const ResourceIcon* resource;
};
struct PlatformAccel {
    const ResourceAccelerators* resource;
};
struct PlatformGdiObject {
    uint32_t color;
};
