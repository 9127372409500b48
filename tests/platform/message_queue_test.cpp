#include "platform/window/message_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

std::vector<UINT> g_seen;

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
    EXPECT_EQ(platform::SendMessage(w, WM_USER + 2, 0, 0), 7);
    MSG msg{};
    ASSERT_TRUE(platform::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    ASSERT_TRUE(platform::GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 2u);
    platform::DispatchMessage(&msg);
    EXPECT_EQ(g_seen, std::vector<UINT>({WM_USER + 2, WM_USER + 1}));
    platform::PostQuitMessage(5);
    EXPECT_FALSE(platform::GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(QueueTest, PostFromAnotherThreadWakesGet) {
    HWND w = platform::CreateMessageWindow(RecordProc);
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
