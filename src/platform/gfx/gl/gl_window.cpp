/*
 * Keeps one process-wide callback that maps an HWND to an SDL window, and passes window teardown
 * on to the GL device and context attributes to SDL.
 */
#include "platform/gfx/gl/gl_window.h"

#include <SDL.h>

#include <atomic>

#include "platform/gfx/gl/gl_device.h"

namespace platform::gfx {
namespace {
std::atomic<SdlWindowLookup> g_lookup{nullptr};
}

void SetSdlWindowLookup(SdlWindowLookup lookup) {
    g_lookup = lookup;
}

SDL_Window* LookUpSdlWindow(HWND hwnd) {
    // Loaded once into a local, so a concurrent SetSdlWindowLookup cannot clear the pointer
    // between the test and the call.
    SdlWindowLookup lookup = g_lookup.load();
    return lookup && hwnd ? lookup(hwnd) : nullptr;
}

void OnSdlWindowDestroying(SDL_Window* window) {
    gl::LeaveSdlWindow(window);
}

void PrepareSdlGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace platform::gfx
