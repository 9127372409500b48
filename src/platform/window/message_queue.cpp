#include "platform/window/message_queue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/system/system.h"

struct HWND__ {
    WNDPROC proc = nullptr;
};

namespace platform {
namespace {

// How long a waiting reader sleeps before it pumps the sources again.
constexpr auto kPumpInterval = std::chrono::milliseconds(2);

struct Queue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<MSG> messages;
    std::unordered_map<HWND, std::unique_ptr<HWND__>> windows;
    std::vector<MessageSource*> sources;
    bool pumping = false;
};

Queue& GetQueue() {
    static Queue queue;
    return queue;
}

bool Matches(const MSG& m, HWND hwnd, UINT min_filter, UINT max_filter) {
    if (m.message == WM_QUIT) return true;
    if (hwnd != nullptr && m.hwnd != hwnd) return false;
    if (min_filter == 0 && max_filter == 0) return true;
    return m.message >= min_filter && m.message <= max_filter;
}

void PumpSources() {
    Queue& q = GetQueue();
    std::vector<MessageSource*> sources;
    {
        std::lock_guard lock(q.mutex);
        if (q.pumping) return;  // a source's own Send/Post path must not pump again
        q.pumping = true;
        sources = q.sources;
    }
    for (MessageSource* source : sources) source->Pump();
    std::lock_guard lock(q.mutex);
    q.pumping = false;
}

bool TakeMatching(MSG* msg, HWND hwnd, UINT min_filter, UINT max_filter, bool remove) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (!Matches(*it, hwnd, min_filter, max_filter)) continue;
        *msg = *it;
        if (remove) q.messages.erase(it);
        return true;
    }
    return false;
}

}  // namespace

HWND CreateMessageWindow(WNDPROC proc) {
    Queue& q = GetQueue();
    auto window = std::make_unique<HWND__>();
    window->proc = proc;
    HWND handle = window.get();
    std::lock_guard lock(q.mutex);
    q.windows.emplace(handle, std::move(window));
    return handle;
}

void DestroyMessageWindow(HWND hwnd) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    q.windows.erase(hwnd);
    // Messages still queued for it would reach a dangling handle: drop them.
    std::erase_if(q.messages, [hwnd](const MSG& m) { return m.hwnd == hwnd && m.message != WM_QUIT; });
}

bool IsWindow(HWND hwnd) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    return hwnd != nullptr && q.windows.count(hwnd) != 0;
}

void SetWindowProc(HWND hwnd, WNDPROC proc) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    auto it = q.windows.find(hwnd);
    if (it != q.windows.end()) it->second->proc = proc;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Queue& q = GetQueue();
    {
        std::lock_guard lock(q.mutex);
        if (hwnd != nullptr && q.windows.count(hwnd) == 0) return FALSE;
        q.messages.push_back(MSG{hwnd, message, wParam, lParam, GetTickMs(), {0, 0}});
    }
    q.cv.notify_all();
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    Queue& q = GetQueue();
    {
        std::lock_guard lock(q.mutex);
        q.messages.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exit_code), 0, GetTickMs(), {0, 0}});
    }
    q.cv.notify_all();
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        Queue& q = GetQueue();
        std::lock_guard lock(q.mutex);
        auto it = q.windows.find(hwnd);
        if (it == q.windows.end()) return 0;
        proc = it->second->proc;
    }
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        DestroyMessageWindow(hwnd);
        return 0;
    }
    return 0;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min_filter, UINT max_filter, UINT remove) {
    if (TakeMatching(msg, hwnd, min_filter, max_filter, (remove & PM_REMOVE) != 0)) return TRUE;
    PumpSources();
    return TakeMatching(msg, hwnd, min_filter, max_filter, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT min_filter, UINT max_filter) {
    Queue& q = GetQueue();
    for (;;) {
        if (PeekMessage(msg, hwnd, min_filter, max_filter, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
        std::unique_lock lock(q.mutex);
        q.cv.wait_for(lock, kPumpInterval);
    }
}

void WaitMessage() {
    Queue& q = GetQueue();
    for (;;) {
        {
            std::lock_guard lock(q.mutex);
            if (!q.messages.empty()) return;
        }
        PumpSources();
        std::unique_lock lock(q.mutex);
        if (!q.messages.empty()) return;
        q.cv.wait_for(lock, kPumpInterval);
    }
}

void AddMessageSource(MessageSource* source) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    if (std::find(q.sources.begin(), q.sources.end(), source) == q.sources.end()) q.sources.push_back(source);
}

void RemoveMessageSource(MessageSource* source) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    std::erase(q.sources, source);
}

void ResetMessageQueue() {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    q.messages.clear();
    q.windows.clear();
    q.sources.clear();
}

}  // namespace platform
