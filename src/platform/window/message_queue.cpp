#include "platform/window/message_queue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/system/system.h"
#include "platform/win/virtual_keys.h"

struct HWND__ {
    WNDPROC proc = nullptr;
    void (*destroy_hook)(HWND) = nullptr;
    bool destroying = false;
};

namespace platform {
namespace {

// How long a waiting reader sleeps before it pumps the sources again.
constexpr auto kPumpInterval = std::chrono::milliseconds(2);

// A queued message and its place in the order of posting.
struct Posted {
    MSG msg;
    uint64_t number;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Posted> messages;
    uint64_t next_number = 0;
    // Messages numbered below this were posted before the last pump of the sources ended.
    uint64_t pumped_before = 0;
    std::unordered_map<HWND, std::unique_ptr<HWND__>> windows;
    std::vector<MessageSource*> sources;
    bool pumping = false;
    // The source being pumped right now and the thread doing it, so that removing a source
    // waits for its Pump to return.
    MessageSource* current = nullptr;
    std::thread::id pump_thread;
    std::condition_variable pump_done;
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
    for (MessageSource* source : sources) {
        {
            std::lock_guard lock(q.mutex);
            // Removed by an earlier source's Pump or by another thread meanwhile.
            if (std::find(q.sources.begin(), q.sources.end(), source) == q.sources.end()) continue;
            q.current = source;
            q.pump_thread = std::this_thread::get_id();
        }
        source->Pump();
        {
            std::lock_guard lock(q.mutex);
            q.current = nullptr;
        }
        q.pump_done.notify_all();
    }
    std::lock_guard lock(q.mutex);
    q.pumping = false;
    q.pumped_before = q.next_number;
}

enum class Found { Nothing, Taken, PostedSincePump };

// The first matching message; one posted since the sources were last pumped is only taken when
// `any` holds.
Found TakeMatching(MSG* msg, HWND hwnd, UINT min_filter, UINT max_filter, bool remove, bool any) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (!Matches(it->msg, hwnd, min_filter, max_filter)) continue;
        if (!any && it->number >= q.pumped_before) return Found::PostedSincePump;
        *msg = it->msg;
        if (remove) q.messages.erase(it);
        return Found::Taken;
    }
    return Found::Nothing;
}

void Push(Queue& q, const MSG& msg) {
    q.messages.push_back(Posted{msg, q.next_number++});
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

BOOL DestroyWindow(HWND hwnd) {
    Queue& q = GetQueue();
    {
        std::lock_guard lock(q.mutex);
        auto it = q.windows.find(hwnd);
        if (it == q.windows.end()) return FALSE;
        // The procedure's WM_DESTROY handling may destroy the window again: that is a no-op.
        if (it->second->destroying) return TRUE;
        it->second->destroying = true;
    }
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    DestroyMessageWindow(hwnd);
    return TRUE;
}

void DestroyMessageWindow(HWND hwnd) {
    Queue& q = GetQueue();
    void (*hook)(HWND) = nullptr;
    {
        std::lock_guard lock(q.mutex);
        auto it = q.windows.find(hwnd);
        if (it == q.windows.end()) return;
        hook = it->second->destroy_hook;
        q.windows.erase(it);
        // Messages still queued for it would reach a dangling handle: drop them.
        std::erase_if(q.messages,
                      [hwnd](const Posted& p) { return p.msg.hwnd == hwnd && p.msg.message != WM_QUIT; });
    }
    if (hook) hook(hwnd);
}

void SetWindowDestroyHook(HWND hwnd, void (*hook)(HWND)) {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    auto it = q.windows.find(hwnd);
    if (it != q.windows.end()) it->second->destroy_hook = hook;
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
        Push(q, MSG{hwnd, message, wParam, lParam, GetTickMs(), {0, 0}});
    }
    q.cv.notify_all();
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    Queue& q = GetQueue();
    {
        std::lock_guard lock(q.mutex);
        Push(q, MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exit_code), 0, GetTickMs(), {0, 0}});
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
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 (Alt held: the context bit) closes the window through the system command.
            if (wParam == VK_F1 + 3 && (static_cast<uint32_t>(lParam) & (1u << 29)) != 0)
                SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_POWERBROADCAST:
            return TRUE;
        default:
            return 0;
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min_filter, UINT max_filter, UINT remove) {
    const bool take = (remove & PM_REMOVE) != 0;
    // What the sources hold happened before a message the program posted since they were last
    // pumped: they are pumped first (their messages go behind it), so a message that re-posts
    // itself cannot keep the window's input and the sockets' notices out of the queue.
    if (TakeMatching(msg, hwnd, min_filter, max_filter, take, false) == Found::Taken) return TRUE;
    PumpSources();
    return TakeMatching(msg, hwnd, min_filter, max_filter, take, true) == Found::Taken ? TRUE : FALSE;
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
    std::unique_lock lock(q.mutex);
    std::erase(q.sources, source);
    // Another thread is inside this source's Pump: wait until it returns. (From the pumping
    // thread itself, the source is inside its own Pump and simply is not called again.)
    if (q.pump_thread != std::this_thread::get_id())
        q.pump_done.wait(lock, [&q, source] { return q.current != source; });
}

void ResetMessageQueue() {
    Queue& q = GetQueue();
    std::vector<std::pair<HWND, void (*)(HWND)>> hooks;
    {
        std::lock_guard lock(q.mutex);
        for (auto& [handle, window] : q.windows)
            if (window->destroy_hook) hooks.emplace_back(handle, window->destroy_hook);
        q.messages.clear();
        q.windows.clear();
        q.sources.clear();
    }
    for (auto& [handle, hook] : hooks) hook(handle);
}

}  // namespace platform
