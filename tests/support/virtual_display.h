// A virtual X display (Xvfb) for tests of the real client's window: it starts its own server, moves
// the pointer, clicks and presses keys through the XTEST extension as a player's hands would, and
// reads back what the screen shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// A picture of the screen: 0xRRGGBB pixels, row by row from the top.
struct ScreenShot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // A compressed PNG of the picture; false when it cannot be written.
    bool SavePng(const std::filesystem::path& file) const;
};

class VirtualDisplay {
public:
    // Starts Xvfb with one screen of the size; `Ok` tells whether it came up (`error` says why not).
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Ok() const { return display_ != nullptr; }
    std::string error;
    // ":N", for the DISPLAY of the programs started on it.
    const std::string& Name() const { return name_; }

    // Whether a window of at least the size is mapped on the screen.
    bool HasWindow(int min_width, int min_height) const;

    void Move(int x, int y);
    void Click(int x, int y, bool double_click = false);
    // An X key symbol (XK_w ...), held down or let go.
    void Key(unsigned long keysym, bool down);
    void Tap(unsigned long keysym);
    // Types plain ASCII text key by key.
    void Type(const std::string& text);

    ScreenShot Capture() const;

private:
    void Flush() const;

    int pid_ = -1;
    std::string name_;
    void* display_ = nullptr;  // Display*
};

}  // namespace test_support
