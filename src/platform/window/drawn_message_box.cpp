/*
 * Builds a message box as a picture in memory and, on request, shows it in an SDL window and waits
 * for an answer. The constructor picks the buttons, Layout wraps the text and derives all sizes
 * from it, and Paint draws the result into pixels_, so these must run in that order. Keys and
 * clicks are turned into answers from the button list alone, where 0 means the box stays open. Run
 * only copies pixels_ to its window, feeds events to those handlers, and afterwards gives back the
 * GL context and the events it held for others.
 */
#include "platform/window/drawn_message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/system/termination_signals.h"
#include "platform/text/code_page.h"
#include "platform/text/gdi_text.h"
#include "platform/window/main_window.h"
#include "platform/window/sdl_window.h"

namespace platform {
namespace {

constexpr int kMargin = 16;
constexpr int kMaxTextWidth = 560;
constexpr int kMinWidth = 260;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;
constexpr int kLineGap = 3;
constexpr int kFontHeight = -14;  // em height in pixels
// Set in the font every desktop has after setup (fonts-dejavu-core); others fall back by name.
constexpr const char* kFontFace = "DejaVu Sans";

// The fills are 0x00RRGGBB words written straight into the pixels. The text colour is a COLORREF,
// which keeps red in the lowest byte, so the two kinds must not be swapped.
constexpr uint32_t kBackground = 0xF0F0F0;
constexpr uint32_t kButtonFace = 0xE1E1E1;
constexpr uint32_t kButtonBorder = 0xADADAD;
constexpr uint32_t kFocusBorder = 0x0078D7;
constexpr COLORREF kTextColour = RGB(0x1A, 0x1A, 0x1A);

// Falls back to "OK", which also serves IDOK itself.
const char* ButtonCaption(int answer) {
    switch (answer) {
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        case IDCANCEL:
            return "Cancel";
        default:
            return "OK";
    }
}

// A memory DC with the box's font; a DIB of the box's size once Attach is called.
class TextSurface {
public:
    TextSurface() {
        dc_ = text::CreateCompatibleDC(nullptr);
        font_ = text::CreateFontA(kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                  ANTIALIASED_QUALITY, 0, kFontFace);
        if (dc_ != nullptr && font_ != nullptr) text::SelectObject(dc_, font_);
    }
    // The DC goes first: a bitmap or font should not be deleted while it is still selected into a
    // DC.
    ~TextSurface() {
        if (dc_ != nullptr) text::DeleteDC(dc_);
        if (bitmap_ != nullptr) text::DeleteObject(bitmap_);
        if (font_ != nullptr) text::DeleteObject(font_);
    }
    TextSurface(const TextSurface&) = delete;
    TextSurface& operator=(const TextSurface&) = delete;

    // False when the DC or the font could not be made. Measure then gives 0 x 0 and Draw does
    // nothing, so layout still comes to an end without text.
    bool Ready() const { return dc_ != nullptr && font_ != nullptr; }

    SIZE Measure(std::string_view s) const {
        SIZE size{0, 0};
        if (Ready()) text::GetTextExtentPoint32A(dc_, s.data(), static_cast<int>(s.size()), &size);
        return size;
    }

    // Gives the surface a 32-bit bitmap and returns its pixels, or null on failure. The memory
    // belongs to the bitmap and dies with this object. Call it once per surface: a second call
    // would overwrite the handle that the destructor frees.
    uint32_t* Attach(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run from the top, the same order as the box's own
        // pixels.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = text::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ == nullptr) return nullptr;
        text::SelectObject(dc_, bitmap_);
        // Keeps the text from painting a background block over the buttons and the frame colour.
        text::SetBkMode(dc_, TRANSPARENT);
        text::SetTextColor(dc_, kTextColour);
        return static_cast<uint32_t*>(bits);
    }

