// SDL input as the window's event queue gets it from a player: keys by SDL scancode, the mouse at
// window coordinates (button 1 the left one). The events wait in SDL's queue for the client's loop.
#pragma once

namespace test_support::sdl_input {

void Key(int nScancode, bool bDown);
void Button(int x, int y, bool bDown, int nButton = 1);
void Move(int x, int y);
// A left click at (x, y): the pointer moves there, presses and releases; `double_click` clicks
// twice at once, which the window reports as a double click.
void Click(int x, int y, bool double_click = false);
// A key pressed and released.
void Press(int nScancode);
// Text typed as the input method hands it over (UTF-8, at most 31 bytes).
void TypeText(const char* szText);
// The window gains the input focus, as when the player clicks into it: the polled mouse reads the
// buttons only then.
void FocusWindow();
// The player asks the window to close (SDL's quit request).
void Quit();

}  // namespace test_support::sdl_input
