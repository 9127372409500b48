#include "base/embedded_browser.h"

#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/window/message_box.h"
#include "platform/window/message_queue.h"

namespace {

std::mutex g_opener_mutex;
BrowserLibraryOpener g_opener;

std::unique_ptr<BrowserLibrary> OpenBrowserLibrary(const char* file_name) {
    BrowserLibraryOpener opener;
    {
        std::lock_guard lock(g_opener_mutex);
        opener = g_opener;
    }
    return opener ? opener(file_name) : nullptr;
}

const char kPostHeaders[] = "Content-Type: application/x-www-form-urlencoded\r\n";

}  // namespace

void SetBrowserLibraryOpener(BrowserLibraryOpener opener) {
    std::lock_guard lock(g_opener_mutex);
    g_opener = std::move(opener);
}

EmbeddedBrowser::~EmbeddedBrowser() {
    if (m_hBrowserWnd != nullptr) platform::DestroyMessageWindow(m_hBrowserWnd);
}

void EmbeddedBrowser::LoadBrowser(HWND app_window, int screen_width, int screen_height) {
    m_hAppWnd = app_window;
    if (!m_hBrowserLib) m_hBrowserLib = OpenBrowserLibrary(kBrowserLibraryName);
    if (!m_hBrowserLib) return;
    m_nBrowserWidth = kBrowserWidth;
    m_nBrowserHeight = kBrowserHeight;
    if (m_hBrowserWnd == nullptr) {
        m_hBrowserWnd = platform::CreateMessageWindow(platform::DefWindowProc);
        LONG x = screen_width / 2 - 282;
        LONG y = screen_height / 2 - 317;
        child_rect_ = {x, y, x + kBrowserWidth, y + kBrowserHeight};
        child_visible_ = false;
    }
    if (!m_bEmbedResolved) m_bEmbedResolved = m_hBrowserLib->HasExport("EmbedBrowserObject");
    if (!m_bUnembedResolved) m_bUnembedResolved = m_hBrowserLib->HasExport("UnEmbedBrowserObject");
    if (!m_bDisplayResolved) m_bDisplayResolved = m_hBrowserLib->HasExport("DisplayHTMLPage");
}

void EmbeddedBrowser::Unembed() {
    m_hBrowserLib->UnEmbedBrowserObject(m_hBrowserWnd);
    child_visible_ = false;
    if (focus_hook_) focus_hook_(m_hAppWnd);
    m_bBrowserShown = false;
}

int EmbeddedBrowser::ShowWebPage(const char* address, const char* post, int show) {
    if (m_hBrowserWnd == nullptr) {
        // Without the library a plain page (no post data, no query that could carry the account)
        // opens in the system browser; nothing is shown inside the client.
        std::string_view url = address != nullptr ? address : "";
        bool plain = (post == nullptr || post[0] == '\0') && url.find('?') == std::string_view::npos;
        if (plain && platform::IsOpenableUrl(url)) platform::OpenUrl(url);
        return 0;
    }
    if (m_bBrowserShown && m_bUnembedResolved) Unembed();
    if (!m_bEmbedResolved || !m_bUnembedResolved || !m_bDisplayResolved) return 0;
    const char* text = post != nullptr ? post : "";
    std::span<const uint8_t> post_data(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    m_hBrowserLib->EmbedBrowserObject(m_hBrowserWnd);
    m_hBrowserLib->DisplayHTMLPage(m_hBrowserWnd, address != nullptr ? address : "", post_data, kPostHeaders);
    if (show != 0) child_visible_ = true;
    m_bBrowserShown = true;
    return 1;
}

int EmbeddedBrowser::CloseBrowser() {
    if (m_hBrowserLib && m_hBrowserWnd != nullptr && m_bUnembedResolved) Unembed();
    return 1;
}

void EmbeddedBrowser::CloseChildWindow() {
    if (m_hBrowserWnd == nullptr) return;
    platform::PostMessage(m_hBrowserWnd, WM_CLOSE, 0, 0);
    m_hBrowserWnd = nullptr;
}
