/*
 * Makes one attempt to start SDL video and keeps its outcome: the thread that owns video, or the
 * reason it failed. The other functions read that state under the same mutex. VideoIsHeadless
 * starts video itself when needed and must run without the mutex held, since StartVideo takes it
 * and it is not recursive.
 */
#include "platform/window/video.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

namespace platform {
namespace {

std::mutex g_mutex;
bool g_tried = false;
std::string g_failure;
std::thread::id g_video_thread;
bool g_video_thread_known = false;

// Needs g_mutex held. The first thread noted stays, so later StartVideo calls from other threads
// do not change it.
void NoteVideoThread() {
    if (g_video_thread_known) return;
    g_video_thread = std::this_thread::get_id();
    g_video_thread_known = true;
}

bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
}

// Every driver SDL knows that draws on a real screen, in SDL's own order of preference. Left to
// itself SDL falls back to its offscreen driver when no display answers.
std::string ScreenDrivers() {
    std::string list;
    const int count = SDL_GetNumVideoDrivers();
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetVideoDriver(i);
        // With x11, wayland and offscreen built in, the list becomes "x11,wayland".
        if (name == nullptr || ShowsNothing(name)) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

std::string StartFailure() {
    std::string sdl = SDL_GetError();
    if (Unset("SDL_VIDEODRIVER") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY"))
        return "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)";
    return "the display cannot be reached (" + (sdl.empty() ? std::string("no video driver starts") : sdl) +
           ")";
}

}  // namespace

bool StartVideo() {
    std::lock_guard lock(g_mutex);
    // Tested before g_tried, so video that other code brought up after a failed attempt still
    // counts as running.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        NoteVideoThread();
        return true;
    }
    if (g_tried) return false;
    g_tried = true;
    // The override priority outranks the environment, so the list is set only when the user has
    // not chosen a driver through SDL_VIDEODRIVER.
    if (Unset("SDL_VIDEODRIVER")) {
        const std::string drivers = ScreenDrivers();
        // An empty list would let SDL choose again, offscreen included: name one that fails instead.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str(),
                                SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        NoteVideoThread();
        return true;
    }
    // Read right after the failed start, before another SDL call can replace the error text.
    g_failure = StartFailure();
    return false;
}

std::string VideoFailure() {
    std::lock_guard lock(g_mutex);
    return g_failure;
}

void SetVideoFailure(std::string reason) {
    std::lock_guard lock(g_mutex);
    g_failure = std::move(reason);
}

bool OnVideoThread() {
    std::lock_guard lock(g_mutex);
    return g_video_thread_known && g_video_thread == std::this_thread::get_id();
}

bool VideoIsHeadless() {
    if (!StartVideo()) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || ShowsNothing(driver);
}

}  // namespace platform