    void Draw(int x, int y, std::string_view s) const {
        if (Ready()) text::TextOutA(dc_, x, y, s.data(), static_cast<int>(s.size()));
    }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

// The byte length of the character starting at `at`.
size_t CharLength(std::string_view s, size_t at) {
    // A lead byte counts as two bytes only if another byte follows. One at the very end counts as
    // one, so the caller never steps past the string.
    const int code_page = text::ActiveCodePage();
    if (at + 1 < s.size() && text::IsLeadByte(code_page, static_cast<uint8_t>(s[at]))) return 2;
    return 1;
}

// Cuts one paragraph into lines that fit `max_width`: at blanks where it can, inside a word only
// when the word alone is wider, and never inside a two-byte character.
void Wrap(const TextSurface& surface, std::string_view paragraph, int max_width,
          std::vector<std::string>& out) {
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
        size_t end = paragraph.find(' ', at);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(at, end - at);
        // The blank is put back only between words. Two blanks in a row give an empty word, which
        // adds one more blank, so inner spacing is kept, while blanks at the start of a line
        // vanish.
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (surface.Measure(candidate).cx <= max_width) {
            line = std::move(candidate);
        } else {
            // The word starts a new line. If it fits there alone, the loop below adds it whole,
            // and later words may join what is left in `line`.
            if (!line.empty()) out.push_back(line);
            line.clear();
            // A word wider than a line is cut where it no longer fits.
            size_t i = 0;
            while (i < word.size()) {
                const size_t n = CharLength(word, i);
                std::string longer = line + std::string(word.substr(i, n));
                // The test for an empty line guarantees progress: a character wider than max_width
                // is still placed, alone on its line. Without it the `continue` would retry the
                // same character forever.
                if (!line.empty() && surface.Measure(longer).cx > max_width) {
                    out.push_back(line);
                    line.clear();
                    continue;
                }
                line = std::move(longer);
                i += n;
            }
        }
        at = end + 1;
    }
    // Runs for an empty paragraph too, so a blank line in the text stays a blank line in the box.
    out.push_back(line);
}

// Fills a rectangle clipped to the picture. The height is not passed but derived from the pixel
// count, so `width` must be the row length the vector was sized with.
void FillRect(std::vector<uint32_t>& pixels, int width, int x, int y, int w, int h, uint32_t colour) {
    const int height = static_cast<int>(pixels.size()) / std::max(width, 1);
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row) {
        for (int col = std::max(x, 0); col < std::min(x + w, width); ++col)
            pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)] = colour;
    }
}

// The events a modal box's owner must not see. Key and button releases are left out on purpose of
// the list: Run hands them back, so the owner still learns that something held down when the box
// opened was let go.
bool IsInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
            return true;
        default:
            return false;
    }
}

// Gives 0 for kinds not listed, and SDL gives no window the id 0. Run therefore treats such
// events, text input among them, as not belonging to the box.
Uint32 WindowOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        default:
            return 0;
    }
}

}  // namespace

DrawnMessageBox::DrawnMessageBox(std::string_view text, std::string_view caption, UINT type)
    : caption_(caption) {
    // The low four bits choose the buttons; a style not listed here gets a single OK. Each branch
    // leaves at least one button, which the focus arithmetic and CloseAnswer rely on.
    switch (type & 0xF) {
        case MB_YESNO:
            buttons_ = {{IDYES, 0, 0, kButtonWidth, kButtonHeight},
                        {IDNO, 0, 0, kButtonWidth, kButtonHeight}};
            break;
        case MB_OKCANCEL:
            buttons_ = {{IDOK, 0, 0, kButtonWidth, kButtonHeight},
                        {IDCANCEL, 0, 0, kButtonWidth, kButtonHeight}};
            break;
        default:
            buttons_ = {{IDOK, 0, 0, kButtonWidth, kButtonHeight}};
            break;
    }
    Layout(text);
    Paint();
}

