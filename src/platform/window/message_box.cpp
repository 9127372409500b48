/*
 * Routes message boxes and web addresses to a replaceable handler, with a built-in default for
 * each. MessageBoxA and OpenUrl copy the installed pointers under one mutex and call through them
 * after releasing it, so a handler can itself install another one or open a further box without
 * deadlock. The pointers are borrowed, not owned: whoever installs a handler keeps it alive until
 * it is replaced and calls already under way have returned.
 */
#include "platform/window/message_box.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/text/code_page.h"
#include "platform/window/drawn_message_box.h"
#include "platform/window/video.h"

extern char** environ;

namespace platform {
namespace {

class DrawnBoxHandler final : public MessageBoxHandler {
public:
    int Show(HWND owner, std::string_view text, std::string_view caption, UINT type) override {
        // VideoIsHeadless comes first because it may start video, and that start records the
        // thread OnVideoThread then compares with.
        if (!VideoIsHeadless() && OnVideoThread()) {
            DrawnMessageBox box(text, caption, type);
            // A zero answer falls through to standard error below, so the caller still gets a
            // button.
            if (int answer = box.Run(owner); answer != 0) return answer;
        }
        std::fprintf(stderr, "[%s] %s\n", text::ToUtf8(caption).c_str(), text::ToUtf8(text).c_str());
        // The low four bits select the buttons: a type of 0x24 masks to 4, which is MB_YESNO, and
        // answers IDYES.
        return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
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
MessageBoxLog g_box_log = nullptr;
UrlOpener* g_url_opener = nullptr;

}  // namespace

int MessageBoxA(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    static DrawnBoxHandler drawn_box;
    MessageBoxHandler* handler;
    MessageBoxLog log;
    {
        std::lock_guard lock(g_mutex);
        handler = g_box_handler ? g_box_handler : &drawn_box;
        log = g_box_log;
    }
    if (log != nullptr) log(caption, text);
    return handler->Show(owner, text, caption, type);
}

void SetMessageBoxHandler(MessageBoxHandler* handler) {
    std::lock_guard lock(g_mutex);
    g_box_handler = handler;
}

void SetMessageBoxLog(MessageBoxLog log) {
    std::lock_guard lock(g_mutex);
    g_box_log = log;
}

bool IsOpenableUrl(std::string_view url) {
    if (!(url.starts_with("http://") || url.starts_with("https://"))) return false;
    for (char c : url) {
        // Without the conversion, bytes above 0x7F would be negative where char is signed and be
        // refused as control characters.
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
