#pragma once

#include "platform/headless/HeadlessBackend.h"
#if FERNHILL_WINDOW_BACKEND
#include "platform/sdl/SdlBackend.h"
#endif

// What the host around the program adds to a backend's options before the
// device starts: nothing for a desktop process (HostAdapterDesktop.cpp), the
// page's own services in a browser (platform/web/PageAdapter.cpp).
namespace device {

void adaptHeadless(HeadlessOptions& options);
#if FERNHILL_WINDOW_BACKEND
void adaptWindow(SdlOptions& options);
#endif

} // namespace device
