/*
 * Drives the message queue by hand and routes window messages to recorder objects. The window
 * procedure is static, so a map guarded by a mutex leads from a window handle to its recorder.
 * Waiting is done by pumping, on the calling thread.
 */
#include "support/loopback.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/winsock.h"
#include "platform/window/message_queue.h"

namespace test_support {
namespace {

std::mutex g_recorders_mutex;
std::map<HWND, MessageRecorder*> g_recorders;

}  // namespace

FreshMessageQueue::FreshMessageQueue() {
    platform::ResetMessageQueue();
}

void PumpMessages() {
    // Bounded: a handler that keeps a source posting (a read that takes nothing re-arms the next
    // read notice) must not keep the caller from its deadline.
    MSG msg{};
    for (int i = 0; i < 1000 && platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        platform::DispatchMessage(&msg);
    }
}

bool PumpMessagesUntil(const std::function<bool()>& done, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // Pumping comes before the test, so messages already queued count even with a timeout of
        // 0. The deadline is checked last, so a late success still returns true.
        PumpMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

MessageRecorder::MessageRecorder() : hwnd_(platform::CreateMessageWindow(&MessageRecorder::Proc)) {
    std::lock_guard lock(g_recorders_mutex);
    g_recorders[hwnd_] = this;
}

MessageRecorder::~MessageRecorder() {
    {
        std::lock_guard lock(g_recorders_mutex);
        // Unregistered before the window goes away, so a message arriving during destruction finds
        // no recorder and is dropped.
        g_recorders.erase(hwnd_);
    }
    platform::DestroyMessageWindow(hwnd_);
}

LRESULT MessageRecorder::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder* recorder = nullptr;
    {
        std::lock_guard lock(g_recorders_mutex);
        auto it = g_recorders.find(hwnd);
        if (it != g_recorders.end()) recorder = it->second;
    }
    // The lock is already released here, so a handler may create or destroy other recorders
    // without a deadlock.
    if (recorder == nullptr) return 0;
    recorder->messages.push_back({message, wParam, lParam});
    if (recorder->on_message) recorder->on_message(recorder->messages.back());
    return 0;
}

MessageRecorder::Message MessageRecorder::Next(int timeout_ms) {
    // Several messages can arrive in one pump; the counter hands them out in order, one per call,
    // while the list keeps them all.
    if (!PumpMessagesUntil([this] { return messages.size() > taken_; }, timeout_ms)) return Message{0, 0, 0};
    return messages[taken_++];
}

std::vector<WORD> MessageRecorder::Events(UINT message) const {
    std::vector<WORD> events;
    for (const Message& m : messages) {
        if (m.message == message) events.push_back(m.Event());
    }
    return events;
}

void RedirectPort(uint16_t port, uint16_t actual) {
    platform::net::SetPortOverride(port, actual);
}

void EndRedirect(uint16_t port) {
    platform::net::RemovePortOverride(port);
}

}  // namespace test_support
