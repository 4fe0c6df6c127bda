#pragma once

// The device's message queue: posted messages in order, then the quit
// message, then a paint for a window with an update pending; the state of
// the keys as the queue has delivered them; and the default handling of a
// message (DefWindowProcW).
namespace device {

// Empties the queue and forgets the key state (device start-up and tests).
void resetMessages();

} // namespace device
