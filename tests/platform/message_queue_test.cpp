/*
 * Drives the message queue without a real window: messages are posted, sent, peeked, fetched and
 * dispatched to windows made by CreateMessageWindow, and pumped sources add their own. The
 * recording procedures append to g_seen, so its contents show what was delivered and in what
 * order. The queue and that list are shared by the tests, so the fixture clears both before each
 * one.
 */
#include "platform/window/message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::vector<UINT> g_seen;

// Returns 7 so that a result passed back from the procedure can be told from the 0 that
// SendMessage gives for a window that is gone.
LRESULT RecordProc(HWND, UINT message, WPARAM, LPARAM) {
    g_seen.push_back(message);
    return 7;
}

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetMessageQueue();
        g_seen.clear();
    }
    void TearDown() override { platform::ResetMessageQueue(); }
};

}  // namespace

TEST_F(QueueTest, PostPeekGetAndQuit) {
    HWND w = platform::CreateMessageWindow(RecordProc);
    EXPECT_TRUE(platform::PostMessage(w, WM_USER + 1, 2, 3));
    // Sending calls the procedure directly, ahead of what is queued. That is why g_seen lists
    // WM_USER + 2 first although WM_USER + 1 was posted earlier.
    EXPECT_EQ(platform::SendMessage(w, WM_USER + 2, 0, 0), 7);
    MSG msg{};
    // PM_NOREMOVE leaves the message queued, so the GetMessage below gets the same one.
    ASSERT_TRUE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    ASSERT_TRUE(platform::GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 2u);
    platform::DispatchMessage(&msg);
    EXPECT_EQ(g_seen, std::vector<UINT>({WM_USER + 2, WM_USER + 1}));
    platform::PostQuitMessage(5);
    // The quit message makes GetMessage return FALSE, which ends a normal message loop, and
    // carries the exit code in wParam.
    EXPECT_FALSE(platform::GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(QueueTest, PostFromAnotherThreadWakesGet) {
    HWND w = platform::CreateMessageWindow(RecordProc);
    // The post may land before or after GetMessage starts to wait, and it must be delivered either
    // way.
    std::thread poster([w] { platform::PostMessage(w, WM_CLOSE, 0, 0); });
    MSG msg{};
    ASSERT_TRUE(platform::GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_CLOSE);
    poster.join();
}

TEST_F(QueueTest, UnknownAndDestroyedWindowsGetNothing) {
    HWND w = platform::CreateMessageWindow(RecordProc);
    platform::PostMessage(w, WM_USER, 0, 0);
    platform::DestroyMessageWindow(w);
    MSG msg{};
    EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(platform::PostMessage(w, WM_USER, 0, 0));
    EXPECT_EQ(platform::SendMessage(w, WM_USER, 0, 0), 0);
}

namespace {

// A source that posts once per pump and may remove a source (itself or another) while pumped.
class RemovingSource : public platform::MessageSource {
public:
    explicit RemovingSource(HWND target) : target_(target) {}
    void Pump() override {
        ++pumps;
        platform::PostMessage(target_, WM_USER + 7, 0, 0);
        if (remove) platform::RemoveMessageSource(remove);
    }
    int pumps = 0;
    // The source to remove on each pump, not owned; null removes nothing.
    MessageSource* remove = nullptr;

private:
    HWND target_;
};

}  // namespace

TEST_F(QueueTest, SourcesRemovedWhilePumpingAreNotCalledAgain) {
    HWND w = platform::CreateMessageWindow(RecordProc);
    RemovingSource first(w), second(w);
    first.remove = &second;  // the second one goes before its turn
    second.remove = &second;
    platform::AddMessageSource(&first);
    platform::AddMessageSource(&second);
    MSG msg{};
    // The pump of the first source posts the message found here and removes the second source,
    // which must then be skipped in the same round.
    EXPECT_TRUE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(first.pumps, 1);
    EXPECT_EQ(second.pumps, 0);
    first.remove = &first;  // and now itself, from inside its own Pump
    // Ends because the source removes itself: its second pump posts one last message, the loop
    // takes that, and the next peek finds neither a message nor a source.
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(first.pumps, 2);
    platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(first.pumps, 2);
}

TEST_F(QueueTest, AMessageThatPostsItselfAgainStillLetsTheSourcesInBetween) {
    // As a read turn with more to read does: the queue never runs dry.
    HWND w = platform::CreateMessageWindow([](HWND hwnd, UINT message, WPARAM, LPARAM) -> LRESULT {
        g_seen.push_back(message);
        if (message == WM_USER + 1) platform::PostMessage(hwnd, WM_USER + 1, 0, 0);
        return 0;
    });
    platform::PostMessage(w, WM_USER + 1, 0, 0);
    RemovingSource input(w);
    platform::AddMessageSource(&input);
    MSG msg{};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        platform::DispatchMessage(&msg);
    }
    // Each time the message comes again, what the source had meanwhile comes right behind it.
    EXPECT_EQ(g_seen, std::vector<UINT>(
                          {WM_USER + 1, WM_USER + 7, WM_USER + 1, WM_USER + 7, WM_USER + 1, WM_USER + 7}));
    // Three of the six messages came from the source, one per pump. Pumping on every peek would
    // give six and let the source's messages pile up.
    EXPECT_EQ(input.pumps, 3);
}

TEST_F(QueueTest, RemovingASourceWaitsForItsPumpOnAnotherThread) {
    HWND w = platform::CreateMessageWindow(RecordProc);
    // The pump blocks until the main thread has started removing it; removal must then wait.
    struct Blocking : platform::MessageSource {
        // Atomic because three threads use them: the pumper sets inside and returned, the releaser
        // sets release, and the main thread reads the outcome.
        std::atomic<bool> inside{false}, release{false}, returned{false};
        void Pump() override {
            inside = true;
            while (!release) std::this_thread::yield();
            returned = true;
        }
    } source;
    platform::AddMessageSource(&source);
    std::thread pumper([] {
        MSG msg{};
        platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    });
    while (!source.inside) std::this_thread::yield();
    // The release needs its own thread, as the main thread may be blocked in the removal. Whether
    // it comes before or during that call, returned must be true afterwards. Otherwise a caller
    // could destroy a source whose Pump is still running.
    std::thread releaser([&source] {
        std::this_thread::yield();
        source.release = true;
    });
    platform::RemoveMessageSource(&source);
    EXPECT_TRUE(source.returned);
    pumper.join();
    releaser.join();
    (void)w;
}

TEST_F(QueueTest, DefaultProcedureClosesOnCloseAndAltF4) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool closes;
    };
    // Bit 29 of lParam is the context bit, set while Alt is down. It alone separates the two
    // WM_SYSKEYDOWN cases.
    const Case cases[] = {
        {WM_CLOSE, 0, 0, true},
        {WM_SYSKEYDOWN, 0x73, LPARAM{1} << 29, true},  // Alt+F4
        {WM_SYSKEYDOWN, 0x73, 0, false},               // F4 without Alt
        {WM_SYSCOMMAND, SC_CLOSE, 0, true},
        {WM_SYSCOMMAND, SC_KEYMENU, 0, false},
        {WM_SYSCOMMAND, SC_SCREENSAVE, 0, false},
    };
    for (const Case& c : cases) {
        HWND w = platform::CreateMessageWindow(nullptr);  // no procedure: the default answers
        g_seen.clear();
        platform::SendMessage(w, c.message, c.wParam, c.lParam);
        EXPECT_EQ(platform::IsWindow(w), !c.closes) << c.message << " " << c.wParam;
        platform::DestroyMessageWindow(w);
    }
    HWND w = platform::CreateMessageWindow(nullptr);
    // TRUE agrees to the suspend request.
    EXPECT_EQ(platform::SendMessage(w, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), TRUE);
}

TEST_F(QueueTest, DestroyWindowSendsDestroyOnceAndRunsTheHook) {
    static int hooks = 0;
    // Static so that the captureless hook can reach it, and set back to 0 here because a static
    // keeps its value if the test is repeated in one process.
    hooks = 0;
    HWND w = platform::CreateMessageWindow(RecordProc);
    platform::SetWindowDestroyHook(w, [](HWND) { ++hooks; });
    platform::PostMessage(w, WM_USER, 0, 0);
    EXPECT_TRUE(platform::DestroyWindow(w));
    // The handle is already dead, so the second call reports FALSE and neither sends WM_DESTROY
    // nor runs the hook again.
    EXPECT_FALSE(platform::DestroyWindow(w));
    EXPECT_EQ(g_seen, std::vector<UINT>{WM_DESTROY});
    EXPECT_EQ(hooks, 1);
    MSG msg{};
    EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // its queued message went with it
}
