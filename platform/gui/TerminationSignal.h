// SIGTERM, SIGINT and SIGHUP as an event of the message loop: the signal
// handler only writes a byte to a pipe, the loop reads it and calls the
// handler on the main thread, where ending the run is safe.
#pragma once

#include <functional>

namespace diradev {

// Installs the handler (replacing an earlier one); null restores the
// default actions.
void OnTerminationSignal(std::function<void(int signal)> handler);

} // namespace diradev