void DrawnMessageBox::Layout(std::string_view text) {
    TextSurface surface;
    size_t at = 0;
    // The `<=` lets the part after the last newline count even when it is empty: "a\n" gives the
    // lines "a" and "", and an empty text gives one empty line.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(at, end - at);
        // Text with Windows line ends splits at '\n' and would otherwise keep a '\r' on each line.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        Wrap(surface, paragraph, kMaxTextWidth, lines_);
        at = end + 1;
    }
    int text_width = 0;
    for (const std::string& line : lines_) text_width = std::max<int>(text_width, surface.Measure(line).cx);
    // "Ag" has both a tall letter and one that hangs below the baseline. The floor of 1 keeps the
    // height positive when nothing can be measured.
    line_height_ = std::max<int>(surface.Measure("Ag").cy, 1) + kLineGap;

    // Two buttons take 2 * (88 + 8) - 8 = 184 pixels, the last gap being dropped. With a short
    // text the box is then 260 wide, and the buttons start at (260 - 184) / 2 = 38 and 38 + 96 =
    // 134.
    const int row_width = static_cast<int>(buttons_.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    width_ = std::max({text_width + 2 * kMargin, row_width + 2 * kMargin, kMinWidth});
    const int text_height = static_cast<int>(lines_.size()) * line_height_;
    const int row_y = kMargin + text_height + kMargin;
    height_ = row_y + kButtonHeight + kMargin;
    int x = (width_ - row_width) / 2;
    for (Button& button : buttons_) {
        button.x = x;
        button.y = row_y;
        x += kButtonWidth + kButtonGap;
    }
}

void DrawnMessageBox::Paint() {
    // Redraws everything from the background up, so the old focus border needs no erasing.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), kBackground);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Button& b = buttons_[i];
        const uint32_t border = static_cast<int>(i) == focus_ ? kFocusBorder : kButtonBorder;
        // The border is a full rectangle in the border colour, with the face laid over it 2 pixels
        // further in on every side.
        FillRect(pixels_, width_, b.x, b.y, b.width, b.height, border);
        FillRect(pixels_, width_, b.x + 2, b.y + 2, b.width - 4, b.height - 4, kButtonFace);
    }
    // The text is set over the frame in the text module's own picture, then taken back.
    TextSurface surface;
    uint32_t* bits = surface.Ready() ? surface.Attach(width_, height_) : nullptr;
    // Without a text surface the box keeps its frame and buttons but shows no words.
    if (bits == nullptr) return;
    // One copy covers the picture because 32-bit rows carry no padding in either buffer.
    std::memcpy(bits, pixels_.data(), pixels_.size() * sizeof(uint32_t));
    int y = kMargin;
    for (const std::string& line : lines_) {
        surface.Draw(kMargin, y, line);
        y += line_height_;
    }
    for (const Button& b : buttons_) {
        const char* caption = ButtonCaption(b.answer);
        const SIZE size = surface.Measure(caption);
        surface.Draw(b.x + (b.width - size.cx) / 2, b.y + (b.height - size.cy) / 2, caption);
    }
    std::memcpy(pixels_.data(), bits, pixels_.size() * sizeof(uint32_t));
}

int DrawnMessageBox::OnKey(int sdl_key) {
    const int count = static_cast<int>(buttons_.size());
    switch (sdl_key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return buttons_[static_cast<size_t>(focus_)].answer;
        case SDLK_ESCAPE:
            return CloseAnswer();
        case SDLK_TAB:
        case SDLK_RIGHT:
            // Focus runs round in both directions. Going left adds count - 1 instead of
            // subtracting 1, so the remainder never turns negative: from 0 of two buttons, (0 + 2
            // - 1) % 2 = 1.
            focus_ = (focus_ + 1) % count;
            Paint();
            return 0;
        case SDLK_LEFT:
            focus_ = (focus_ + count - 1) % count;
            Paint();
            return 0;
        case SDLK_y:
        case SDLK_n:
            // The letter works only if the box has that button; on an OK box both letters do
            // nothing.
            for (const Button& b : buttons_) {
                if (b.answer == (sdl_key == SDLK_y ? IDYES : IDNO)) return b.answer;
            }
            return 0;
        default:
            return 0;
    }
}

