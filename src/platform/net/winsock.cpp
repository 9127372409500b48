/*
 * Provides Winsock-style TCP calls over the posix layer and turns socket readiness into window
 * messages. One process-wide registry, guarded by a mutex, maps handles to entries with the
 * descriptor, the connection state and the armed flags. A socket enters it through socket or
 * accept and leaves through closesocket. WSAAsyncSelect stores a registration; each pump of the
 * message queue then polls the armed sockets, disarms what it reports and posts it, and a later
 * recv, accept or blocked send arms that event again.
 */
#include "platform/net/winsock.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/net/posix_socket.h"
#include "platform/window/message_queue.h"

namespace platform::net {
namespace {

// Per thread, so a failure on one thread cannot overwrite the number another is about to read.
// Successful calls leave it unchanged, so it is meaningful only straight after a failure.
thread_local int t_last_error = 0;

// State of one open socket. An armed flag allows one post of its event; Pump clears the flag when
// it posts.
struct Entry {
    int fd = -1;
    bool connected = false;
    bool listening = false;
    // Async-select registration and which notifications may be posted next.
    HWND hwnd = nullptr;
    UINT message = 0;
    LONG events = 0;
    bool read_armed = false;
    bool write_armed = false;
    bool accept_armed = false;
    // Set once a close or an error has been seen, even if FD_CLOSE was not asked for. Nothing
    // clears it, so Pump skips the socket from then on.
    bool close_posted = false;
};

// A copy of what PostMessage needs, so posting does not touch the registry after the lock is
// released.
struct Notification {
    HWND hwnd;
    UINT message;
    SOCKET socket;
    WORD event;
    WORD error;
};

// Polls the registered sockets whenever the message queue is looked at.
class SelectSource : public MessageSource {
public:
    void Pump() override;
};

// The mutex guards the maps, the handle counter and the hook. WSAAsyncSelect hands out the address
// of source, so the registry must stay in place while the message queue can call it.
struct Registry {
    std::mutex mutex;
    std::map<SOCKET, Entry> sockets;
    SOCKET next_handle = 1;
    std::map<uint16_t, uint16_t> port_overrides;
    std::function<int(uint16_t)> bind_hook;
    SelectSource source;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

int Fail(int error) {
    t_last_error = error;
    return SOCKET_ERROR;
}

SOCKET FailSocket(int error) {
    t_last_error = error;
    return INVALID_SOCKET;
}

// Looks a handle up; the caller holds the lock.
Entry* Find(Registry& r, SOCKET s) {
    auto it = r.sockets.find(s);
    return it == r.sockets.end() ? nullptr : &it->second;
}

// The 32-bit counter skips 0, INVALID_SOCKET and open handles. After 0xFFFFFFFE it holds
// 0xFFFFFFFF; the next call steps over that and over 0 to 1, or to the first free handle after it.
// The caller holds the lock.
SOCKET AddEntry(Registry& r, Entry entry) {
    SOCKET handle = r.next_handle;
    // Handles are not reused soon, so a late notification never names a newer socket.
    while (handle == 0 || handle == INVALID_SOCKET || r.sockets.count(handle) != 0) ++handle;
    r.next_handle = handle + 1;
    r.sockets.emplace(handle, entry);
    return handle;
}

// One lookup, not a chain: with 80 mapped to 8080 and 8080 to 9090, port 80 gives 8080. Ports are
// in host order, and the caller holds the lock.
uint16_t ActualPort(Registry& r, uint16_t port) {
    auto it = r.port_overrides.find(port);
    return it == r.port_overrides.end() ? port : it->second;
}

bool ValidAddress(const SOCKADDR_IN* name, int namelen) {
    return name != nullptr && namelen >= static_cast<int>(sizeof(SOCKADDR_IN)) && name->sin_family == AF_INET;
}

// Gathers, polls and decides under the lock, then posts after releasing it, so the registry mutex
// is not held while PostMessage runs.
void SelectSource::Pump() {
    Registry& r = GetRegistry();
    std::vector<Notification> posts;
    {
        std::lock_guard lock(r.mutex);
        std::vector<SOCKET> handles;
        std::vector<posix::PollItem> items;
        for (auto& [handle, e] : r.sockets) {
            if (e.hwnd == nullptr || e.events == 0 || e.close_posted) continue;
            // A stream is also watched when FD_READ was not asked for, because a close shows up
            // only as readability. Once FD_READ has been posted, the socket leaves the read set
            // until recv arms it again.
            bool want_read = e.listening ? e.accept_armed : e.read_armed || (e.events & FD_READ) == 0;
            bool want_write = !e.listening && e.write_armed;
            if (!want_read && !want_write) continue;
            handles.push_back(handle);
            items.push_back({e.fd, want_read, want_write, false, false});
        }
        posix::Poll(items.data(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            // The entry still exists because the lock has been held since the handles were
            // gathered; otherwise operator[] would insert an empty one.
            Entry& e = r.sockets[handles[i]];
            auto notify = [&](UINT event, int error) {
                posts.push_back(
                    {e.hwnd, e.message, handles[i], static_cast<WORD>(event), static_cast<WORD>(error)});
            };
            if (e.listening) {
                if (items[i].readable && (e.events & FD_ACCEPT) != 0) {
                    e.accept_armed = false;
                    notify(FD_ACCEPT, 0);
                }
                continue;
            }
            // Disarmed on posting, since a socket that stays writable would otherwise post
            // FD_WRITE on every pump.
            if (items[i].writable && (e.events & FD_WRITE) != 0) {
                e.write_armed = false;
                notify(FD_WRITE, 0);
            }
            if (!items[i].readable) continue;
            int error = 0;
            // Poll reports data, hang-up and error alike as readable; Peek tells them apart.
            // Waiting data holds back the close even when FD_READ was not asked for.
            switch (posix::Peek(e.fd, &error)) {
                case posix::Pending::Data:
                    if (e.read_armed && (e.events & FD_READ) != 0) {
                        e.read_armed = false;
                        notify(FD_READ, 0);
                    }
                    break;
                case posix::Pending::Closed:
                case posix::Pending::Error:
                    // Only reached once the waiting data is gone: the close comes last, and once.
                    e.close_posted = true;
                    if ((e.events & FD_CLOSE) != 0) notify(FD_CLOSE, error);
                    break;
                case posix::Pending::Nothing:
                    break;
            }
        }
    }
    for (const Notification& n : posts) {
        PostMessage(n.hwnd, n.message, n.socket, WSAMAKESELECTREPLY(n.event, n.error));
    }
}

}  // namespace

// The low byte is the major version. A request for 1.1 is served as 1.1, 2.0 is answered with 2.2,
// and major 0 is refused. The error is returned directly and not stored for WSAGetLastError.
int WSAStartup(WORD version, WSADATA* data) {
    if (LOBYTE(version) == 0) return WSAVERNOTSUPPORTED;
    WORD served = LOBYTE(version) >= 2 ? MAKEWORD(2, 2) : version;
    if (data != nullptr) {
        data->wVersion = served;
        data->wHighVersion = MAKEWORD(2, 2);
    }
    return 0;
}

int WSACleanup() {
    return 0;
}

int WSAGetLastError() {
    return t_last_error;
}

void WSASetLastError(int error) {
    t_last_error = error;
}

// The arguments are checked before a descriptor is opened, so a refusal has nothing to undo. The
// new entry has no window yet, and Pump passes over it.
SOCKET socket(int af, int type, int protocol) {
    if (af != AF_INET) return FailSocket(WSAEAFNOSUPPORT);
    if (type != SOCK_STREAM) return FailSocket(WSAESOCKTNOSUPPORT);
    if (protocol != 0 && protocol != IPPROTO_TCP) return FailSocket(WSAEPROTONOSUPPORT);
    int error = 0;
    int fd = posix::OpenTcp(&error);
    if (fd < 0) return FailSocket(error);
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Entry entry;
    entry.fd = fd;
    return AddEntry(r, entry);
}

int closesocket(SOCKET s) {
    Registry& r = GetRegistry();
    int fd;
    {
        std::lock_guard lock(r.mutex);
        Entry* e = Find(r, s);
        if (e == nullptr) return Fail(WSAENOTSOCK);
        fd = e->fd;
        // The entry goes first, under the lock, so Pump can no longer find the descriptor. The
        // system may reuse that number as soon as it is closed.
        r.sockets.erase(s);
    }
    posix::Close(fd);
    return 0;
}

// The hook gets the requested port and the system the overridden one: with 5000 mapped to 0, the
// hook sees 5000 and posix::Bind gets 0. The override is read before the hook runs, so one set by
// the hook affects later calls only.
int bind(SOCKET s, const SOCKADDR_IN* name, int namelen) {
    Registry& r = GetRegistry();
    std::function<int(uint16_t)> hook;
    int fd;
    uint16_t port;
    {
        std::lock_guard lock(r.mutex);
        Entry* e = Find(r, s);
        if (e == nullptr) return Fail(WSAENOTSOCK);
        if (!ValidAddress(name, namelen)) return Fail(WSAEFAULT);
        fd = e->fd;
        port = ntohs(name->sin_port);
        // Copied so it can run outside the lock. The mutex is not recursive, and a hook that
        // called SetPortOverride under it would deadlock.
        hook = r.bind_hook;
        port = ActualPort(r, port);
    }
    if (hook) {
        if (int error = hook(ntohs(name->sin_port)); error != 0) return Fail(error);
    }
    int error = 0;
    return posix::Bind(fd, name->sin_addr, port, &error) == 0 ? 0 : Fail(error);
}

// The lock is dropped during the connection attempt, because the wait may be long and Pump and the
// other socket calls need the mutex.
int connect(SOCKET s, const SOCKADDR_IN* name, int namelen) {
    Registry& r = GetRegistry();
    int fd;
    uint16_t port;
    {
        std::lock_guard lock(r.mutex);
        Entry* e = Find(r, s);
        if (e == nullptr) return Fail(WSAENOTSOCK);
        if (!ValidAddress(name, namelen)) return Fail(WSAEFAULT);
        if (e->connected) return Fail(WSAEISCONN);
        if (e->listening) return Fail(WSAEINVAL);
        fd = e->fd;
        port = ActualPort(r, ntohs(name->sin_port));
    }
    int error = 0;
    if (posix::ConnectBlocking(fd, name->sin_addr, port, &error) != 0) return Fail(error);
    std::lock_guard lock(r.mutex);
    // Looked up again because closesocket may have removed the entry during the wait, which would
    // leave the earlier pointer dangling. Arming here gives a registration made before the
    // connection its first FD_WRITE.
    if (Entry* e = Find(r, s)) {
        e->connected = true;
        e->write_armed = e->hwnd != nullptr && (e->events & FD_WRITE) != 0;
    }
    return 0;
}

int listen(SOCKET s, int backlog) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Entry* e = Find(r, s);
    if (e == nullptr) return Fail(WSAENOTSOCK);
    if (e->connected) return Fail(WSAEISCONN);
    int error = 0;
    // The listener must be non-blocking because accept calls the system while holding the registry
    // lock; waiting there would hold up Pump and the other sockets.
    if (posix::Listen(e->fd, backlog, &error) != 0 || posix::SetNonBlocking(e->fd, &error) != 0)
        return Fail(error);
    e->listening = true;
    e->accept_armed = true;
    return 0;
}

SOCKET accept(SOCKET s, SOCKADDR_IN* addr, int* addrlen) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Entry* e = Find(r, s);
    if (e == nullptr) return FailSocket(WSAENOTSOCK);
    if (!e->listening) return FailSocket(WSAEINVAL);
    if (addr != nullptr && (addrlen == nullptr || *addrlen < static_cast<int>(sizeof(SOCKADDR_IN)))) {
        return FailSocket(WSAEFAULT);
    }
    // Armed before the attempt, so it holds even when nothing is pending. If more connections
    // wait, the next pump posts FD_ACCEPT again.
    e->accept_armed = true;
    int error = 0;
    uint32_t peer_addr = 0;
    uint16_t peer_port = 0;
    int fd = posix::Accept(e->fd, &peer_addr, &peer_port, &error);
    if (fd < 0) return FailSocket(error);
    if (addr != nullptr) {
        *addr = SOCKADDR_IN{AF_INET, htons(peer_port), peer_addr, {}};
        *addrlen = sizeof(SOCKADDR_IN);
    }
    Entry accepted;
    accepted.fd = fd;
    accepted.connected = true;
    accepted.hwnd = e->hwnd;
    accepted.message = e->message;
    accepted.events = e->events;
    // Without a registration on the listener, hwnd stays null and Pump ignores this flag.
    accepted.read_armed = true;
    accepted.write_armed = e->hwnd != nullptr && (e->events & FD_WRITE) != 0;
    return AddEntry(r, accepted);
}

// The count returned can be smaller than len, and the caller must then send the rest. Holding the
// lock is brief because connected sockets are non-blocking.
int send(SOCKET s, const char* buf, int len, int flags) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Entry* e = Find(r, s);
    if (e == nullptr) return Fail(WSAENOTSOCK);
    if (len < 0 || (buf == nullptr && len > 0)) return Fail(WSAEFAULT);
    if (!e->connected) return Fail(WSAENOTCONN);
    int error = 0;
    long n = posix::Send(e->fd, buf, static_cast<size_t>(len), &error);
    if (n < 0) {
        // Only a send that would block arms FD_WRITE; a partial one does not.
        if (error == WSAEWOULDBLOCK) e->write_armed = true;
        return Fail(error);
    }
    return static_cast<int>(n);
}

