// Mouse cursors from ".cur" and ".ani" files. Animated cursors are stepped by the program itself
// (the window's event pump calls StepCursorAnimation), so a frame shows for its own rate.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win/win_types.h"
#include "platform/window/cursor_file.h"

namespace platform {

// Null when the file is missing or refused. The file may be loaded before the window exists.
HCURSOR LoadCursorFromFileA(std::string_view game_path);
// Shows `cursor` over the window (null: no cursor image) and returns the one shown before.
// Setting the cursor already shown keeps its animation running.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Frees a loaded cursor; one still shown is taken off first.
BOOL DestroyCursor(HCURSOR cursor);

// Moves the shown animated cursor to the step that `now_ms` falls in (ticks of GetTickMs).
void StepCursorAnimation(uint32_t now_ms);

// What a cursor holds and which of its frames is shown now (-1: no cursor shown).
const CursorImage* GetCursorImage(HCURSOR cursor);
int GetShownCursorFrame();

namespace cursor_state {
// The window module calls this before the video system goes away: SDL frees its cursors then.
void ReleaseSystemCursors();
}  // namespace cursor_state

}  // namespace platform
