// The system clipboard's text, in the active code page.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Empty when the clipboard holds no text (or no window system runs).
std::string GetClipboardText();
// The same in the given code page.
std::string GetClipboardText(int code_page);
bool SetClipboardText(std::string_view bytes);

}  // namespace platform
