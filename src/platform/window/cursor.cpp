/*
 * Keeps loaded cursors as plain pixel images and makes SDL cursors from them when a frame is first
 * shown. g_cursors holds the live handles and is the test for a valid one. SetCursor notes the
 * start tick and shows the first step; StepCursorAnimation then turns elapsed time into a step and
 * its frame. ReleaseSystemCursors must run while SDL video is still up: it drops the SDL objects
 * but keeps the images, so a later window can show them again.
 */
#include "platform/window/cursor.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/fs/path_resolver.h"
#include "platform/system/system.h"

struct HCURSOR__ {
    platform::CursorImage image;
    std::vector<SDL_Cursor*> system;  // per frame, made when first shown; null where SDL has none
    // Tells "not made yet" from "SDL could not make it", so a failed frame is not retried each
    // time it comes round.
    std::vector<bool> tried;
};

namespace platform {
namespace {

std::unordered_set<HCURSOR> g_cursors;
HCURSOR g_current = nullptr;
uint32_t g_start_ms = 0;
int g_shown_frame = -1;
SDL_Cursor* g_blank = nullptr;

SDL_Cursor* MakeSystemCursor(const CursorFrame& frame) {
    // The surface borrows frame.pixels without copying, so it must not outlive the frame. The
    // pitch is in bytes: 32 pixels make 128.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.pixels.data()), frame.width,
                                           frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    // The hotspot comes unchecked from the file and SDL refuses one outside the image; 40 in a
    // 32-pixel cursor becomes 31.
    int hx = std::clamp(frame.hotspot_x, 0, frame.width - 1);
    int hy = std::clamp(frame.hotspot_y, 0, frame.height - 1);
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hx, hy);
    SDL_FreeSurface(surface);
    return cursor;
}

void ShowFrame(int frame) {
    g_shown_frame = frame;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (g_current == nullptr) {
        // SDL_SetCursor(nullptr) merely redraws the current cursor, so showing none takes a real,
        // fully transparent one.
        if (g_blank == nullptr) {
            CursorFrame empty{1, 1, 0, 0, {0}};
            g_blank = MakeSystemCursor(empty);
        }
        if (g_blank) SDL_SetCursor(g_blank);
        return;
    }
    auto index = static_cast<size_t>(frame);
    if (!g_current->tried[index]) {
        g_current->tried[index] = true;
        g_current->system[index] = MakeSystemCursor(g_current->image.frames[index]);
    }
    if (g_current->system[index]) SDL_SetCursor(g_current->system[index]);
}

// The step of an animation that `elapsed_ms` falls in; steps of 0 jiffies last one.
size_t StepAt(const CursorImage& image, uint32_t elapsed_ms) {
    const size_t steps = image.step_frames.size();
    // Also keeps an empty list from reaching the modulo below with a cycle of 0.
    if (steps <= 1) return 0;
    uint64_t cycle = 0;
    for (uint32_t j : image.step_jiffies) cycle += std::max<uint32_t>(j, 1);
    // A jiffy is 1/60 second. With steps of 10 and 20 jiffies, 700 ms is jiffy 42, 12 into the
    // second cycle, which falls in step 1.
    uint64_t jiffy = (uint64_t{elapsed_ms} * 60 / 1000) % cycle;
    for (size_t i = 0; i < steps; ++i) {
        uint64_t length = std::max<uint32_t>(image.step_jiffies[i], 1);
        if (jiffy < length) return i;
        jiffy -= length;
    }
    return steps - 1;
}

}  // namespace

HCURSOR LoadCursorFromFileA(std::string_view game_path) {
    std::vector<uint8_t> bytes;
    if (!fs::ReadFile(game_path, bytes, kMaxCursorFileBytes)) return nullptr;
    std::optional<CursorImage> image = ReadCursorFile(bytes);
    if (!image) return nullptr;
    auto* cursor = new HCURSOR__{std::move(*image), {}, {}};
    cursor->system.assign(cursor->image.frames.size(), nullptr);
    cursor->tried.assign(cursor->image.frames.size(), false);
    g_cursors.insert(cursor);
    return cursor;
}

HCURSOR SetCursor(HCURSOR cursor) {
    // A destroyed or foreign handle is turned away before it is dereferenced.
    if (cursor != nullptr && g_cursors.count(cursor) == 0) return g_current;
    HCURSOR previous = g_current;
    if (cursor == g_current && g_shown_frame >= 0) return previous;
    g_current = cursor;
    g_start_ms = GetTickMs();
    ShowFrame(cursor ? static_cast<int>(cursor->image.step_frames[0]) : 0);
    if (cursor == nullptr) g_shown_frame = -1;
    return previous;
}

HCURSOR GetCursor() {
    return g_current;
}

BOOL DestroyCursor(HCURSOR cursor) {
    if (cursor == nullptr || g_cursors.count(cursor) == 0) return FALSE;
    // Taken off first so that neither g_current nor SDL is left with a freed cursor.
    if (cursor == g_current) SetCursor(nullptr);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        for (SDL_Cursor* c : cursor->system)
            if (c) SDL_FreeCursor(c);
    }
    g_cursors.erase(cursor);
    delete cursor;
    return TRUE;
}

void StepCursorAnimation(uint32_t now_ms) {
    if (g_current == nullptr) return;
    const CursorImage& image = g_current->image;
    // Unsigned subtraction survives the tick counter wrapping: start 0xFFFFFFF0 and now 0x10 give
    // 32 ms.
    int frame = static_cast<int>(image.step_frames[StepAt(image, now_ms - g_start_ms)]);
    if (frame != g_shown_frame) ShowFrame(frame);
}

const CursorImage* GetCursorImage(HCURSOR cursor) {
    // The pointer is into the cursor itself and dies with DestroyCursor.
    return cursor != nullptr && g_cursors.count(cursor) != 0 ? &cursor->image : nullptr;
}

int GetShownCursorFrame() {
    return g_shown_frame;
}

namespace cursor_state {

void ReleaseSystemCursors() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (HCURSOR cursor : g_cursors) {
        for (size_t i = 0; i < cursor->system.size(); ++i) {
            if (cursor->system[i]) SDL_FreeCursor(cursor->system[i]);
            cursor->system[i] = nullptr;
            cursor->tried[i] = false;
        }
    }
    if (g_blank) SDL_FreeCursor(g_blank);
    g_blank = nullptr;
    // The next window shows the current cursor again.
    g_shown_frame = -1;
}

}  // namespace cursor_state
}  // namespace platform
