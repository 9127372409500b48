/*
 * Moves text between SDL's UTF-8 clipboard and strings in a code page, giving up early when SDL
 * video is not running.
 */
#include "platform/window/clipboard.h"

#include <SDL.h>

#include "platform/text/code_page.h"

namespace platform {

std::string GetClipboardText() {
    return GetClipboardText(text::ActiveCodePage());
}

std::string GetClipboardText(int code_page) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr) return {};
    std::string bytes = text::FromUtf8(utf8, code_page);
    // SDL allocated this buffer, so it must go back through SDL_free.
    SDL_free(utf8);
    return bytes;
}

bool SetClipboardText(std::string_view bytes) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text::ToUtf8(bytes).c_str()) == 0;
}

}  // namespace platform
