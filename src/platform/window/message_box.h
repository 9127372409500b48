// Modal message boxes and opening web pages. Both go through a replaceable handler so that tests
// (and headless runs) never block: a test installs a recorder that answers.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/win_types.h"

namespace platform {

class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    // `text` and `caption` are in the active code page. Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int Show(HWND owner, std::string_view text, std::string_view caption, UINT type) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns true when the page was handed to a browser.
    virtual bool Open(std::string_view url) = 0;
};

// Shows a message box through the installed handler. The default draws the box itself (see
// drawn_message_box.h); where nobody can see it (no display, the offscreen or dummy driver, a thread
// other than the window's) it writes "[caption] text" to standard error and answers as Enter would.
// Every box is first handed to the box log, whichever handler answers it.
int MessageBoxA(HWND owner, std::string_view text, std::string_view caption, UINT type);
void SetMessageBoxHandler(MessageBoxHandler* handler);  // null restores the default

using MessageBoxLog = void (*)(std::string_view caption, std::string_view text);
void SetMessageBoxLog(MessageBoxLog log);  // null: boxes are not logged

// Opens an http:// or https:// address in the system browser; any other scheme, or text with
// control characters or blanks, is refused without starting anything.
bool OpenUrl(std::string_view url);
void SetUrlOpener(UrlOpener* opener);  // null restores the default
bool IsOpenableUrl(std::string_view url);

}  // namespace platform
