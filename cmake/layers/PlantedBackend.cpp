// A shell file that reaches past the device services' list into the device
// core and a backend: the layer check, run on this file as if it lay in
// shell/, must reject both includes.
#include "platform/Platform.h"

#include "platform/Device.h"
#include "platform/headless/Scheduler.h"
