#include "platform/HostAdapter.h"

namespace device {

void adaptHeadless(HeadlessOptions&) { }
#if FERNHILL_WINDOW_BACKEND
void adaptWindow(SdlOptions&) { }
#endif

} // namespace device
