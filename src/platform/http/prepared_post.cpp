/*
 * Splits a form POST into two stages. Prepare does the work that allocates or waits for a name
 * lookup, and leaves the address and the request text up to the Content-Length number in fixed
 * arrays. Send opens a new non-blocking socket each time, connects, writes head, length and form,
 * and collects the reply, waiting in poll against monotonic deadlines. It refuses to run until a
 * Prepare has succeeded, and it changes nothing in the object, so one Prepare serves repeated
 * sends.
 */
#include "platform/http/prepared_post.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/http/http_client.h"

namespace platform::http {
namespace {

int64_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// Waits for `events` on `fd` until `deadline_ms`; false on time-out or error.
bool WaitFor(int fd, short events, int64_t deadline_ms) {
    for (;;) {
        // Worked out again on each pass, so a wait restarted after a signal gets only the time
        // that is left.
        const int64_t left = deadline_ms - NowMs();
        if (left <= 0) return false;
        pollfd item{fd, events, 0};
        const int n = poll(&item, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        // A hang-up counts as ready, because recv can still fetch buffered bytes or report the end
        // of the stream.
        return n > 0 && (item.revents & (events | POLLHUP)) != 0 &&
               (item.revents & (POLLERR | POLLNVAL)) == 0;
    }
}

// Tries send first and polls only when the socket's buffer is full. Size 0 succeeds without
// touching `bytes`, which lets Send pass a null form of length 0.
bool SendAll(int fd, const char* bytes, size_t size, int64_t deadline_ms) {
    while (size > 0) {
        const ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
        if (n > 0) {
            bytes += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline_ms)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool Connect(int fd, const void* address, unsigned length, int64_t deadline_ms) {
    if (connect(fd, static_cast<const sockaddr*>(address), length) == 0) return true;
    // After either error the handshake goes on in the background, so both lead to the wait below.
    if (errno != EINPROGRESS && errno != EINTR) return false;
    if (!WaitFor(fd, POLLOUT, deadline_ms)) return false;
    // Writable only means the attempt is over; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t size = sizeof(error);
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// A request target without blanks or control characters, with its leading '/'.
bool TargetOf(const char* path, std::string& target) {
    target = path[0] == '/' ? path : std::string("/") + path;
    for (char c : target)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

}  // namespace

bool PreparedPost::Prepare(const char* host, int port, const char* path) {
    // Cleared first, so a failure below also withdraws what an earlier Prepare had set up.
    ready_ = false;
    if (host == nullptr || path == nullptr || !IsValidHost(host) || port < 1 || port > 65535) return false;
    std::string target;
    if (!TargetOf(path, target)) return false;
    std::string name = host;
    // The lookup takes a bracketed address bare, "[::1]" as "::1"; the Host line keeps the
    // brackets.
    if (name.front() == '[') name = name.substr(1, name.size() - 2);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(name.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) return false;
    const bool fits = found->ai_addrlen <= sizeof(address_);
    if (fits) {
        std::memcpy(address_, found->ai_addr, found->ai_addrlen);
        address_length_ = static_cast<unsigned>(found->ai_addrlen);
        family_ = found->ai_family;
    }
    freeaddrinfo(found);
    if (!fits) return false;

    const int n = std::snprintf(head_, sizeof(head_),
                                "POST %s HTTP/1.1\r\nHost: %s:%d\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n"
                                "Connection: close\r\nContent-Length: ",
                                target.c_str(), host, port);
    // snprintf returns the length the whole text needs, so 768 or more means it was cut.
    if (n < 0 || static_cast<size_t>(n) >= sizeof(head_)) return false;
    head_length_ = static_cast<size_t>(n);
    ready_ = true;
    return true;
}

int PreparedPost::Send(const char* form, size_t form_length, char* reply, size_t reply_size) const {
    if (reply != nullptr && reply_size > 0) reply[0] = '\0';
    if (!ready_ || (form == nullptr && form_length > 0)) return -1;
    const int64_t start = NowMs();
    const int fd = socket(family_, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;

    // The length and the blank line that ends the head, written without the formatting library.
    char length[32];
    // Filled from the back: for a form of 345 bytes the line ends take offsets 28 to 31 and the
    // digits 25 to 27, so 7 bytes are sent from offset 25.
    size_t at = sizeof(length);
    const char kEnd[] = "\r\n\r\n";
    at -= sizeof(kEnd) - 1;
    std::memcpy(length + at, kEnd, sizeof(kEnd) - 1);
    size_t value = form_length;
    do {
        length[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);

    const int64_t deadline = start + kRequestTimeoutSeconds * 1000;
    const int64_t connect_deadline = start + kConnectTimeoutSeconds * 1000;
    int result = -1;
    if (Connect(fd, address_, address_length_, connect_deadline) &&
        SendAll(fd, head_, head_length_, deadline) &&
        SendAll(fd, length + at, sizeof(length) - at, deadline) && SendAll(fd, form, form_length, deadline)) {
        // The form is handed over by now, so a read that fails or times out returns the count so
        // far, possibly 0, and not -1. The bytes are the raw response, status line and headers
        // included.
        result = 0;
        // One byte stays free for the terminator; a null reply or a size of 0 or 1 reads nothing.
        while (reply != nullptr && static_cast<size_t>(result) + 1 < reply_size) {
            const ssize_t n = recv(fd, reply + result, reply_size - 1 - static_cast<size_t>(result), 0);
            if (n > 0) {
                result += static_cast<int>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!WaitFor(fd, POLLIN, deadline)) break;
            } else {
                break;
            }
        }
        if (reply != nullptr && reply_size > 0) reply[result] = '\0';
    }
    close(fd);
    return result;
}

}  // namespace platform::http
