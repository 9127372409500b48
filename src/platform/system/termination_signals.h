// SIGINT and SIGTERM are the player's "close the client" on Linux. They are caught from the very
// start of the program, so a request that comes while the client is still starting is kept until
// its message pump runs, which then turns it into the window's close request.
#pragma once

namespace platform {

// Installs the handlers; call once, first thing in main.
void CatchTerminationSignals();

// True once for each termination request that came since the last call.
bool TakeTerminationRequest();
// True while a request waits to be taken (a modal loop ends on it and leaves it for the pump).
bool TerminationRequested();

}  // namespace platform