int DrawnMessageBox::OnClick(int x, int y) const {
    // Left and top edges belong to the button, right and bottom ones do not.
    for (const Button& b : buttons_) {
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return b.answer;
    }
    return 0;
}

int DrawnMessageBox::CloseAnswer() const {
    // The last button is the declining one where there are two: No or Cancel. On a plain box it is
    // OK.
    return buttons_.back().answer;
}

int DrawnMessageBox::Run(HWND owner) {
    // Null when the handle is not the main window; the box is then centred by SDL and has no modal
    // parent.
    SDL_Window* main = SdlWindowOf(owner != nullptr ? owner : GetMainWindow());
    int position = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    if (main != nullptr) {
        const int display = SDL_GetWindowDisplayIndex(main);
        if (display >= 0) position = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    // X11 shows a plain picture without a renderer of its own; elsewhere SDL may make one for the
    // box, which takes the thread's GL context: the game's is made current again afterwards.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* gl_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext gl_context = SDL_GL_GetCurrentContext();

    const std::string title = text::ToUtf8(caption_);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), position, position, width_, height_, SDL_WINDOW_ALWAYS_ON_TOP);
    if (window == nullptr) return 0;
    if (main != nullptr) SDL_SetWindowModalFor(window, main);
    SDL_RaiseWindow(window);
    const Uint32 id = SDL_GetWindowID(window);

    // Copies the current pixels to the window. The picture surface borrows pixels_ instead of
    // copying it, so it is freed before Paint can refill the vector. The window's surface is
    // fetched anew each time, as SDL may replace it.
    auto show = [&] {
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (target == nullptr) return false;
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), width_, height_, 32,
                                                                  width_ * 4, SDL_PIXELFORMAT_RGB888);
        if (picture == nullptr) return false;
        SDL_BlitSurface(picture, nullptr, target, nullptr);
        SDL_FreeSurface(picture);
        return SDL_UpdateWindowSurface(window) == 0;
    };
    // A box that cannot be shown must not wait for an answer nobody can give.
    int answer = show() ? 0 : -1;

    // The owner takes no input while the box is up (as a modal box's owner); what else happened
    // meanwhile is handed back afterwards in its order.
    std::vector<SDL_Event> kept;
    while (answer == 0) {
        // Closing the client closes the box as its frame would; the pump then closes the window.
        if (TerminationRequested()) {
            answer = CloseAnswer();
            break;
        }
        SDL_Event e;
        // The 250 ms limit brings the loop back to the termination check even when no event
        // arrives.
        if (SDL_WaitEventTimeout(&e, 250) == 0) continue;
        if (WindowOf(e) != id) {
            if (!IsInput(e)) kept.push_back(e);
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                answer = CloseAnswer();
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                show();
        } else if (e.type == SDL_KEYDOWN) {
            // OnKey has already repainted the picture when the focus moves; only the window still
            // needs the new one.
            const int before = focus_;
            answer = OnKey(e.key.keysym.sym);
            if (focus_ != before) show();
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
            // A click answers when the left button is released over a button; elsewhere it gives 0
            // and the wait goes on.
            answer = OnClick(e.button.x, e.button.y);
        }
    }
    SDL_DestroyWindow(window);
    // Done after the box's window is gone, and skipped when the context never changed.
    if (gl_context != nullptr && SDL_GL_GetCurrentContext() != gl_context)
        SDL_GL_MakeCurrent(gl_window, gl_context);
    for (SDL_Event& e : kept) SDL_PushEvent(&e);
    // The -1 of a box that could not be shown becomes 0, which callers read as "no answer was
    // given".
    return answer < 0 ? 0 : answer;
}

}  // namespace platform
