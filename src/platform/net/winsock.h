// TCP sockets with the calls and numbers the game's connection code is written against. Sockets
// are IPv4 streams over POSIX; readiness is not waited for but delivered as the window message
// registered with WSAAsyncSelect (wParam = socket, lParam = event | error << 16):
// - FD_READ once when data is waiting, again only after the next recv on that socket;
// - FD_CLOSE exactly once, after the waiting data has been taken (error 0 for an orderly close,
//   WSAECONNRESET for a reset);
// - FD_WRITE after the registration of a connected socket and after a send that would block,
//   once there is room again;
// - FD_ACCEPT once for a listener with a pending connection, again after the next accept.
// Errors are the Winsock numbers (platform/win/win_types.h) through WSAGetLastError.
// Names here match the game's; this header never meets the system socket headers.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/win_types.h"

namespace platform::net {

// A socket handle: never 0, so 0 can mean "no socket" to the game.
using SOCKET = uint32_t;
inline constexpr SOCKET INVALID_SOCKET = 0xFFFFFFFFu;
inline constexpr int SOCKET_ERROR = -1;

inline constexpr int AF_INET = 2;
inline constexpr int SOCK_STREAM = 1;
inline constexpr int IPPROTO_TCP = 6;
inline constexpr int SOL_SOCKET = 0xFFFF;
inline constexpr int SO_REUSEADDR = 0x0004;
inline constexpr int SO_KEEPALIVE = 0x0008;
inline constexpr int SO_SNDBUF = 0x1001;
inline constexpr int SO_RCVBUF = 0x1002;
inline constexpr int TCP_NODELAY = 0x0001;
inline constexpr uint32_t INADDR_ANY = 0;
inline constexpr uint32_t INADDR_NONE = 0xFFFFFFFFu;

// The address record of bind, connect and accept; port and address in network byte order.
struct SOCKADDR_IN {
    int16_t sin_family;
    uint16_t sin_port;
    uint32_t sin_addr;
    uint8_t sin_zero[8];
};
static_assert(sizeof(SOCKADDR_IN) == 16);

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};

constexpr uint16_t htons(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}
constexpr uint16_t ntohs(uint16_t v) {
    return htons(v);
}
constexpr uint32_t htonl(uint32_t v) {
    return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}
constexpr uint32_t ntohl(uint32_t v) {
    return htonl(v);
}

// Versions 1.x and 2.x are served (as 2.2 at most); 0 on success, else WSAVERNOTSUPPORTED.
int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();
// The error of the last failed call on this thread.
int WSAGetLastError();
void WSASetLastError(int error);

// AF_INET / SOCK_STREAM only. The socket blocks until connect succeeds, then it never blocks.
SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int bind(SOCKET s, const SOCKADDR_IN* name, int namelen);
// Blocks until the connection is made or refused.
int connect(SOCKET s, const SOCKADDR_IN* name, int namelen);
int listen(SOCKET s, int backlog);
// The accepted socket never blocks and inherits the listener's WSAAsyncSelect registration.
SOCKET accept(SOCKET s, SOCKADDR_IN* addr, int* addrlen);
// Never raises SIGPIPE. Would-block: SOCKET_ERROR with WSAEWOULDBLOCK, and FD_WRITE follows.
int send(SOCKET s, const char* buf, int len, int flags);
// 0 means the peer closed. Each call re-arms FD_READ.
int recv(SOCKET s, char* buf, int len, int flags);
// SOL_SOCKET: SO_KEEPALIVE, SO_REUSEADDR, SO_SNDBUF, SO_RCVBUF; IPPROTO_TCP: TCP_NODELAY. The value
// is an int.
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockname(SOCKET s, SOCKADDR_IN* name, int* namelen);
// Dotted IPv4 text ("a.b.c.d", or fewer parts as the classic parser takes them; decimal, 0x hex or
// 0 octal) to a network-order address; INADDR_NONE when it is not one.
uint32_t inet_addr(const char* text);

// Registers `message` to `hwnd` for `events` (FD_*); 0 cancels. Also makes the socket non-blocking.
int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT message, LONG events);

// Tests: a bind or connect to `port` uses `actual` instead (0 for a bind: any free port); the game
// keeps seeing the port it asked for.
void SetPortOverride(uint16_t port, uint16_t actual);
void RemovePortOverride(uint16_t port);
void ClearPortOverrides();
// Tests: called with the requested local port before every bind; a nonzero answer fails the bind
// with that error. An empty function removes the hook.
void SetBindHook(std::function<int(uint16_t port)> hook);
// Sockets open now (tests check that nothing leaks).
int OpenSocketCount();

}  // namespace platform::net
