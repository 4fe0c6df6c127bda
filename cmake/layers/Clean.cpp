// A shell file with the includes its layer allows: the shell's own headers,
// the layers below it and the device services' list. The layer check, run on
// this file as if it lay in shell/, accepts it.
#include "shell/Globals.h"

#include "platform/Platform.h"
#include "runtime/Ref.h"
#include "sprites/Viewport.h"

#include <cstdint>