int recv(SOCKET s, char* buf, int len, int flags) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Entry* e = Find(r, s);
    if (e == nullptr) return Fail(WSAENOTSOCK);
    if (len < 0 || (buf == nullptr && len > 0)) return Fail(WSAEFAULT);
    if (!e->connected) return Fail(WSAENOTCONN);
    // Armed before reading, whatever the outcome. With 100 bytes waiting and len 40, the next pump
    // finds the other 60 and posts FD_READ again if it was asked for. This also returns the socket
    // to the read set, where a close is noticed.
    e->read_armed = true;
    if (len == 0) return 0;
    int error = 0;
    long n = posix::Recv(e->fd, buf, static_cast<size_t>(len), &error);
    return n < 0 ? Fail(error) : static_cast<int>(n);
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Entry* e = Find(r, s);
    if (e == nullptr) return Fail(WSAENOTSOCK);
    if (optval == nullptr || optlen < static_cast<int>(sizeof(int))) return Fail(WSAEFAULT);
    int value;
    // A char pointer promises no int alignment, so the value is copied out. Bytes beyond the first
    // int are ignored.
    std::memcpy(&value, optval, sizeof(value));
    posix::Option option;
    if (level == SOL_SOCKET && optname == SO_KEEPALIVE) {
        option = posix::Option::KeepAlive;
    } else if (level == SOL_SOCKET && optname == SO_REUSEADDR) {
        option = posix::Option::ReuseAddress;
    } else if (level == SOL_SOCKET && optname == SO_SNDBUF) {
        option = posix::Option::SendBuffer;
    } else if (level == SOL_SOCKET && optname == SO_RCVBUF) {
        option = posix::Option::ReceiveBuffer;
    } else if (level == IPPROTO_TCP && optname == TCP_NODELAY) {
        option = posix::Option::NoDelay;
    } else {
        return Fail(WSAENOPROTOOPT);
    }
    int error = 0;
    return posix::SetOption(e->fd, option, value, &error) == 0 ? 0 : Fail(error);
}

