// Keeps the screen saver and display sleep off while the game runs, and puts back what was there.
#pragma once

namespace platform {

// Remembers whether the screen saver was allowed and holds it (and display sleep) off.
void HoldOffScreenSaver();
// Restores the state remembered by HoldOffScreenSaver; nothing when it was not called.
void RestoreScreenSaver();

}  // namespace platform
