// The message box the client draws itself: its own window, its text set with the client's own
// FreeType text (no X core fonts, no toolkit), one to two buttons. The picture and the answers are
// kept apart from the window so that they can be checked without a display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"

namespace platform {

class DrawnMessageBox {
public:
    // `text` and `caption` are in the active code page; `type` as for MessageBoxA (MB_OK,
    // MB_OKCANCEL, MB_YESNO; the icon bits are not drawn).
    DrawnMessageBox(std::string_view text, std::string_view caption, UINT type);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // 0x00RRGGBB, rows from the top, Width() pixels each.
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    // The text as it was set, a line each.
    const std::vector<std::string>& Lines() const { return lines_; }

    struct Button {
        int answer;  // IDOK, IDCANCEL, IDYES or IDNO
        int x, y, width, height;
    };
    const std::vector<Button>& Buttons() const { return buttons_; }

    // The answer a key (an SDL key code) or a click gives; 0 while the box stays. Enter and Space
    // press the focused button, Escape the last one, Tab and the arrows move the focus, Y and N
    // answer a yes/no box.
    int OnKey(int sdl_key);
    int OnClick(int x, int y) const;
    // The answer when the box's window is closed by its frame.
    int CloseAnswer() const;

    // Shows the box in its own window over `owner` and waits for the answer. 0 when no window can
    // be made (the caller then answers without it).
    int Run(HWND owner);

private:
    void Layout(std::string_view text);
    void Paint();

    std::string caption_;
    std::vector<std::string> lines_;
    std::vector<Button> buttons_;
    int focus_ = 0;
    int width_ = 0;
    int height_ = 0;
    int line_height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace platform
