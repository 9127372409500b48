// The message box the client draws itself: its text set in its picture by the client's own text
// module, wrapped to its width without losing or cutting a character, and its answers to keys,
// clicks and its frame; and the box's own window (SDL offscreen) answering an event.
#include "platform/window/drawn_message_box.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/code_page.h"
#include "platform/window/video.h"

namespace {

using platform::DrawnMessageBox;

// Pixels darker than mid grey: the text's and nothing else's (the frame is light).
int DarkPixels(const DrawnMessageBox& box, int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < box.Width(); ++x) {
            const uint32_t p = box.Pixels()[static_cast<size_t>(y * box.Width() + x)];
            if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) ++dark;
        }
    }
    return dark;
}

TEST(DrawnMessageBox, AnswersKeysClicksAndItsFrame) {
    const struct {
        const char* name;
        UINT type;
        std::vector<int> keys;  // the last one answers
        int answer;
    } cases[] = {
        {"Enter presses the first", MB_YESNO, {SDLK_RETURN}, IDYES},
        {"Escape is the last", MB_YESNO, {SDLK_ESCAPE}, IDNO},
        {"Tab moves on", MB_YESNO, {SDLK_TAB, SDLK_RETURN}, IDNO},
        {"Left wraps round", MB_OKCANCEL, {SDLK_LEFT, SDLK_SPACE}, IDCANCEL},
        {"N answers no", MB_YESNO, {SDLK_n}, IDNO},
        {"Y answers yes", MB_YESNO, {SDLK_y}, IDYES},
        {"N is no key of an OK box", MB_OK, {SDLK_n, SDLK_ESCAPE}, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnMessageBox box("Question?", "Caption", c.type);
        for (size_t i = 0; i + 1 < c.keys.size(); ++i) EXPECT_EQ(box.OnKey(c.keys[i]), 0);
        EXPECT_EQ(box.OnKey(c.keys.back()), c.answer);
    }

    DrawnMessageBox box("Question?", "Caption", MB_YESNO);
    ASSERT_EQ(box.Buttons().size(), 2u);
    const DrawnMessageBox::Button& no = box.Buttons()[1];
    EXPECT_EQ(box.OnClick(no.x + 1, no.y + 1), IDNO);
    EXPECT_EQ(box.OnClick(no.x + no.width, no.y), 0);
    EXPECT_EQ(box.OnClick(1, 1), 0);
    EXPECT_EQ(box.CloseAnswer(), IDNO);
    EXPECT_EQ(DrawnMessageBox("Done", "", MB_OK).CloseAnswer(), IDOK);
}

TEST(DrawnMessageBox, ItsTextIsSetInItsPictureAndWrappedWhole) {
    DrawnMessageBox small("connect error :10061 -1", "ERROR", MB_OK);
    ASSERT_EQ(small.Lines().size(), 1u);
    const DrawnMessageBox::Button& ok = small.Buttons()[0];
    // Glyphs in the text's band and on the button, none in the margin between.
    EXPECT_GT(DarkPixels(small, 0, ok.y), 40);
    EXPECT_GT(DarkPixels(small, ok.y, ok.y + ok.height), 10);
    EXPECT_EQ(DarkPixels(small, 0, 10), 0);

    std::string words;
    for (int i = 0; i < 60; ++i) words += (i == 0 ? "" : " ") + std::string("word") + std::to_string(i);
    DrawnMessageBox wide(words + "\nSecond paragraph", "", MB_OK);
    EXPECT_GT(wide.Lines().size(), 2u);
    EXPECT_LE(wide.Width(), 600);
    EXPECT_EQ(wide.Lines().back(), "Second paragraph");
    std::string joined;
    for (size_t i = 0; i + 1 < wide.Lines().size(); ++i) joined += (i == 0 ? "" : " ") + wide.Lines()[i];
    EXPECT_EQ(joined, words);

    // A text without blanks in a two-byte code page is cut between its characters.
    platform::text::SetActiveCodePage(949);
    std::string hangul;
    for (int i = 0; i < 150; ++i) hangul += "\xB0\xA1";
    DrawnMessageBox korean(hangul, "", MB_OK);
    platform::text::SetActiveCodePage(1252);
    ASSERT_GT(korean.Lines().size(), 1u);
    std::string rejoined;
    for (const std::string& line : korean.Lines()) {
        EXPECT_EQ(line.size() % 2, 0u) << line.size();
        rejoined += line;
    }
    EXPECT_EQ(rejoined, hangul);
}

// The box's window takes the events of its own id; what came for others is handed back after it.
TEST(DrawnMessageBox, ItsWindowAnswersItsOwnEventsAndGivesBackTheOthers) {
    ASSERT_TRUE(platform::StartVideo());
    // A plain picture, as on a desktop's X server: no renderer (and no GL context) for the box.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Window ids are handed out in order: the box's window is the one after this one.
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(probe, nullptr);
    const Uint32 next = SDL_GetWindowID(probe) + 1;
    SDL_DestroyWindow(probe);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = next;
    key.key.keysym.sym = SDLK_TAB;
    SDL_PushEvent(&key);
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);

    DrawnMessageBox box("Leave the game?", "Quit", MB_YESNO);
    EXPECT_EQ(box.Run(nullptr), IDNO);
    EXPECT_EQ(SDL_HasEvent(SDL_QUIT), SDL_TRUE);
    EXPECT_EQ(SDL_HasEvent(SDL_KEYDOWN), SDL_FALSE);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