// Reports the system's port without mapping it back through the overrides: after a bind to 5000
// with 5000 mapped to 0, this is the free port the system picked.
int getsockname(SOCKET s, SOCKADDR_IN* name, int* namelen) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Entry* e = Find(r, s);
    if (e == nullptr) return Fail(WSAENOTSOCK);
    if (name == nullptr || namelen == nullptr || *namelen < static_cast<int>(sizeof(SOCKADDR_IN))) {
        return Fail(WSAEFAULT);
    }
    int error = 0;
    uint32_t addr = 0;
    uint16_t port = 0;
    if (posix::LocalAddress(e->fd, &addr, &port, &error) != 0) return Fail(error);
    *name = SOCKADDR_IN{AF_INET, htons(port), addr, {}};
    *namelen = sizeof(SOCKADDR_IN);
    return 0;
}

// Reads one to four dotted parts, each in its own base, and packs them in host order before the
// final htonl. "127.1" gives 127 and 1, packed as 0x7F000001, which is 127.0.0.1. Trailing text,
// even a space, is refused.
uint32_t inet_addr(const char* text) {
    if (text == nullptr || *text == '\0') return INADDR_NONE;
    uint32_t parts[4] = {};
    int count = 0;
    const char* p = text;
    for (;;) {
        if (count == 4) return INADDR_NONE;
        uint32_t base = 10;
        // A leading 0 means octal only if another digit follows, so a lone 0 stays decimal. 010
        // reads as 8, and 08 fails because 8 is not an octal digit.
        if (*p == '0' && (p[1] == 'x' || p[1] == 'X')) {
            base = 16;
            p += 2;
        } else if (*p == '0' && p[1] >= '0' && p[1] <= '9') {
            base = 8;
            ++p;
        }
        uint64_t value = 0;
        int digits = 0;
        for (;; ++p, ++digits) {
            uint32_t d;
            if (*p >= '0' && *p <= '9') {
                d = static_cast<uint32_t>(*p - '0');
            } else if (base == 16 && *p >= 'a' && *p <= 'f') {
                d = static_cast<uint32_t>(*p - 'a' + 10);
            } else if (base == 16 && *p >= 'A' && *p <= 'F') {
                d = static_cast<uint32_t>(*p - 'A' + 10);
            } else {
                break;
            }
            if (d >= base) return INADDR_NONE;
            value = value * base + d;
            // Checked after each digit, so value fits 32 bits before the next multiplication and
            // the 64-bit result cannot overflow.
            if (value > 0xFFFFFFFFu) return INADDR_NONE;
        }
        // Catches an empty part, as in "1..2", a trailing dot or a bare "0x".
        if (digits == 0 && base != 8) return INADDR_NONE;
        parts[count++] = static_cast<uint32_t>(value);
        if (*p == '.') {
            ++p;
            continue;
        }
        if (*p != '\0') return INADDR_NONE;
        break;
    }
    // The last part fills the bytes the earlier parts leave.
    uint32_t host = 0;
    for (int i = 0; i < count - 1; ++i) {
        if (parts[i] > 0xFF) return INADDR_NONE;
        host |= parts[i] << (24 - 8 * i);
    }
    // Three parts leave two bytes for the last: in "10.1.258" the limit is 0xFFFF, and 258 becomes
    // the bytes 1 and 2, giving 10.1.1.2. With four parts the limit is 0xFF.
    uint32_t last_max = count == 1 ? 0xFFFFFFFFu : (0xFFFFFFFFu >> (8 * (count - 1)));
    if (parts[count - 1] > last_max) return INADDR_NONE;
    host |= parts[count - 1];
    return htonl(host);
}

