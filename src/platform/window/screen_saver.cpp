/*
 * Pairs one hold with one restore through a flag, so a repeated hold cannot overwrite the
 * remembered setting with the disabled state the first one caused.
 */
#include "platform/window/screen_saver.h"

#include <SDL.h>

namespace platform {
namespace {

bool g_held = false;
bool g_was_enabled = true;

}  // namespace

void HoldOffScreenSaver() {
    if (g_held) return;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    g_was_enabled = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    SDL_DisableScreenSaver();
    g_held = true;
}

void RestoreScreenSaver() {
    if (!g_held) return;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && g_was_enabled) SDL_EnableScreenSaver();
    g_held = false;
}

}  // namespace platform
