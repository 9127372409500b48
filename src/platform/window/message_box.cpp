#include "platform/window/message_box.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/text/code_page.h"

extern char** environ;

namespace platform {
namespace {

class SdlMessageBox final : public MessageBoxHandler {
public:
    int Show(HWND, std::string_view text, std::string_view caption, UINT type) override {
        std::string utf8_text = text::ToUtf8(text);
        std::string utf8_caption = text::ToUtf8(caption);
        const char* driver = SDL_GetCurrentVideoDriver();
        bool headless = driver == nullptr || std::string_view(driver) == "offscreen" ||
                        std::string_view(driver) == "dummy";
        if (headless) {
            std::fprintf(stderr, "[%s] %s\n", utf8_caption.c_str(), utf8_text.c_str());
            return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
        }
        SDL_MessageBoxButtonData buttons[2]{};
        int count = 1;
        if ((type & 0xF) == MB_YESNO) {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
            buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
            count = 2;
        } else if ((type & 0xF) == MB_OKCANCEL) {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
            buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
            count = 2;
        } else {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                          IDOK, "OK"};
        }
        SDL_MessageBoxData data{};
        data.flags = (type & 0xF0) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        data.title = utf8_caption.c_str();
        data.message = utf8_text.c_str();
        data.numbuttons = count;
        data.buttons = buttons;
        int pressed = IDOK;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            std::fprintf(stderr, "[%s] %s\n", utf8_caption.c_str(), utf8_text.c_str());
            return buttons[0].buttonid;
        }
        return pressed;
    }
};

class XdgUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override {
        // The address goes to the browser launcher as one argument, never through a shell.
        std::string arg(url);
        char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
        // Reap it in the background so no zombie stays.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
        return true;
    }
};

std::mutex g_mutex;
MessageBoxHandler* g_box_handler = nullptr;
UrlOpener* g_url_opener = nullptr;

}  // namespace

int MessageBoxA(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    static SdlMessageBox sdl_box;
    MessageBoxHandler* handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_box_handler ? g_box_handler : &sdl_box;
    }
    return handler->Show(owner, text, caption, type);
}

void SetMessageBoxHandler(MessageBoxHandler* handler) {
    std::lock_guard lock(g_mutex);
    g_box_handler = handler;
}

bool IsOpenableUrl(std::string_view url) {
    if (!(url.starts_with("http://") || url.starts_with("https://"))) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return url.size() > 8;
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) return false;
    static XdgUrlOpener xdg;
    UrlOpener* opener;
    {
        std::lock_guard lock(g_mutex);
        opener = g_url_opener ? g_url_opener : &xdg;
    }
    return opener->Open(url);
}

void SetUrlOpener(UrlOpener* opener) {
    std::lock_guard lock(g_mutex);
    g_url_opener = opener;
}

}  // namespace platform
