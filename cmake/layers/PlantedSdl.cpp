// A file of the window backend that reaches into the headless backend: the
// layer check, run on this file as if it lay in platform/sdl/, must reject
// the include, while the platform core's header is allowed.
#include "platform/Backend.h"

#include "platform/headless/HeadlessBackend.h"
