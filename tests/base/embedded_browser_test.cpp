#include "base/embedded_browser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/window/message_queue.h"
#include "support/fakes.h"

namespace {

// Records the calls a real browser library would get.
class FakeLibrary : public BrowserLibrary {
public:
    explicit FakeLibrary(std::vector<std::string>* log, std::set<std::string> exports)
        : log_(log), exports_(std::move(exports)) {}
    bool HasExport(const char* name) const override { return exports_.count(name) != 0; }
    void EmbedBrowserObject(HWND) override { log_->push_back("embed"); }
    void UnEmbedBrowserObject(HWND) override { log_->push_back("unembed"); }
    void DisplayHTMLPage(HWND, const char* address, std::span<const uint8_t> post,
                         const char* headers) override {
        log_->push_back(std::string("display ") + address + " [" + std::string(post.begin(), post.end()) +
                        "] " + headers);
    }

private:
    std::vector<std::string>* log_;
    std::set<std::string> exports_;
};

const std::set<std::string> kAllExports = {"EmbedBrowserObject", "UnEmbedBrowserObject", "DisplayHTMLPage"};

class EmbeddedBrowserTest : public testing::Test {
protected:
    void TearDown() override {
        SetBrowserLibraryOpener(nullptr);
        platform::ResetMessageQueue();
    }
    void InstallLibrary(std::set<std::string> exports) {
        SetBrowserLibraryOpener([this, exports](const char* name) -> std::unique_ptr<BrowserLibrary> {
            opened.push_back(name);
            return std::make_unique<FakeLibrary>(&log, exports);
        });
    }
    std::vector<std::string> log;
    std::vector<std::string> opened;
    std::vector<HWND> focused;
    HWND app = platform::CreateMessageWindow(platform::DefWindowProc);
};

}  // namespace

TEST_F(EmbeddedBrowserTest, WithoutTheLibraryOnlyPlainPagesGoToTheSystemBrowser) {
    test_support::RecordingUrlOpener urls;
    EmbeddedBrowser browser;
    browser.LoadBrowser(app, 1024, 768);
    EXPECT_EQ(browser.ChildWindow(), nullptr);
    EXPECT_EQ(browser.ShowWebPage("https://shop.example/page.html", "", 1), 0);
    EXPECT_EQ(browser.ShowWebPage("http://shop.example/", nullptr, 1), 0);
    EXPECT_EQ(browser.ShowWebPage("https://shop.example/buy", "id=a&pw=b", 1), 0);
    EXPECT_EQ(browser.ShowWebPage("https://shop.example/buy?id=a&pw=b", "", 1), 0);
    EXPECT_EQ(browser.ShowWebPage("file:///etc/passwd", "", 1), 0);
    EXPECT_EQ(browser.ShowWebPage(nullptr, "", 1), 0);
    EXPECT_EQ(urls.opened,
              (std::vector<std::string>{"https://shop.example/page.html", "http://shop.example/"}));
    EXPECT_FALSE(browser.IsShown());
    EXPECT_EQ(browser.CloseBrowser(), 1);
}

TEST_F(EmbeddedBrowserTest, PagesAreEmbeddedAndTheOldOneUnembeddedFirst) {
    InstallLibrary(kAllExports);
    EmbeddedBrowser browser;
    browser.SetFocusHook([this](HWND hwnd) { focused.push_back(hwnd); });
    browser.LoadBrowser(app, 1024, 768);
    EXPECT_EQ(opened, (std::vector<std::string>{"VYWeb.dll"}));
    ASSERT_NE(browser.ChildWindow(), nullptr);
    const RECT& r = browser.ChildRect();
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{230, 67, 795, 702}));
    EXPECT_FALSE(browser.ChildVisible());
    EXPECT_EQ(browser.Width(), 565);
    EXPECT_EQ(browser.Height(), 635);

    const std::string headers = "Content-Type: application/x-www-form-urlencoded\r\n";
    EXPECT_EQ(browser.ShowWebPage("https://a/", "k=v", 0), 1);
    EXPECT_TRUE(browser.IsShown());
    EXPECT_FALSE(browser.ChildVisible());
    EXPECT_EQ(browser.ShowWebPage("https://b/", "", 1), 1);
    EXPECT_TRUE(browser.ChildVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"embed", "display https://a/ [k=v] " + headers, "unembed",
                                             "embed", "display https://b/ [] " + headers}));
    EXPECT_EQ(focused, std::vector<HWND>{app});

    EXPECT_EQ(browser.CloseBrowser(), 1);
    EXPECT_FALSE(browser.IsShown());
    EXPECT_FALSE(browser.ChildVisible());
    EXPECT_EQ(log.back(), "unembed");
    EXPECT_EQ(focused.size(), 2u);

    browser.CloseChildWindow();
    EXPECT_EQ(browser.ChildWindow(), nullptr);
    EXPECT_EQ(browser.ShowWebPage("https://c/", "", 1), 0);
}

TEST_F(EmbeddedBrowserTest, AMissingExportShowsNothing) {
    InstallLibrary({"EmbedBrowserObject", "UnEmbedBrowserObject"});
    EmbeddedBrowser browser;
    browser.LoadBrowser(app, 800, 600);
    EXPECT_EQ(browser.ShowWebPage("https://a/", "", 1), 0);
    EXPECT_FALSE(browser.IsShown());
    EXPECT_TRUE(log.empty());
}
