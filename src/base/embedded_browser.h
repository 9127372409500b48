// The web page shown inside the client window: a child window hosting a browser object of the
// outside browser library. That library does not exist on this platform, so the client runs as it
// does when the library is missing; plain pages then go to the system browser instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/win/win_types.h"

inline constexpr const char* kBrowserLibraryName = "VYWeb.dll";
inline constexpr int kBrowserWidth = 565;
inline constexpr int kBrowserHeight = 635;

// The library's three exports, as the client calls them.
class BrowserLibrary {
public:
    virtual ~BrowserLibrary() = default;
    // Whether the library has the export "EmbedBrowserObject", "UnEmbedBrowserObject" or
    // "DisplayHTMLPage".
    virtual bool HasExport(const char* name) const = 0;
    virtual void EmbedBrowserObject(HWND child) = 0;
    virtual void UnEmbedBrowserObject(HWND child) = 0;
    virtual void DisplayHTMLPage(HWND child, const char* address, std::span<const uint8_t> post_data,
                                 const char* headers) = 0;
};

// Opens the library by file name; null when it cannot be loaded (always, by default). Tests
// install an opener of their own; an empty function restores the default.
using BrowserLibraryOpener = std::function<std::unique_ptr<BrowserLibrary>(const char* file_name)>;
void SetBrowserLibraryOpener(BrowserLibraryOpener opener);

// The application's browser: the library, its child window and the browser-shown flag.
class EmbeddedBrowser {
public:
    EmbeddedBrowser() = default;
    ~EmbeddedBrowser();
    EmbeddedBrowser(const EmbeddedBrowser&) = delete;
    EmbeddedBrowser& operator=(const EmbeddedBrowser&) = delete;

    // Loads the library and, when it loads, makes the hidden child window centred on a screen of
    // the given size and resolves the exports.
    void LoadBrowser(HWND app_window, int screen_width, int screen_height);
    // 1 when the page was requested inside the client, 0 when the browser is not available.
    int ShowWebPage(const char* address, const char* post, int show);
    int CloseBrowser();
    // The application window is closing: WM_CLOSE goes to the child window, which is forgotten.
    void CloseChildWindow();

    // Gives the focus back to the application window (the window module provides it).
    void SetFocusHook(std::function<void(HWND)> hook) { focus_hook_ = std::move(hook); }

    bool IsShown() const { return m_bBrowserShown; }
    int Width() const { return m_nBrowserWidth; }
    int Height() const { return m_nBrowserHeight; }
    HWND ChildWindow() const { return m_hBrowserWnd; }
    const RECT& ChildRect() const { return child_rect_; }
    bool ChildVisible() const { return child_visible_; }

private:
    void Unembed();

    std::unique_ptr<BrowserLibrary> m_hBrowserLib;
    HWND m_hBrowserWnd = nullptr;
    HWND m_hAppWnd = nullptr;
    bool m_bEmbedResolved = false;
    bool m_bUnembedResolved = false;
    bool m_bDisplayResolved = false;
    bool m_bBrowserShown = false;
    int m_nBrowserWidth = 0;
    int m_nBrowserHeight = 0;
    RECT child_rect_{};
    bool child_visible_ = false;
    std::function<void(HWND)> focus_hook_;
};
