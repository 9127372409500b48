// Helpers for tests that run real sockets on loopback: pumping the message queue until something
// happened, recording socket notifications, and sending the client's fixed ports elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win/win_types.h"

namespace test_support {

// How long a loopback test waits for something that should happen at once (a guard against
// hanging, never a measurement).
inline constexpr int kLoopbackTimeoutMs = 5000;

// Empties the message queue and forgets its windows; a fixture member declared before the windows
// it makes.
struct FreshMessageQueue {
    FreshMessageQueue();
};

// Dispatches what is queued now and what the message sources post meanwhile (at most 1000).
void PumpMessages();
// Dispatches messages until `done` answers true; false when it did not within the timeout.
bool PumpMessagesUntil(const std::function<bool()>& done, int timeout_ms = kLoopbackTimeoutMs);

// A message window that records every message it receives (socket notifications in particular)
// and optionally hands each to `on_message`.
class MessageRecorder {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        WORD Event() const { return LOWORD(static_cast<uintptr_t>(lParam)); }
        WORD Error() const { return HIWORD(static_cast<uintptr_t>(lParam)); }
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    HWND Window() const { return hwnd_; }
    // Pumps until a message arrives that was not seen yet; returns it (message 0 on timeout).
    Message Next(int timeout_ms = kLoopbackTimeoutMs);
    // The events (low word of lParam) received so far with message `message`.
    std::vector<WORD> Events(UINT message) const;

    std::vector<Message> messages;
    std::function<void(const Message&)> on_message;

private:
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_;
    size_t taken_ = 0;
};

// Sends binds and connects to `port` to `actual` instead, or ends that.
void RedirectPort(uint16_t port, uint16_t actual);
void EndRedirect(uint16_t port);

}  // namespace test_support
