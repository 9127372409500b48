// SDL's video system, started once for the whole run: the desktop's mode, the main window, the
// graphics device and the message boxes all share the one start, and nothing stops it again. A
// driver that shows nothing on any screen (offscreen, dummy) runs only when SDL_VIDEODRIVER asks
// for it, so a client that cannot reach a display says so instead of running unseen.
#pragma once

#include <string>

namespace platform {

// True when video runs (started now or earlier). A start that failed is not tried again.
bool StartVideo();

// Why video could not start or the main window could not be made, in plain words; empty while
// nothing failed.
std::string VideoFailure();
void SetVideoFailure(std::string reason);

// True on the thread that started video: the only one that may make windows and take events.
bool OnVideoThread();

// True when no player can see what is drawn: video did not start, or its driver is the offscreen
// or dummy one.
bool VideoIsHeadless();

}  // namespace platform