// Registering again replaces the old registration and re-arms the events, but does not clear
// close_posted. Zero events drops the window, yet the socket stays non-blocking. The lock ends
// before AddMessageSource, since Pump takes the same mutex.
int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT message, LONG events) {
    Registry& r = GetRegistry();
    {
        std::lock_guard lock(r.mutex);
        Entry* e = Find(r, s);
        if (e == nullptr) return Fail(WSAENOTSOCK);
        int error = 0;
        if (posix::SetNonBlocking(e->fd, &error) != 0) return Fail(error);
        e->hwnd = events != 0 ? hwnd : nullptr;
        e->message = message;
        e->events = events;
        e->read_armed = true;
        e->accept_armed = true;
        // An unconnected socket is left unarmed here; connect arms it on success.
        e->write_armed = e->connected && (events & FD_WRITE) != 0;
    }
    // Added on every registration: a test may have reset the queue and its sources in between.
    AddMessageSource(&r.source);
    return 0;
}

// Replaces an earlier override of the same port. Sockets already bound or connected are not
// affected.
void SetPortOverride(uint16_t port, uint16_t actual) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.port_overrides[port] = actual;
}

void RemovePortOverride(uint16_t port) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.port_overrides.erase(port);
}

void ClearPortOverrides() {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.port_overrides.clear();
}

// A bind that has already copied the previous hook still runs that copy.
void SetBindHook(std::function<int(uint16_t port)> hook) {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    r.bind_hook = std::move(hook);
}

// Counts registry entries, so a socket whose peer has closed is included until closesocket.
int OpenSocketCount() {
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(r.sockets.size());
}

}  // namespace platform::net
