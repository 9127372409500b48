/*
 * Starts an Xvfb server as a child process and drives it over one Xlib connection. The constructor
 * spawns the server, learns its display number from a pipe and connects; the destructor undoes
 * this in reverse. Input goes out as XTEST events, each followed by a sync and, for clicks and
 * taps, by pauses; window checks and captures read the root window. The connection pointer is the
 * shared state: it stays null after a failed start, and then no input is sent and captures come
 * back empty.
 */
#include "support/virtual_display.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "support/writers.h"

extern char** environ;

namespace test_support {
namespace {

Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The PNG writer's output callback: `context` is SavePng's vector, and each piece is appended, so
// the bytes keep the order of the calls.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool ScreenShot::SavePng(const std::filesystem::path& file) const {
    if (width == 0 || height == 0) return false;
    std::vector<uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    // 0x123456 becomes the bytes 0x12, 0x34, 0x56; each cast drops the higher bits.
    for (uint32_t p : pixels) {
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
    }
    std::vector<uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, width, height, 3, rgb.data(), width * 3) == 0) return false;
    return WriteFileBytes(file.parent_path(), file.filename().string(), png);
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    int fds[2];
    // Close-on-exec keeps both ends out of other programs this process starts; the spawn action
    // below lifts it for the server's write end alone.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "no pipe for the display number";
        return;
    }
    // The server tells the display it took on the pipe; its own standard error stays quiet.
    const std::string displayfd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // With -displayfd the server picks a free number itself, so displays running side by side do
    // not clash; -noreset keeps its state when the last client leaves.
    std::vector<std::string> args = {"Xvfb",      "-displayfd", displayfd,  "-screen",    "0",    screen,
                                     "-nolisten", "tcp",        "-noreset", "+extension", "XTEST"};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end stays open in the child (dup onto itself clears close-on-exec).
    posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        error = "Xvfb cannot be started (is the xvfb package installed?)";
        return;
    }
    // From here the destructor has a process to stop, even when a later step fails.
    pid_ = pid;
    // A loaded machine can take a while to bring a server up.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Our copy of the write end is closed, so a server that dies ends the loop by end-of-file. The
    // 60 seconds count anew for each byte; "105" and a newline give display 105.
    while (::poll(&p, 1, 60000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        error = "Xvfb did not start";
        return;
    }
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
        error = "the display " + name_ + " cannot be opened";
        return;
    }
    int event = 0, err = 0, major = 0, minor = 0;
    // Closing and clearing the connection makes Ok false; the server itself runs on until the
    // destructor.
    if (!XTestQueryExtension(Dpy(display_), &event, &err, &major, &minor)) {
        error = "the display has no XTEST extension";
        XCloseDisplay(Dpy(display_));
        display_ = nullptr;
    }
}

VirtualDisplay::~VirtualDisplay() {
    // The connection goes first: Xlib ends the whole process by default when its server vanishes
    // under it.
    if (display_ != nullptr) XCloseDisplay(Dpy(display_));
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        // Up to 500 waits of 10 ms, about five seconds, for the server to leave by itself; waitpid
        // answers 0 while it still runs.
        for (int i = 0; i < 500 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) Pause(10);
        // A server already reaped gives -1 here, so only one still running is killed and then
        // waited for.
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
    }
}

bool VirtualDisplay::HasWindow(int min_width, int min_height) const {
    if (display_ == nullptr) return false;
    Display* d = Dpy(display_);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Lists only the root's direct children; the array belongs to us and is freed below.
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable &&
            a.width >= min_width && a.height >= min_height)
            found = true;
    }
    if (children != nullptr) XFree(children);
    return found;
}

void VirtualDisplay::Flush() const {
    // Waits until the server has handled the requests, not just until they are sent; False keeps
    // queued events. Callers check the connection first.
    XSync(Dpy(display_), False);
}

void VirtualDisplay::Move(int x, int y) {
    if (display_ == nullptr) return;
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event happens at
    // once.
    XTestFakeMotionEvent(Dpy(display_), 0, x, y, CurrentTime);
    Flush();
}

void VirtualDisplay::Click(int x, int y, bool double_click) {
    if (display_ == nullptr) return;
    Move(x, y);
    // The client takes the pointer's place with the frame before the button.
    Pause(100);
    // In a double click the second press follows the first by about 90 ms: 30 held, 60 released.
    for (int i = 0; i < (double_click ? 2 : 1); ++i) {
        XTestFakeButtonEvent(Dpy(display_), 1, True, CurrentTime);
        Flush();
        Pause(30);
        XTestFakeButtonEvent(Dpy(display_), 1, False, CurrentTime);
        Flush();
        Pause(double_click ? 60 : 30);
    }
}

void VirtualDisplay::Key(unsigned long keysym, bool down) {
    if (display_ == nullptr) return;
    const KeyCode code = XKeysymToKeycode(Dpy(display_), keysym);
    // Code 0 means that no key of the server's layout carries the symbol.
    if (code == 0) return;
    XTestFakeKeyEvent(Dpy(display_), code, down ? True : False, CurrentTime);
    Flush();
}

void VirtualDisplay::Tap(unsigned long keysym) {
    Key(keysym, true);
    Pause(40);
    Key(keysym, false);
    Pause(40);
}

void VirtualDisplay::Type(const std::string& text) {
    for (char c : text) {
        // A key code names a key, not a character: 'A' and 'a' share one, so capitals need Shift
        // held around the tap.
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper) Key(XK_Shift_L, true);
        const char name[2] = {c, 0};
        // Letters and digits are their own symbol names; the space's name is a word, so it has its
        // own case.
        KeySym sym = c == ' ' ? XK_space : XStringToKeysym(name);
        if (sym != NoSymbol) Tap(sym);
        if (upper) Key(XK_Shift_L, false);
    }
}

ScreenShot VirtualDisplay::Capture() const {
    ScreenShot shot;
    if (display_ == nullptr) return shot;
    Display* d = Dpy(display_);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    // The root's image takes in the windows shown on it.
    XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return shot;
    shot.width = a.width;
    shot.height = a.height;
    shot.pixels.resize(static_cast<size_t>(a.width) * a.height);
    // XGetPixel deals with the image's byte order and row padding; the mask clears everything
    // above the 24 colour bits.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            shot.pixels[static_cast<size_t>(y) * a.width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return shot;
}

}  // namespace test_support
